#include "console/dialogue.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "console/exit_status.h"
#include "console/line_editor.h"
#include "console/line_reader.h"
#include "console/voice.h"
#include "output/phoneme_file.h"
#include "mbrplay/mbrplay.h"
#include "platform/console.h"
#include "platform/winapp.h"
#include "text/sentence.h"

namespace {

void PrintBanner() {
    ConsoleLine("+------------------------------------------+");
    ConsoleLine("|                   WITAM                  |");
    ConsoleLine("+------------------------------------------+");
}

// Lists the sentence, writes its phoneme file and speaks it; the voice is loaded.
int Speak(const CSentence& sentence) {
    sentence.PrintPhones();
    std::string phonemes;
    try {
        phonemes = sentence.WritePho();
    } catch (const PhonemeFileError& error) {
        std::cerr << "mowa: " << error.what() << "; run mowa in a directory where " << kPhonemeFileName
                  << " can be written\n";
        return kExitPhonemeFileFailed;
    }
    ConsoleFlush();
    // The text is the phoneme file's, handed over as it was written: another run in the same
    // directory may replace fonik.pho before the engine would read it.
    if (MBR_Play(phonemes.c_str(), kDialoguePlayFlags, nullptr, nullptr) < 0) {
        std::cerr << "cannot speak: " << LastPlayerError() << '\n';
        return kExitSpeechFailed;
    }
    return kExitSpoken;
}

// Whether a text piped or redirected into the dialogue goes on after the line it speaks: text
// it has already, or that waits to be read, which is left where it is for whoever reads next.
// A terminal's next line is the user's to type.
bool MoreTextWaits(std::istream& in) {
    if (isatty(STDIN_FILENO)) return false;
    if (in.rdbuf()->in_avail() > 0) return true;
    int waiting = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0;
}

}  // namespace

int RunDialogue(std::istream& in, const char* commandLine) {
    if (!AfxWinInit(nullptr, nullptr, commandLine, 0)) {
        Console() << "Fatal Error: MFC initialization failed\n";
        return kExitFrameworkFailed;
    }
    PrintBanner();

    if (MBR_SetDatabase(kVoice) < 0) {
        // The library's text may quote a path in the user's own encoding: it goes out as it is.
        Console() << "Blad Mbrplay: " << LastPlayerError() << '\n';
        return kExitVoiceMissing;
    }

    ConsoleLine("Wpisz zdanie:: ");
    ConsoleFlush();
    // On a terminal the line is typed with editing; what it holds at Enter is read as any line.
    std::optional<std::istringstream> edited;
    if (&in == &std::cin && isatty(STDIN_FILENO) && LineEditingAvailable()) {
        edited.emplace(ReadEditedLine().value_or("") + "\n");
    }
    const TypedLine line = ReadTypedLine(edited ? *edited : in);
    if (line.readError) {
        std::cerr << "mowa: cannot read the sentence from standard input: " << line.readError.message() << '\n';
        MBR_MBRUnload();
        return kExitStreamFailed;
    }
    if (line.cut) {
        std::cerr << "mowa: the line is longer than " << kMaxLineBytes << " bytes; only its first "
                  << kMaxLineBytes << " are used\n";
    }
    // On any other terminal 852 bytes are what is expected.
    if (line.notUtf8 && ConsoleSpeaksUtf8()) {
        std::cerr << "mowa: the line is not valid UTF-8; read as code page 852\n";
    }
    if (MoreTextWaits(in)) {
        std::cerr << "mowa: only the first line is spoken; to speak a whole text, use mowa -f - (or mowa -f FILE)\n";
    }

    // The voice is released before the sentence goes.
    const CSentence sentence{CString(line.bytes)};
    const int status = Speak(sentence);
    MBR_MBRUnload();
    return status;
}
