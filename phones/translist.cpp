#include "phones/translist.h"

#include "phones/trans.h"

CTransList::CTransList() : CObList(10) {}

CTransList::~CTransList() = default;

void CTransList::AssertValid() const {}

void CTransList::Dump(CDumpContext&) const {}

CObject* CTransList::GetAtIndex(int index) const {
    POSITION pos = FindIndex(index);
    return pos ? GetAt(pos) : nullptr;
}

void CTransList::SetAtIndex(int index, CObject* element) {
    if (index < 0 || IsEmpty()) return;
    POSITION next = FindIndex(index + 1);
    POSITION at = FindIndex(index);
    if (next) {
        RemoveAt(at);
        InsertBefore(next, element);
    } else {
        RemoveTail();
        AddTail(element);
    }
}

void CTransList::InsertAfterIndex(int index, CObject* element) {
    if (POSITION pos = FindIndex(index)) InsertAfter(pos, element);
}

void CTransList::RemoveAtIndex(int index) {
    if (POSITION pos = FindIndex(index)) RemoveAt(pos);
}

CTransList* CTransList::GetListAtIndex(int index) const { return dynamic_cast<CTransList*>(GetAtIndex(index)); }

CTrans* CTransList::GetTransAtIndex(int index) const { return dynamic_cast<CTrans*>(GetAtIndex(index)); }
