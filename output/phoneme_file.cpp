#include "output/phoneme_file.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "output/phone_lines.h"
#include "phones/trans.h"
#include "platform/console.h"
#include "text/sentence.h"

namespace {

[[noreturn]] void ThrowWriteError(int error) {
    throw PhonemeFileError(std::string("cannot write ") + kPhonemeFileName + ": " +
                           std::generic_category().message(error));
}

// The phoneme file, open from construction to Close. Every step is checked; a file that is
// dropped without Close (on an error path) is closed quietly.
class PhonemeFile {
public:
    enum class Mode { kRewrite, kAppend };

    explicit PhonemeFile(Mode mode) : m_file(std::fopen(kPhonemeFileName, mode == Mode::kRewrite ? "w" : "a")) {
        if (m_file == nullptr) ThrowWriteError(errno);
    }
    PhonemeFile(const PhonemeFile&) = delete;
    PhonemeFile& operator=(const PhonemeFile&) = delete;
    ~PhonemeFile() {
        if (m_file != nullptr) std::fclose(m_file);
    }

    void WriteLine(const std::string& line) {
        if (std::fputs(line.c_str(), m_file) == EOF || std::fputc('\n', m_file) == EOF) ThrowWriteError(errno);
    }

    // Most write errors show only here, when the buffer reaches the file.
    void Close() {
        std::FILE* file = std::exchange(m_file, nullptr);
        const int flushError = std::fflush(file) == 0 ? 0 : errno;
        const int closeError = std::fclose(file) == 0 ? 0 : errno;
        if (flushError != 0) ThrowWriteError(flushError);
        if (closeError != 0) ThrowWriteError(closeError);
    }

private:
    std::FILE* m_file;
};

void WriteSilence(PhonemeFile::Mode mode) {
    PhonemeFile file(mode);
    file.WriteLine(kSilenceLine);
    file.Close();
}

}  // namespace

// The file is opened anew for its first line, for each syllable and for the closing line, and
// stays closed in between. "WRITE FINISHED" only follows a file that was written whole.
void CSentence::WritePho() const {
    WriteSilence(PhonemeFile::Mode::kRewrite);
    for (int g = 0; g < m_list.GetCount(); ++g) {
        const CTransList* group = m_list.GetListAtIndex(g);
        for (int s = 0; s < group->GetCount(); ++s) group->GetListAtIndex(s)->AppendPho();
    }
    if (TakesClosingSilence(m_list)) WriteSilence(PhonemeFile::Mode::kAppend);
    ConsoleLine("WRITE FINISHED");
}

void CTransList::AppendPho() const {
    PhonemeFile file(PhonemeFile::Mode::kAppend);
    for (int p = 0; p < GetCount(); ++p) {
        for (const std::string& line : PhoneLines(*GetTransAtIndex(p))) file.WriteLine(line);
    }
    file.Close();
}
