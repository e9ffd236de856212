#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "phones/ownership.h"
#include "phones/trans.h"
#include "phones/translist.h"
#include "platform/archive.h"
#include "tests/support/test_files.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes += static_cast<char>(value);
    return bytes;
}

std::string Int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return Bytes({static_cast<int>(bits & 0xFF), static_cast<int>(bits >> 8 & 0xFF),
                  static_cast<int>(bits >> 16 & 0xFF), static_cast<int>(bits >> 24)});
}

// A phone's record written out by hand: short symbol, duration, position, pitch.
std::string PhoneRecord(const std::string& symbol, int duration, int position, int pitch) {
    return static_cast<char>(symbol.size()) + symbol + Int32(duration) + Int32(position) + Int32(pitch);
}

template <class Store>
std::string StoredBy(Store store) {
    MemoryByteStream stream;
    CArchive archive(stream, CArchive::store);
    store(archive);
    return stream.Bytes();
}

std::string Stored(CObject& object) {
    return StoredBy([&](CArchive& archive) { object.Serialize(archive); });
}

// Each element as symbol:duration:pitch; an element that is not exactly a CTrans shows as "!".
std::string Describe(const CTransList& list) {
    std::string text;
    for (CObject* element : list) {
        if (!text.empty()) text += ' ';
        if (element->GetRuntimeClass() != &CTrans::classCTrans) {
            text += '!';
            continue;
        }
        const auto* phone = static_cast<CTrans*>(element);
        text += phone->GetSymbol().Bytes() + ':' + std::to_string(phone->GetDuration()) + ':' +
                std::to_string(phone->GetPitch());
    }
    return text;
}

struct DestroyObject {
    void operator()(CObject* object) const {
        if (auto* list = dynamic_cast<CTransList*>(object)) DestroyContents(*list);
        delete object;
    }
};
using OwnedObject = std::unique_ptr<CObject, DestroyObject>;

CTrans* Phone(const char* symbol, int duration, int pitch, int position) {
    auto* phone = new CTrans(' ', duration, pitch, position);
    phone->SetSymbol(symbol);
    return phone;
}

// A phone, a pause and a nested list holding one phone.
OwnedObject MixedList() {
    OwnedObject list(new CTransList);
    auto& outer = static_cast<CTransList&>(*list);
    outer.AddTail(Phone("a", 60, 230, 0));
    outer.AddTail(new CBrake('_'));
    auto* nested = new CTransList;
    nested->AddTail(new CTrans);
    nested->GetTransAtIndex(0)->SetSymbol("b");
    outer.AddTail(nested);
    return list;
}
const std::string kMixedListRecord =
    Int32(3) + PhoneRecord("a", 60, 0, 230) + Bytes({0x01, '_'}) + Int32(1) + PhoneRecord("b", 80, 0, 220);

struct RecordCase {
    const char* name;
    OwnedObject (*make)();
    std::string record;
};

class Records : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Records, StoreByteForByte) {
    const OwnedObject object = GetParam().make();
    EXPECT_EQ(Stored(*object), GetParam().record);
}

