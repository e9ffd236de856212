#pragma once

#include <iterator>
#include <memory>
#include <vector>

#include "platform/object.h"

// A doubly linked list of object pointers. It owns its nodes, never the objects.
//
// Nodes come from blocks of `blockSize` nodes (10 unless said otherwise) and are recycled
// through a free list; all blocks go back when the list becomes empty. The list also remembers
// the node it found last, so that looking up index i+1 (or i-1) right after index i is one step:
// walking a list by index from 0 to n-1 costs O(n) in all.
class CObList : public CObject {
    struct CNode {
        CNode* next;
        CNode* prev;
        CObject* data;
    };

public:
    using POSITION = CNode*;  // null means "no position"

    static const CRuntimeClass classCObList;

    explicit CObList(int blockSize = 10);
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;
    ~CObList() override;

    const CRuntimeClass* GetRuntimeClass() const override;

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // The first or last element, or null on an empty list.
    CObject* GetHead() const { return m_head ? m_head->data : nullptr; }
    CObject* GetTail() const { return m_tail ? m_tail->data : nullptr; }

    POSITION AddTail(CObject* element);
    // Takes out the last element and returns it; null on an empty list.
    CObject* RemoveTail();
    // Takes out every element; the elements themselves are untouched.
    void RemoveAll();

    POSITION GetHeadPosition() const { return m_head; }
    CObject* GetAt(POSITION pos) const { return pos->data; }

    // The position of the element at index, or null when the index is out of range.
    POSITION FindIndex(int index) const;
    void RemoveAt(POSITION pos);
    POSITION InsertBefore(POSITION pos, CObject* element);
    POSITION InsertAfter(POSITION pos, CObject* element);

    // Head-to-tail walk for range-for.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = CObject* const*;
        using reference = CObject* const&;

        explicit const_iterator(const CNode* node) : m_node(node) {}
        reference operator*() const { return m_node->data; }
        const_iterator& operator++() {
            m_node = m_node->next;
            return *this;
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.m_node == b.m_node; }
        friend bool operator!=(const_iterator a, const_iterator b) { return a.m_node != b.m_node; }

    private:
        const CNode* m_node;
    };
    const_iterator begin() const { return const_iterator(m_head); }
    const_iterator end() const { return const_iterator(nullptr); }

private:
    CNode* NewNode(CNode* prev, CNode* next, CObject* element);
    void FreeNode(CNode* node);
    void ForgetFound() const { m_found = nullptr; }

    CNode* m_head = nullptr;
    CNode* m_tail = nullptr;
    int m_count = 0;
    int m_blockSize;
    CNode* m_freeNodes = nullptr;
    std::vector<std::unique_ptr<CNode[]>> m_blocks;

    // The node FindIndex found last and its index; kept right across the edits next to it.
    mutable CNode* m_found = nullptr;
    mutable int m_foundIndex = 0;
};
