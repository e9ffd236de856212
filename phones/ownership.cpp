#include "phones/ownership.h"

void DestroyContents(CTransList& list) {
    while (!list.IsEmpty()) {
        std::unique_ptr<CObject> element(list.RemoveTail());
        if (auto* nested = dynamic_cast<CTransList*>(element.get())) DestroyContents(*nested);
    }
}