INSTANTIATE_TEST_SUITE_P(
    Archive, Records,
    ::testing::Values(
        RecordCase{"DefaultPhone", [] { return OwnedObject(new CTrans); },
                   Bytes({0x01, 0x20, 0x50, 0, 0, 0, 0, 0, 0, 0, 0xDC, 0, 0, 0})},
        RecordCase{"PauseFromUnderscore", [] { return OwnedObject(new CBrake('_')); }, Bytes({0x01, 0x5F})},
        RecordCase{"PhoneFieldsInOrder", [] { return OwnedObject(Phone("dz'", 60, 230, 7)); },
                   PhoneRecord("dz'", 60, 7, 230)},
        RecordCase{"NegativeValues", [] { return OwnedObject(Phone("\xA9", -1, -220, -7)); },
                   Bytes({0x01, 0xA9, 0xFF, 0xFF, 0xFF, 0xFF, 0xF9, 0xFF, 0xFF, 0xFF, 0x24, 0xFF, 0xFF, 0xFF})},
        RecordCase{"PauseLeavesOutInheritedFields",
                   [] {
                       auto* pause = new CBrake(' ');
                       pause->SetDuration(10);
                       pause->SetPitch(300);
                       return OwnedObject(pause);
                   },
                   Bytes({0x01, 0x20})},
        RecordCase{"EmptyList", [] { return OwnedObject(new CTransList); }, Int32(0)},
        RecordCase{"MixedList", MixedList, kMixedListRecord}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Archive, ListOfPhonesRoundTripsEqual) {
    CTransList original;
    const OwnedContents ownsOriginal(original);
    original.AddTail(Phone("tS", 60, 230, 0));
    original.AddTail(Phone("e~", 70, 180, 5));
    original.AddTail(Phone("", 0, -3, -1));
    original.AddTail(Phone("dz'", 2147483647, -2147483647 - 1, 0));
    const std::string record = Stored(original);

    CTransList loaded;
    const OwnedContents ownsLoaded(loaded);
    MemoryByteStream stream(record);
    CArchive archive(stream, CArchive::load);
    loaded.Serialize(archive);

    EXPECT_EQ(Describe(loaded), "tS:60:230 e~:70:180 :0:-3 dz':2147483647:-2147483648");
    EXPECT_EQ(Stored(loaded), record);  // positions too, which have no accessor
    EXPECT_EQ(stream.Remaining(), 0u);
}

// Records carry no type tags: the pause's short record shifts every field after it.
TEST(Archive, PausesAndNestedListsReadBackAsPhonesOnly) {
    CTransList loaded;
    const OwnedContents owns(loaded);
    MemoryByteStream stream(kMixedListRecord);
    CArchive archive(stream, CArchive::load);
    try {
        loaded.Serialize(archive);
        ADD_FAILURE() << "the shifted records should run past the end";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::endOfFile);
    }
    // The second phone takes the pause's symbol, the nested count as its duration and the first
    // eight bytes of the inner phone's record as position and pitch; the third runs short.
    ASSERT_EQ(Describe(loaded), "a:60:230 _:1:0");
    EXPECT_EQ(Stored(*loaded.GetTransAtIndex(1)),
              Bytes({0x01, '_'}) + Int32(1) + Bytes({0x01, 'b', 0x50, 0x00}) + Int32(0));
}

TEST(Archive, PauseLoadsOnlyItsOwnSymbol) {
    CBrake pause;
    pause.SetDuration(33);
    pause.SetPitch(300);
    MemoryByteStream stream(Bytes({0x01, 0x5F, 0x07}));
    CArchive archive(stream, CArchive::load);
    pause.Serialize(archive);
    EXPECT_EQ(pause.GetSymbol(), CString("_"));
    EXPECT_EQ(pause.CTrans::GetSymbol(), CString(" "));
    EXPECT_EQ(pause.GetDuration(), 33);
    EXPECT_EQ(pause.GetPitch(), 300);
    EXPECT_EQ(stream.Remaining(), 1u);
}

struct ListLoadCase {
    const char* name;
    std::string stream;
    const char* expected;  // Describe() of the list, which starts as one phone "x"
    bool endOfFile;
    size_t left;  // bytes the load leaves unread
};

class ListLoading : public ::testing::TestWithParam<ListLoadCase> {};

TEST_P(ListLoading, AppendsWhatArrivesAndKeepsWhatWasThere) {
    const ListLoadCase& c = GetParam();
    CTransList list;
    const OwnedContents owns(list);
    list.AddTail(Phone("x", 1, 2, 0));
    MemoryByteStream stream(c.stream);
    CArchive archive(stream, CArchive::load);
    bool endOfFile = false;
    try {
        list.Serialize(archive);
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::endOfFile);
        endOfFile = true;
    }
    EXPECT_EQ(endOfFile, c.endOfFile);
    EXPECT_EQ(Describe(list), c.expected);
    EXPECT_EQ(stream.Remaining(), c.left);
}

const std::string kPhoneA = PhoneRecord("a", 60, 0, 230);
const std::string kPhoneB = PhoneRecord("b", 70, 0, 240);

