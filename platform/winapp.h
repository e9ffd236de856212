#pragma once

// The application object and the framework's start. A program defines exactly one CWinApp
// at namespace scope; AfxWinInit then binds the framework to it and to the process.
class CWinApp {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();
};

// The application object, or null when the program defines none.
CWinApp* AfxGetApp();

// There are no module handles on this platform; the stand-in keeps the call's shape.
using HINSTANCE = void*;

// Starts the framework for the application object: takes the user's locale, so the console can
// tell which character set the terminal expects. False when the program has no application
// object. The arguments keep the call's shape; this platform needs none of them.
bool AfxWinInit(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showMode);
