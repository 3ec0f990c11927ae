#pragma once
// The program's entry: splits the command line, checks the launch and starts the client.
int KovaMain(int argc, char** argv);
