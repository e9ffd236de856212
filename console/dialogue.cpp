#include "console/dialogue.h"

#include <iostream>
#include <string>

#include "console/line_reader.h"
#include "platform/console.h"
#include "platform/mbrplay.h"
#include "platform/winapp.h"
#include "text/sentence.h"

namespace {

constexpr int kExitFrameworkFailed = 1;
constexpr int kExitVoiceMissing = -1;
constexpr const char* kVoice = "pl1";

void PrintBanner() {
    ConsoleLine("+------------------------------------------+");
    ConsoleLine("|                   WITAM                  |");
    ConsoleLine("+------------------------------------------+");
}

}  // namespace

int RunDialogue(std::istream& in, const char* commandLine) {
    if (!AfxWinInit(nullptr, nullptr, commandLine, 0)) {
        std::cout << "Fatal Error: MFC initialization failed\n";
        return kExitFrameworkFailed;
    }
    PrintBanner();

    if (MBR_SetDatabase(kVoice) < 0) {
        char errorText[200];
        MBR_LastError(errorText, sizeof errorText);
        ConsoleLine(std::string("Blad Mbrplay: ") + errorText);
        return kExitVoiceMissing;
    }

    ConsoleLine("Wpisz zdanie:: ");
    const TypedLine line = ReadTypedLine(in);
    if (line.cut) {
        std::cerr << "mowa: the line is longer than " << kMaxLineBytes << " bytes; only its first "
                  << kMaxLineBytes << " are used\n";
    }

    CSentence sentence(CString(line.bytes));
    MBR_MBRUnload();
    return 0;
}
