#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "output/phone_lines.h"
#include "output/phoneme_file.h"
#include "tests/support/console_capture.h"
#include "tests/support/sentence_notation.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<CTrans> Phone(const std::string& symbol, int duration, int pitch) {
    auto phone = std::make_unique<CTrans>(symbol[0], duration, pitch, 0);
    phone->SetSymbol(CString(symbol));
    return phone;
}

struct LineCase {
    std::unique_ptr<CTrans> phone;
    std::vector<std::string> lines;
};

TEST(PhoneLines, FollowTheFirstByteOfTheSymbol) {
    LineCase cases[] = {
        {Phone("a", 80, 220), {"a 80 0 220"}},
        {Phone("tS", 60, 230), {"tS 60 0 230"}},
        {Phone("dz'", 85, 180), {"dz' 85 0 180"}},
        {Phone("e~", -5, 0), {"e~ -5 0 0"}},
        {Phone("\xA9", 70, 205), {"\xA9 70 0 205"}},
        // Both pauses are the same 100 ms of silence.
        {std::make_unique<CBrake>('_'), {"_ 50", "_ 50"}},
        {std::make_unique<CBrake>(' '), {"_ 50", "_ 50"}},
        // An ordinary phone is read by its symbol alone; a "_" symbol keeps its whole self.
        {Phone(" ", 60, 230), {"_ 50", "_ 50"}},
        {Phone("_x", 60, 230), {"_x 50", "_ 50"}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(PhoneLines(*c.phone), c.lines) << "symbol \"" << c.phone->GetSymbol().Bytes() << "\"";
    }
}

// Each test that writes the phoneme file does it in a fresh working directory of its own.
class InTemporaryDirectory : public testing::Test {
protected:
    void SetUp() override {
        m_previous = fs::current_path();
        fs::current_path(m_directory.path());
    }
    void TearDown() override { fs::current_path(m_previous); }

    static std::string FileText() { return ReadFile(kPhonemeFileName); }

private:
    TempDir m_directory;
    fs::path m_previous;
};

struct Output {
    std::string listing;
    std::string file;
    std::string written;  // what WritePho says it wrote
    std::string writeMessages;
    std::string phonemeText;
};

class SentenceOutput : public InTemporaryDirectory {
protected:
    // The listing and the file of a hand-made structure (see SentenceWithStructure).
    static Output Of(const std::string& structure) {
        auto sentence = SentenceWithStructure(structure, "");
        Output output;
        {
            const ConsoleCapture console;
            sentence->PrintPhones();
            output.listing = console.Text();
        }
        {
            const ConsoleCapture console;
            output.written = sentence->WritePho();
            output.writeMessages = console.Text();
        }
        output.file = FileText();
        output.phonemeText = sentence->PhonemeText();
        return output;
    }
};

struct OutputCase {
    const char* structure;
    const char* listing;
    const char* file;
};

TEST_F(SentenceOutput, ListsAndWritesEachStructure) {
    const OutputCase cases[] = {
        // A final pause: its two silence lines end both, with no closing line.
        {"(k o)(t a:240)|(_)",
         "WORDS: 2\n_ 50\n"
         "k 80 0 220\no 80 0 220\n....................\n"
         "t 80 0 220\na 80 0 240\n....................\n-----------\n"
         "_ 50\n_ 50\n....................\n-----------\n",
         "_ 50\nk 80 0 220\no 80 0 220\nt 80 0 220\na 80 0 240\n_ 50\n_ 50\n"},
        // An ordinary last phone: one closing silence line.
        {"(k o t)",
         "WORDS: 1\n_ 50\nk 80 0 220\no 80 0 220\nt 80 0 220\n....................\n-----------\n_ 50\n",
         "_ 50\nk 80 0 220\no 80 0 220\nt 80 0 220\n_ 50\n"},
        // A comma's pause is last: it is not a "_" pause, so the closing line follows.
        {"(a)|(,)",
         "WORDS: 2\n_ 50\na 80 0 220\n....................\n-----------\n"
         "_ 50\n_ 50\n....................\n-----------\n_ 50\n",
         "_ 50\na 80 0 220\n_ 50\n_ 50\n_ 50\n"},
        // A group without syllables shows only its hyphens and still counts.
        {"(a)||(_)",
         "WORDS: 3\n_ 50\na 80 0 220\n....................\n-----------\n-----------\n"
         "_ 50\n_ 50\n....................\n-----------\n",
         "_ 50\na 80 0 220\n_ 50\n_ 50\n"},
        // No last phone to test: no closing line.
        {"", "WORDS: 0\n_ 50\n", "_ 50\n"},
        {"(a)|(,)|",
         "WORDS: 3\n_ 50\na 80 0 220\n....................\n-----------\n"
         "_ 50\n_ 50\n....................\n-----------\n-----------\n",
         "_ 50\na 80 0 220\n_ 50\n_ 50\n"},
        {"(a)()",
         "WORDS: 1\n_ 50\na 80 0 220\n....................\n....................\n-----------\n",
         "_ 50\na 80 0 220\n"},
        // Bytes above 127 reach the file as they are.
        {"(\xA9 \x98)", "WORDS: 1\n_ 50\n\xA9 80 0 220\n\x98 80 0 220\n....................\n-----------\n_ 50\n",
         "_ 50\n\xA9 80 0 220\n\x98 80 0 220\n_ 50\n"},
    };
    for (const OutputCase& c : cases) {
        const Output output = Of(c.structure);
        EXPECT_EQ(output.listing, c.listing) << "structure " << c.structure;
        EXPECT_EQ(output.file, c.file) << "structure " << c.structure;
        EXPECT_EQ(output.written, c.file) << "structure " << c.structure;
        EXPECT_EQ(output.phonemeText, c.file) << "structure " << c.structure;
        EXPECT_EQ(output.writeMessages, "WRITE FINISHED\n") << "structure " << c.structure;
    }
}

TEST_F(SentenceOutput, WritingAgainLeavesOnlyTheNewSentence) {
    Of("(m a)(m a)(t a)(t a)|(_)");
    EXPECT_EQ(Of("(o)").file, "_ 50\no 80 0 220\n_ 50\n");
}

TEST_F(SentenceOutput, AnEmptyLineListsNoGroupAndWritesOneSilence) {
    const ConsoleCapture console;
    CSentence sentence(CString(""));
    sentence.PrintPhones();
    sentence.WritePho();
    EXPECT_EQ(console.Text(), "NUMBERS\nWORDS: 0\n_ 50\nWRITE FINISHED\n");
    EXPECT_EQ(FileText(), "_ 50\n");
}

class PhonemeFileFailure : public InTemporaryDirectory {};

std::set<std::string> Names(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}

// Holds this process to files of no bytes while it lives; writes past that fail with EFBIG.
class NoFileGrowth {
public:
    NoFileGrowth() {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        m_xfsz = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, m_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileGrowth() {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_xfsz);
    }
    NoFileGrowth(const NoFileGrowth&) = delete;
    NoFileGrowth& operator=(const NoFileGrowth&) = delete;

private:
    rlimit m_limit{};
    void (*m_xfsz)(int) = SIG_DFL;
};

TEST_F(PhonemeFileFailure, IsRaisedNeverReportedAsFinishedAndLeavesNoTemporaryFile) {
    struct FailureCase {
        const char* name;
        void (*makeUnwritable)();
        bool limitFileSize;
        const char* message;
    };
    const FailureCase cases[] = {
        {"a directory of that name", [] { fs::create_directory(kPhonemeFileName); }, false,
         "cannot write fonik.pho: Is a directory"},
        {"a write that fails", [] {}, true, "cannot write fonik.pho: File too large"},
        {"a working directory that is gone", [] { fs::remove_all(fs::current_path()); }, false,
         "cannot write fonik.pho: No such file or directory"},
    };
    const fs::path directory = fs::current_path();
    for (const FailureCase& c : cases) {
        c.makeUnwritable();
        const std::set<std::string> before = fs::exists(directory) ? Names(directory) : std::set<std::string>{};
        auto sentence = SentenceWithStructure("(k o t)|(_)", "kot.");
        const ConsoleCapture console;
        try {
            std::optional<NoFileGrowth> limited;
            if (c.limitFileSize) limited.emplace();
            sentence->WritePho();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const PhonemeFileError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.name;
        }
        EXPECT_EQ(console.Text(), "") << c.name;
        if (fs::exists(directory)) {
            EXPECT_EQ(Names(directory), before) << c.name;
        }
    }
}

}  // namespace
