#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/process_runner.h"
#include "tests/support/test_files.h"

// The manual page doc/mowa.1: well-formed for groff, and in step with the program's --help.
namespace {

namespace fs = std::filesystem;

const fs::path kPage = fs::path(MOWA_SOURCE_DIR) / "doc" / "mowa.1";

std::string Help() {
    const TempDir dir;
    RunOptions options;
    options.args = {"--help"};
    options.workDir = dir.path();
    const ProcessResult help = RunProgram(options);
    EXPECT_EQ(help.status, 0) << help.err;
    return help.out;
}

// The page's lines from the section heading to the next one.
std::vector<std::string> Section(const std::string& page, const std::string& heading) {
    std::vector<std::string> lines;
    std::istringstream in(page);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH ", 0) == 0) inside = line == ".SH " + heading;
        else if (inside) lines.push_back(line);
    }
    return lines;
}

// A tag line of the page as it reads: "\fB\-w\fR, \fB\-\-wav\fR=\fIFILE\fR" is "-w, --wav=FILE".
std::string Plain(const std::string& roff) {
    std::string plain;
    for (size_t i = 0; i < roff.size(); ++i) {
        if (roff.compare(i, 2, "\\-") == 0) {
            plain += '-';
            ++i;
        } else if (roff.compare(i, 2, "\\f") == 0 && i + 2 < roff.size()) {
            i += 2;
        } else {
            plain += roff[i];
        }
    }
    return plain;
}

// What follows each .TP in the section: an option's form, or an exit status.
std::set<std::string> Tags(const std::string& page, const std::string& heading) {
    std::set<std::string> tags;
    const std::vector<std::string> lines = Section(page, heading);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == ".TP") tags.insert(Plain(lines[i + 1]));
    return tags;
}

TEST(ManualPage, GroffFormatsItWithoutAWarning) {
    const std::string groff = FindOnPath("groff").string();
    ASSERT_FALSE(groff.empty()) << "groff is not installed (scripts/install-deps installs groff-base)";
    const TempDir dir;
    RunOptions options;
    options.program = groff;
    options.args = {"-man", "-ww", "-z", kPage.string()};
    options.workDir = dir.path();
    const ProcessResult run = RunProgram(options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out + run.err, "");
}

TEST(ManualPage, ListsTheOptionsOfTheHelpInTheSameForms) {
    // "  -w, --wav=FILE        write ..." and "      --list            print ...".
    std::set<std::string> help;
    std::istringstream lines(Help());
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == 0 || start == std::string::npos || line[start] != '-') continue;
        help.insert(line.substr(start, line.find("  ", start) - start));
    }
    EXPECT_GE(help.size(), 2u);
    EXPECT_EQ(Tags(ReadFile(kPage), "OPTIONS"), help);
}

TEST(ManualPage, ListsEveryExitStatusTheHelpNames) {
    const std::string help = Help();
    const size_t statusLine = help.find("Exit status:");
    ASSERT_NE(statusLine, std::string::npos) << help;
    const std::set<std::string> page = Tags(ReadFile(kPage), "EXIT STATUS");
    std::istringstream words(help.substr(statusLine));
    int named = 0;
    for (std::string word; words >> word;) {
        if (word.find_first_not_of("0123456789") != std::string::npos) continue;
        ++named;
        EXPECT_EQ(page.count(".B " + word), 1u) << "exit status " << word;
    }
    EXPECT_GE(named, 2);
}

// Each status alone: ".B 129, 130, 143" and "| 129, 130, 143 |" name three.
std::set<std::string> Statuses(const std::string& list) {
    std::set<std::string> statuses;
    std::istringstream numbers(list);
    for (std::string number; std::getline(numbers, number, ',');) {
        statuses.insert(number.substr(number.find_first_not_of(' ')));
    }
    return statuses;
}

TEST(ManualPage, ListsTheExitStatusesOfTheReadme) {
    std::set<std::string> page;
    for (const std::string& tag : Tags(ReadFile(kPage), "EXIT STATUS")) {
        ASSERT_EQ(tag.rfind(".B ", 0), 0u) << tag;
        for (const std::string& status : Statuses(tag.substr(3))) page.insert(status);
    }
    std::set<std::string> readme;
    std::istringstream lines(ReadFile(fs::path(MOWA_SOURCE_DIR) / "README.md"));
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("## ", 0) == 0) inTable = line == "## Exit status";
        if (!inTable || line.rfind("| ", 0) != 0 || line.find_first_of("0123456789") != 2) continue;
        for (const std::string& status : Statuses(line.substr(2, line.find(" |", 2) - 2))) readme.insert(status);
    }
    EXPECT_GE(readme.size(), 2u);
    EXPECT_EQ(page, readme);
}

}  // namespace
