#pragma once

// The application object and the framework's start. A program defines exactly one CWinApp
// at namespace scope; AfxWinInit then binds the framework to it and to the process.
class CWinApp {
public:
    explicit CWinApp(const char* appName);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    const char* m_appName;
    const char* m_commandLine = "";
};

// The application object, or null when the program defines none.
CWinApp* AfxGetApp();

// There are no module handles on this platform; the stand-in keeps the call's shape.
using HINSTANCE = void*;

// Binds the application object to the process: takes the command line and the user's locale
// (so the console can tell which character set the terminal expects). False when the program
// has no application object.
bool AfxWinInit(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showMode);
