#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "phones/trans.h"
#include "platform/oblist.h"

// Every allocation of this program goes through the operators below, which can be told to fail
// one of them. Under AddressSanitizer a list that points into memory an allocation failure freed
// is reported at the next use.
namespace {

// Allocations to let through before one fails; negative: none fails.
long& AllocationsBeforeFailure() {
    static long left = -1;
    return left;
}

void* Allocate(std::size_t size) {
    long& left = AllocationsBeforeFailure();
    if (left == 0) {
        left = -1;
        throw std::bad_alloc();
    }
    if (left > 0) --left;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

// While it lives, the allocation after `before` others fails.
class FailingAllocation {
public:
    explicit FailingAllocation(long before) { AllocationsBeforeFailure() = before; }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    ~FailingAllocation() { AllocationsBeforeFailure() = -1; }
    bool Failed() const { return AllocationsBeforeFailure() < 0; }
};

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

std::string Names(const CObList& list) {
    std::string names;
    for (const CObject* element : list) names += static_cast<const CTrans*>(element)->GetSymbol().Bytes();
    return names;
}

// Each allocation that growing a list makes fails in turn, in lists of several block sizes. The
// list keeps what it held, and then still takes, finds and gives back elements.
TEST(ListAllocationFailure, LeavesTheListWhole) {
    std::vector<CTrans> phones(30);
    for (size_t i = 0; i < phones.size(); ++i) phones[i].SetSymbol(CString(std::string(1, char('a' + i % 26))));
    for (const int blockSize : {1, 2, 3, 10}) {
        bool allocationFailed = true;
        for (long before = 0; allocationFailed; ++before) {
            SCOPED_TRACE("block size " + std::to_string(blockSize) + ", failing allocation " + std::to_string(before));
            CObList list(blockSize);
            size_t added = 0;
            {
                const FailingAllocation failing(before);
                try {
                    for (; added < 20; ++added) list.AddTail(&phones[added]);
                } catch (const std::bad_alloc&) {
                }
                allocationFailed = failing.Failed();
            }
            ASSERT_EQ(list.GetCount(), static_cast<int>(added));
            std::string expected;
            for (size_t i = 0; i < added; ++i) expected += phones[i].GetSymbol().Bytes();
            EXPECT_EQ(Names(list), expected);

            for (size_t i = added; i < phones.size(); ++i) list.AddTail(&phones[i]);
            list.InsertAfter(list.FindIndex(3), &phones[0]);
            EXPECT_EQ(list.GetCount(), static_cast<int>(phones.size()) + 1);
            EXPECT_EQ(list.GetAt(list.FindIndex(4)), &phones[0]);
            while (!list.IsEmpty()) list.RemoveTail();
        }
    }
}

}  // namespace
