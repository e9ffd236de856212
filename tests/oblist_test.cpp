#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "phones/trans.h"
#include "phones/translist.h"

namespace {

// A list of n phones named "0", "1", ...; the phones are owned by the fixture, not the list.
class ListFixture {
public:
    explicit ListFixture(int n) {
        for (int i = 0; i < n; ++i) AddTail(std::to_string(i));
    }
    CTrans* AddTail(const std::string& name) {
        auto* phone = Make(name);
        list.AddTail(phone);
        return phone;
    }
    CTrans* Make(const std::string& name) {
        owned.push_back(std::make_unique<CTrans>());
        owned.back()->SetSymbol(CString(name));
        return owned.back().get();
    }
    std::string Names() const {
        std::string names;
        for (CObject* element : list) names += static_cast<CTrans*>(element)->GetSymbol().Bytes();
        return names;
    }

    CTransList list;
    std::vector<std::unique_ptr<CTrans>> owned;
};

struct IndexCase {
    const char* operation;
    int size;
    int index;
    const char* expected;  // element names after the operation
};

class IndexOperations : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexOperations, LeaveTheListAsStated) {
    const IndexCase& c = GetParam();
    ListFixture f(c.size);
    CTrans* x = f.Make("x");
    const std::string op = c.operation;
    if (op == "Set") f.list.SetAtIndex(c.index, x);
    if (op == "InsertAfter") f.list.InsertAfterIndex(c.index, x);
    if (op == "Remove") f.list.RemoveAtIndex(c.index);
    EXPECT_EQ(f.Names(), c.expected);
    EXPECT_EQ(f.list.GetCount(), static_cast<int>(std::string(c.expected).size()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, IndexOperations,
    ::testing::Values(IndexCase{"Set", 4, 0, "x123"}, IndexCase{"Set", 4, 2, "01x3"}, IndexCase{"Set", 4, 3, "012x"},
                      IndexCase{"Set", 4, 9, "012x"}, IndexCase{"Set", 4, -1, "0123"}, IndexCase{"Set", 0, 0, ""},
                      IndexCase{"Set", 1, 0, "x"}, IndexCase{"InsertAfter", 4, 0, "0x123"},
                      IndexCase{"InsertAfter", 4, 3, "0123x"}, IndexCase{"InsertAfter", 4, 4, "0123"},
                      IndexCase{"InsertAfter", 4, -1, "0123"}, IndexCase{"InsertAfter", 0, 0, ""},
                      IndexCase{"Remove", 4, 0, "123"}, IndexCase{"Remove", 4, 3, "012"},
                      IndexCase{"Remove", 4, 4, "0123"}, IndexCase{"Remove", 4, -1, "0123"},
                      IndexCase{"Remove", 1, 0, ""}),
    // "SetAt2Of4", "RemoveAtMinus1Of4", ...
    [](const auto& info) {
        const IndexCase& c = info.param;
        const std::string index = c.index < 0 ? "Minus" + std::to_string(-c.index) : std::to_string(c.index);
        return std::string(c.operation) + "At" + index + "Of" + std::to_string(c.size);
    });

TEST(CTransList, GetAtIndexAnswersNullOutsideTheList) {
    ListFixture f(3);
    EXPECT_EQ(f.list.GetAtIndex(-1), nullptr);
    EXPECT_EQ(f.list.GetAtIndex(3), nullptr);
    EXPECT_EQ(f.list.GetAtIndex(0), f.owned[0].get());
    EXPECT_EQ(f.list.GetAtIndex(2), f.owned[2].get());
    EXPECT_EQ(CTransList().GetAtIndex(0), nullptr);
}

TEST(CTransList, PuttingBackTheSameElementChangesNothing) {
    ListFixture f(5);
    for (int i = 0; i < 5; ++i) f.list.SetAtIndex(i, f.list.GetAtIndex(i));
    EXPECT_EQ(f.Names(), "01234");
}

TEST(CTransList, ElementsTakenOutStayAlive) {
    ListFixture f(4);
    f.list.RemoveAtIndex(1);
    f.list.SetAtIndex(0, f.Make("x"));
    f.list.RemoveAll();
    EXPECT_TRUE(f.list.IsEmpty());
    // The fixture still owns and frees them; the sanitizer build sees any double free.
    EXPECT_EQ(f.owned[1]->GetSymbol(), CString("1"));
    EXPECT_EQ(f.owned[0]->GetSymbol(), CString("0"));
}

// The remembered node must stay right when edits happen next to it, and in any order.
TEST(CTransList, LookupsStayRightAcrossMixedEdits) {
    ListFixture f(0);
    std::vector<std::string> model;
    for (int step = 0; step < 400; ++step) {
        const int n = static_cast<int>(model.size());
        const int index = n ? (step * 7919) % (n + 2) - 1 : 0;
        const std::string name(1, static_cast<char>('A' + step % 26));
        switch (step % 4) {
            case 0:
                f.list.InsertAfterIndex(index, f.Make(name));
                if (index >= 0 && index < n) model.insert(model.begin() + index + 1, name);
                if (n == 0) f.AddTail(name), model.push_back(name);
                break;
            case 1:
                f.list.RemoveAtIndex(index);
                if (index >= 0 && index < n) model.erase(model.begin() + index);
                break;
            case 2:
                f.list.SetAtIndex(index, f.Make(name));
                if (index >= 0 && n > 0) model[static_cast<size_t>(std::min(index, n - 1))] = name;
                break;
            default:
                f.AddTail(name);
                model.push_back(name);
        }
        ASSERT_EQ(f.list.GetCount(), static_cast<int>(model.size()));
        for (int i = 0; i < f.list.GetCount(); ++i) {
            ASSERT_EQ(static_cast<CTrans*>(f.list.GetAtIndex(i))->GetSymbol().Bytes(), model[static_cast<size_t>(i)])
                << "step " << step << " index " << i;
        }
    }
}

TEST(CTransList, TailOperations) {
    ListFixture f(3);
    EXPECT_EQ(f.list.GetTail(), f.owned[2].get());
    EXPECT_EQ(f.list.RemoveTail(), f.owned[2].get());
    EXPECT_EQ(f.Names(), "01");
    CTransList empty;
    EXPECT_EQ(empty.GetTail(), nullptr);
    EXPECT_EQ(empty.RemoveTail(), nullptr);
}

TEST(Phones, DefaultsAndPauseSymbol) {
    const CTrans phone;
    EXPECT_EQ(phone.GetSymbol(), CString(" "));
    EXPECT_EQ(phone.GetDuration(), 80);
    EXPECT_EQ(phone.GetPitch(), 220);

    const CTrans fromByte('k', 60, 230, 0);
    EXPECT_EQ(fromByte.GetSymbol(), CString("k"));
    EXPECT_EQ(fromByte.GetDuration(), 60);
    EXPECT_EQ(fromByte.GetPitch(), 230);

    CBrake pause('_');
    EXPECT_EQ(pause.GetSymbol(), CString("_"));
    EXPECT_EQ(pause.GetDuration(), 80);
    EXPECT_EQ(pause.GetPitch(), 220);
    pause.SetSymbol(" ");
    EXPECT_EQ(pause.GetSymbol(), CString(" "));
    EXPECT_EQ(pause.CTrans::GetSymbol(), CString(" "));
    EXPECT_EQ(CBrake().GetSymbol(), CString(" "));
}

TEST(Phones, ClassRecordsAreRegisteredWithFactories) {
    const CRuntimeClass* trans = CRuntimeClass::FromName("CTrans");
    const CRuntimeClass* brake = CRuntimeClass::FromName("CBrake");
    ASSERT_NE(trans, nullptr);
    ASSERT_NE(brake, nullptr);
    EXPECT_EQ(trans->m_schema, 0u);
    EXPECT_EQ(trans->m_baseClass, &CObject::classCObject);
    EXPECT_EQ(brake->m_baseClass, trans);
    std::unique_ptr<CObject> made(brake->CreateObject());
    EXPECT_EQ(made->GetRuntimeClass(), brake);
    EXPECT_TRUE(made->IsKindOf(trans));
    EXPECT_EQ(CTransList().GetRuntimeClass(), &CObList::classCObList);
}

}  // namespace