INSTANTIATE_TEST_SUITE_P(
    Archive, ListLoading,
    ::testing::Values(ListLoadCase{"TwoPhones", Int32(2) + kPhoneA + kPhoneB, "x:1:2 a:60:230 b:70:240", false, 0},
                      ListLoadCase{"CountZero", Int32(0) + kPhoneA, "x:1:2", false, kPhoneA.size()},
                      ListLoadCase{"CountNegative", Int32(-1) + kPhoneA, "x:1:2", false, kPhoneA.size()},
                      ListLoadCase{"CountCutShort", Bytes({2, 0}), "x:1:2", true, 0},
                      ListLoadCase{"SymbolCutShort", Int32(2) + kPhoneA + Bytes({3, 'b'}), "x:1:2 a:60:230", true, 0},
                      ListLoadCase{"PitchCutShort", Int32(2) + kPhoneA + kPhoneB.substr(0, 12), "x:1:2 a:60:230", true,
                                   0},
                      ListLoadCase{"HugeCount", Int32(2147483647) + kPhoneA, "x:1:2 a:60:230", true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadStringCase {
    const char* name;
    std::string stream;
    CArchiveException::Cause cause;
};

// Remembers the largest read it was asked for: a reader that trusts an announced length asks
// for all of it at once, into a buffer of that size.
class ReadSizeRecorder : public MemoryByteStream {
public:
    using MemoryByteStream::MemoryByteStream;
    size_t ReadBytes(void* data, size_t size) override {
        m_largestRead = std::max(m_largestRead, size);
        return MemoryByteStream::ReadBytes(data, size);
    }
    size_t LargestRead() const { return m_largestRead; }

private:
    size_t m_largestRead = 0;
};

class BadStrings : public ::testing::TestWithParam<BadStringCase> {};

TEST_P(BadStrings, RaiseAndKeepTheOldValue) {
    CString text("old");
    ReadSizeRecorder stream(GetParam().stream);
    CArchive archive(stream, CArchive::load);
    try {
        archive >> text;
        ADD_FAILURE() << "no error raised";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, GetParam().cause);
    }
    EXPECT_EQ(text, CString("old"));
    EXPECT_LE(stream.LargestRead(), size_t{1} << 20);
}

const std::string kSomeText(1000, 'q');

INSTANTIATE_TEST_SUITE_P(
    Archive, BadStrings,
    ::testing::Values(
        BadStringCase{"Empty", "", CArchiveException::endOfFile},
        BadStringCase{"BytesCutShort", Bytes({5, 'a', 'b'}), CArchiveException::endOfFile},
        BadStringCase{"PrefixCutShort", Bytes({0xFF, 0xFF}), CArchiveException::endOfFile},
        BadStringCase{"WideUnitCutInHalf", Bytes({0xFF, 0xFE, 0xFF, 1, 'a'}), CArchiveException::endOfFile},
        BadStringCase{"FourGigabytesIn32Bits", Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}) + kSomeText,
                      CArchiveException::endOfFile},
        BadStringCase{"FourGigabytesIn64Bits",
                      Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0}) + kSomeText,
                      CArchiveException::endOfFile},
        BadStringCase{"LongestWide",
                      Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF}) +
                          kSomeText,
                      CArchiveException::endOfFile},
        BadStringCase{"WideMarkedTwice", Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 1, 'a', 0}),
                      CArchiveException::genericException}),
    [](const auto& info) { return std::string(info.param.name); });

struct PrefixCase {
    const char* name;
    size_t length;
    bool wide;
    std::string prefix;
};

class LengthPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(LengthPrefix, WritesTheFormAndReadsItBack) {
    const PrefixCase& c = GetParam();
    const std::string stored = StoredBy([&](CArchive& archive) { AfxWriteStringLength(archive, c.length, c.wide); });
    EXPECT_EQ(stored, c.prefix);

    MemoryByteStream stream(stored);
    CArchive archive(stream, CArchive::load);
    int charSize = 0;
    EXPECT_EQ(AfxReadStringLength(archive, charSize), c.length);
    EXPECT_EQ(charSize, c.wide ? 2 : 1);
    EXPECT_EQ(stream.Remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Archive, LengthPrefix,
    ::testing::Values(PrefixCase{"Empty", 0, false, Bytes({0x00})}, PrefixCase{"L254", 254, false, Bytes({0xFE})},
                      PrefixCase{"L255", 255, false, Bytes({0xFF, 0xFF, 0x00})},
                      PrefixCase{"L65533", 65533, false, Bytes({0xFF, 0xFD, 0xFF})},
                      PrefixCase{"L65534", 65534, false, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
                      PrefixCase{"L65535", 65535, false, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
                      PrefixCase{"L4294967294", 0xFFFFFFFEu, false, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF})},
                      PrefixCase{"L4294967295", 0xFFFFFFFFu, false,
                                 Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
                      PrefixCase{"Wide3", 3, true, Bytes({0xFF, 0xFE, 0xFF, 0x03})},
                      PrefixCase{"Wide300", 300, true, Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01})},
                      PrefixCase{"Wide65535", 65535, true,
                                 Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})}),
    [](const auto& info) { return std::string(info.param.name); });

