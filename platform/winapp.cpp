#include "platform/winapp.h"

#include <clocale>

namespace {

// The one application object; set by its constructor, which runs before main.
CWinApp*& TheApp() {
    static CWinApp* app = nullptr;
    return app;
}

}  // namespace

CWinApp::CWinApp() { TheApp() = this; }

CWinApp::~CWinApp() { TheApp() = nullptr; }

CWinApp* AfxGetApp() { return TheApp(); }

bool AfxWinInit(HINSTANCE, HINSTANCE, const char*, int) {
    if (!AfxGetApp()) return false;
    std::setlocale(LC_CTYPE, "");
    return true;
}
