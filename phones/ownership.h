#pragma once

#include <memory>

#include "phones/translist.h"

// Deletes every element reachable from a list (nested lists and their elements included) and
// empties it. Lists hold their elements without owning them; the owner of a structure calls this.
void DestroyContents(CTransList& list);

// Owns what a list holds: destroys the list's contents when it goes, on every path.
class OwnedContents {
public:
    explicit OwnedContents(CTransList& list) : m_list(list) {}
    OwnedContents(const OwnedContents&) = delete;
    OwnedContents& operator=(const OwnedContents&) = delete;
    ~OwnedContents() { DestroyContents(m_list); }

private:
    CTransList& m_list;
};

// A list on the heap that owns its contents, nested lists included, until it is released.
struct DestroyWithContents {
    void operator()(CTransList* list) const {
        DestroyContents(*list);
        delete list;
    }
};
using OwnedList = std::unique_ptr<CTransList, DestroyWithContents>;

// Moves an element made on the heap into the list, at its end or right after the element at
// index, and answers it; from then on the list's owner destroys it. Should AddTail fail, or
// the index be out of range, the element is destroyed here and never leaks.
template <class Element, class Deleter>
Element& AppendOwned(CTransList& list, std::unique_ptr<Element, Deleter> element) {
    list.AddTail(element.get());
    return *element.release();
}

// The head element goes to the tail of `to`. It is added before it is taken out, so a failing
// AddTail leaves it where it was and every element has exactly one owner on every path.
inline void MoveHead(CTransList& from, CTransList& to) {
    to.AddTail(from.GetHead());
    from.RemoveAt(from.GetHeadPosition());
}

template <class Element, class Deleter>
void InsertOwnedAfter(CTransList& list, int index, std::unique_ptr<Element, Deleter> element) {
    if (CObList::POSITION at = list.FindIndex(index)) {
        list.InsertAfter(at, element.get());
        element.release();
    }
}
