#pragma once
// The application object of the program: created once at start, runs the window-message loop, quits.
#include <string>

namespace platform {

// Creates the application (once; later calls do nothing). argc and argv must outlive it.
void AppInit(int& argc, char** argv);
// True once an application object exists (the program's or a test's).
bool AppExists();
// Runs the event loop until AppQuit or until the last window closes; returns the exit code.
int AppRun();
void AppQuit(int code = 0);
// True while AppRun's loop runs.
bool AppRunning();
// Runs what is still posted (windows released late) and destroys the application before main returns;
// left to the C exit handlers, Qt's teardown crashes.
void AppShutdown();
// The program's folder, with a trailing "/".
std::string AppPath();

}  // namespace platform
