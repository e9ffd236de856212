// sd_mowa: mowa as a Speech Dispatcher output module. The server starts it with the path of
// its configuration file (mowa.conf) and speaks the output-module protocol with it on its
// standard input and output; its standard error is the module's log.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "lexicon/dictionary.h"
#include "mbrplay/posix_handles.h"
#include "platform/console.h"
#include "platform/ending_signals.h"
#include "platform/winapp.h"
#include "sd_mowa/module.h"
#include "sd_mowa/module_config.h"

// The framework's single application object.
CWinApp theApp;

namespace {

int Serve(const char* configPath) {
    // The server may go at any time: writing to it is then an error to end on, not a signal.
    const mbrplay::IgnoredSignal sigpipe(SIGPIPE);
    if (!AfxWinInit(nullptr, nullptr, "", 0)) {
        std::cerr << "sd_mowa: the application framework could not start\n";
        return 1;
    }
    // Standard output is the protocol's.
    const ConsoleSilenced silenced;
    // A signal that ends the module (the server's SIGTERM) ends the engine first, then arrives
    // as it came once `signals` goes.
    std::vector<std::string> warnings;
    const ModuleConfig config = ReadModuleConfig(configPath ? configPath : "", warnings);
    for (const std::string& warning : warnings) std::cerr << "sd_mowa: " << warning << '\n';
    if (lexicon::PoliMorf().Empty()) std::cerr << "sd_mowa: " << lexicon::kWithoutPoliMorf << '\n';
    const EndingSignals signals;
    try {
        return Module(config, signals).Run();
    } catch (const Interrupted& interrupted) {
        return 128 + interrupted.signalNumber;
    } catch (const std::system_error& error) {
        std::cerr << "sd_mowa: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Serve(argc > 1 ? argv[1] : nullptr);
    } catch (const std::bad_alloc&) {
        std::fputs("sd_mowa: out of memory\n", stderr);
        return 1;
    }
}
