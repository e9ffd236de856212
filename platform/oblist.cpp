#include "platform/oblist.h"

#include <algorithm>
#include <cstdlib>

const CRuntimeClass CObList::classCObList{"CObList", 0, &CObject::classCObject, nullptr};

CObList::CObList(int blockSize) : m_blockSize(std::max(blockSize, 1)) {}

CObList::~CObList() = default;

const CRuntimeClass* CObList::GetRuntimeClass() const { return &classCObList; }

CObList::CNode* CObList::NewNode(CNode* prev, CNode* next, CObject* element) {
    if (!m_freeNodes) {
        // The block is kept before its nodes join the free list: when either allocation throws,
        // the list is as it was.
        m_blocks.push_back(std::make_unique<CNode[]>(static_cast<size_t>(m_blockSize)));
        CNode* block = m_blocks.back().get();
        for (int i = 0; i < m_blockSize; ++i) {
            block[i].next = m_freeNodes;
            m_freeNodes = &block[i];
        }
    }
    CNode* node = m_freeNodes;
    m_freeNodes = node->next;
    *node = CNode{next, prev, element};
    ++m_count;
    return node;
}

void CObList::FreeNode(CNode* node) {
    node->next = m_freeNodes;
    m_freeNodes = node;
    if (--m_count == 0) RemoveAll();
}

CObList::POSITION CObList::AddTail(CObject* element) {
    CNode* node = NewNode(m_tail, nullptr, element);
    (m_tail ? m_tail->next : m_head) = node;
    m_tail = node;
    return node;
}

CObject* CObList::RemoveTail() {
    if (!m_tail) return nullptr;
    CObject* element = m_tail->data;
    RemoveAt(m_tail);
    return element;
}

void CObList::RemoveAll() {
    m_head = m_tail = nullptr;
    m_count = 0;
    m_freeNodes = nullptr;
    m_blocks.clear();
    ForgetFound();
}

CObList::POSITION CObList::FindIndex(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    // Start from whichever known node is nearest: head, tail or the one found last.
    CNode* node = m_head;
    int at = 0;
    if (m_count - 1 - index < index - at) node = m_tail, at = m_count - 1;
    if (m_found && std::abs(index - m_foundIndex) < std::abs(index - at)) node = m_found, at = m_foundIndex;
    for (; at < index; ++at) node = node->next;
    for (; at > index; --at) node = node->prev;
    m_found = node;
    m_foundIndex = index;
    return node;
}

void CObList::RemoveAt(POSITION pos) {
    if (m_found == pos) {
        m_found = pos->prev;
        --m_foundIndex;
    } else if (m_found == pos->next) {
        --m_foundIndex;
    } else if (m_found != pos->prev) {
        ForgetFound();
    }
    (pos->prev ? pos->prev->next : m_head) = pos->next;
    (pos->next ? pos->next->prev : m_tail) = pos->prev;
    FreeNode(pos);
}

CObList::POSITION CObList::InsertBefore(POSITION pos, CObject* element) {
    if (!pos) return nullptr;
    if (m_found == pos) {
        ++m_foundIndex;
    } else if (m_found != pos->prev) {
        ForgetFound();
    }
    CNode* node = NewNode(pos->prev, pos, element);
    (pos->prev ? pos->prev->next : m_head) = node;
    pos->prev = node;
    return node;
}

CObList::POSITION CObList::InsertAfter(POSITION pos, CObject* element) {
    if (!pos) return nullptr;
    if (m_found == pos->next && m_found) {
        ++m_foundIndex;
    } else if (m_found != pos) {
        ForgetFound();
    }
    CNode* node = NewNode(pos, pos->next, element);
    (pos->next ? pos->next->prev : m_tail) = node;
    pos->next = node;
    return node;
}
