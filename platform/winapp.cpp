#include "platform/winapp.h"

#include <clocale>

namespace {

// The one application object; set by its constructor, which runs before main.
CWinApp*& TheApp() {
    static CWinApp* app = nullptr;
    return app;
}

}  // namespace

CWinApp::CWinApp(const char* appName) : m_appName(appName) { TheApp() = this; }

CWinApp::~CWinApp() { TheApp() = nullptr; }

CWinApp* AfxGetApp() { return TheApp(); }

bool AfxWinInit(HINSTANCE, HINSTANCE, const char* commandLine, int) {
    CWinApp* app = AfxGetApp();
    if (!app) return false;
    app->m_commandLine = commandLine ? commandLine : "";
    std::setlocale(LC_CTYPE, "");
    return true;
}
