#pragma once
// The application object of the program: created once at start, runs the window-message loop, quits.
#include <string>

namespace platform {

// Creates the application (once; later calls do nothing). argc and argv must outlive it. False, with
// one line on stderr, when the X display does not answer: no application then.
bool AppInit(int& argc, char** argv);
// True once an application object exists (the program's or a test's).
bool AppExists();
// Runs the event loop until AppQuit or until the last window closes; returns the exit code.
int AppRun();
void AppQuit(int code = 0);
// True while AppRun's loop runs.
bool AppRunning();
// Runs what is still posted (windows released late) and destroys the application before main returns;
// left to the C exit handlers, Qt's teardown crashes. A library that calls exit while the application
// exists (the X plugin, when the display's connection breaks) ends the process with that status: the
// exit handlers registered after the application was made run first (exit runs the latest first),
// then the sound is shut down and the process ends at once, so those registered before never run.
void AppShutdown();
// The program's folder, with a trailing "/".
std::string AppPath();

}  // namespace platform