// Strings longer than the chunk the reader takes at a time come through whole.
TEST(Archive, ByteStringsOfEveryPrefixFormRoundTrip) {
    for (const int length : {0, 3, 254, 255, 65534, 65535, 200000}) {
        std::string bytes;
        for (int i = 0; i < length; ++i) bytes += static_cast<char>(i * 7 % 256);
        const CString text(bytes);
        const std::string stored = StoredBy([&](CArchive& archive) { archive << text; });
        const std::string prefix =
            StoredBy([&](CArchive& archive) { AfxWriteStringLength(archive, static_cast<size_t>(length), false); });
        EXPECT_EQ(stored, prefix + bytes) << length;

        CString loaded("old");
        MemoryByteStream stream(stored);
        CArchive archive(stream, CArchive::load);
        archive >> loaded;
        EXPECT_EQ(loaded, text) << length;
    }
}

struct WideCase {
    const char* name;
    std::vector<char16_t> units;
    std::string expected;  // code page 852 bytes
};

class WideStrings : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideStrings, LoadAsCodePage852) {
    const WideCase& c = GetParam();
    std::string stored = StoredBy([&](CArchive& archive) { AfxWriteStringLength(archive, c.units.size(), true); });
    for (const char16_t unit : c.units) stored += Bytes({unit & 0xFF, unit >> 8});
    CString text("old");
    MemoryByteStream stream(stored);
    CArchive archive(stream, CArchive::load);
    archive >> text;
    EXPECT_EQ(text.Bytes(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Archive, WideStrings,
    ::testing::Values(WideCase{"Empty", {}, ""}, WideCase{"Ascii", {u'K', u'o', u't'}, "Kot"},
                      WideCase{"PolishLetters",
                               {0x0105, 0x0107, 0x0119, 0x0142, 0x0144, 0x00F3, 0x015B, 0x017A, 0x017C, 0x0141},
                               "\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE\x9D"},
                      WideCase{"MissingFromTheCodePage", {u'a', 0x20AC, u'b'}, "a?b"},
                      WideCase{"SurrogatePairIsOneCharacter", {u'a', 0xD83D, 0xDE00, u'b'}, "a?b"},
                      WideCase{"LoneSurrogates", {0xD83D, u'a', 0xDE00, 0xD83D}, "?a??"},
                      WideCase{"LongerThanOneChunk", std::vector<char16_t>(40000, 0x0142), std::string(40000, '\x88')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Archive, OperationsAgainstTheDirectionRaise) {
    MemoryByteStream stream(Int32(5));
    CArchive loading(stream, CArchive::load);
    try {
        loading << 1;
        ADD_FAILURE() << "stored into a loading archive";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::readOnly);
    }
    CArchive storing(stream, CArchive::store);
    std::int32_t value = 0;
    try {
        storing >> value;
        ADD_FAILURE() << "loaded from a storing archive";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::writeOnly);
    }
    EXPECT_EQ(stream.Bytes(), Int32(5));
}

TEST(Archive, FileRoundTrip) {
    const TempDir directory;
    const std::string path = (directory.path() / "phones.bin").string();

    CTransList original;
    const OwnedContents ownsOriginal(original);
    original.AddTail(Phone("tS", 60, 230, 0));
    original.AddTail(Phone("e~", 70, 180, 0));
    {
        const auto file = FileByteStream::Open(path, FileByteStream::forWriting);
        ASSERT_NE(file, nullptr);
        CArchive archive(*file, CArchive::store);
        CBrake('_').Serialize(archive);
        original.Serialize(archive);
        archive.Flush();
    }
    EXPECT_EQ(std::filesystem::file_size(path), 2 + Stored(original).size());

    const auto file = FileByteStream::Open(path, FileByteStream::forReading);
    ASSERT_NE(file, nullptr);
    CArchive archive(*file, CArchive::load);
    CBrake pause;
    pause.Serialize(archive);
    CTransList loaded;
    const OwnedContents ownsLoaded(loaded);
    loaded.Serialize(archive);
    EXPECT_EQ(pause.GetSymbol(), CString("_"));
    EXPECT_EQ(Describe(loaded), "tS:60:230 e~:70:180");
    char past = 0;
    EXPECT_EQ(archive.Read(&past, 1), 0u);
}

TEST(Archive, FileThatCannotBeOpenedOrWritten) {
    const TempDir directory;
    EXPECT_EQ(FileByteStream::Open((directory.path() / "missing").string(), FileByteStream::forReading), nullptr);

    const auto full = FileByteStream::Open("/dev/full", FileByteStream::forWriting);
    if (!full) GTEST_SKIP() << "no /dev/full";
    CArchive archive(*full, CArchive::store);
    try {
        archive << CString("abc");
        archive.Flush();
        ADD_FAILURE() << "the lost bytes went unreported";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::genericException);
    }
}

}  // namespace
