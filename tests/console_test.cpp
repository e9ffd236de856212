#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "console/line_reader.h"
#include "platform/console.h"
#include "platform/standard_streams.h"
#include "tests/support/console_capture.h"
#include "tests/support/test_files.h"
#include "text/sentence.h"

namespace {

// A sink that keeps what it is given and counts how often it is asked to send it on.
class CountingBuffer : public std::stringbuf {
public:
    int syncs = 0;

protected:
    int sync() override {
        ++syncs;
        return std::stringbuf::sync();
    }
};

TEST(Console, LinesWaitForAFlush) {
    CountingBuffer buffer;
    std::ostream stream(&buffer);
    const ConsoleSink sink(stream);
    for (int i = 0; i < 1000; ++i) ConsoleLine("k 60 0 220");
    EXPECT_EQ(buffer.syncs, 0);
    ConsoleFlush();
    EXPECT_EQ(buffer.syncs, 1);
    EXPECT_EQ(buffer.str().size(), 1000 * std::string("k 60 0 220\n").size());
}

// A whole long sentence is listed without one flush: a person sees it when the dialogue says so.
TEST(Console, AListingGoesOutInOnePiece) {
    CountingBuffer buffer;
    std::ostream stream(&buffer);
    const ConsoleSink sink(stream);
    auto sentence = std::make_unique<CSentence>(CString(std::string(500, 'a') + " kot pije."));
    sentence->PrintPhones();
    EXPECT_EQ(buffer.syncs, 0);
    EXPECT_GT(buffer.str().size(), 5000u);
}

TEST(Console, SinksNestAndPutBackTheOneTheyReplaced) {
    const ConsoleCapture outer;
    ConsoleLine("one");
    {
        const ConsoleCapture inner;
        ConsoleLine("two");
        EXPECT_EQ(inner.Text(), "two\n");
    }
    ConsoleLine("three");
    EXPECT_EQ(outer.Text(), "one\nthree\n");
}

TEST(StandardOutputBuffer, WritesOnlyWhenFullOrFlushedAndLosesNothing) {
    const TempDir dir;
    const std::string path = (dir.path() / "out").string();
    const Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_GE(file.get(), 0);
    FdOutputBuffer buffer(file.get());
    std::ostream out(&buffer);

    out << "WORDS: 2\n";
    EXPECT_EQ(ReadFile(path), "");
    out.flush();
    EXPECT_EQ(ReadFile(path), "WORDS: 2\n");

    std::string many;
    for (int i = 0; i < 30000; ++i) many += "a 70 0 " + std::to_string(i) + "\n";  // several buffers full
    out << many << std::flush;
    EXPECT_TRUE(out.good());
    EXPECT_FALSE(buffer.Error());
    EXPECT_EQ(ReadFile(path), "WORDS: 2\n" + many);
}

TEST(StandardOutputBuffer, KeepsTheFirstWriteError) {
    const Descriptor full(open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_GE(full.get(), 0);
    FdOutputBuffer buffer(full.get());
    std::ostream out(&buffer);
    out << "WORDS: 2\n" << std::flush;
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(buffer.Error(), std::error_code(ENOSPC, std::generic_category()));

    FdOutputBuffer missing(-1);
    std::ostream nowhere(&missing);
    nowhere << "WORDS: 2\n" << std::flush;
    EXPECT_TRUE(nowhere.bad());
    EXPECT_EQ(missing.Error(), std::error_code(EBADF, std::generic_category()));
}

TEST(StandardInputBuffer, GivesTheLineOrItsReadError) {
    const TempDir dir;
    const std::string path = (dir.path() / "in").string();
    WriteFile(path, "Kot pije.\nmleko");
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    FdInputBuffer buffer(file.get());
    std::istream in(&buffer);
    EXPECT_EQ(ReadTypedLine(in).bytes, "Kot pije.");
    EXPECT_EQ(ReadTypedLine(in).bytes, "mleko");
    EXPECT_FALSE(ReadTypedLine(in).readError);

    const Descriptor directory(open(dir.path().c_str(), O_RDONLY | O_CLOEXEC));
    FdInputBuffer unreadable(directory.get());
    std::istream fromDirectory(&unreadable);
    EXPECT_EQ(ReadTypedLine(fromDirectory).readError, std::error_code(EISDIR, std::generic_category()));

    FdInputBuffer missing(-1);
    std::istream fromNothing(&missing);
    EXPECT_EQ(ReadTypedLine(fromNothing).readError, std::error_code(EBADF, std::generic_category()));
}

}  // namespace
