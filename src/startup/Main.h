#pragma once
// The program's entry: splits the command line, checks the launch and starts the client.
int KovaMain(int argc, char** argv);

// The entry up to and including the initialisers: 0 when the client may open its window, else the
// exit status of a refused launch (its error box already shown).
int KovaStartUp(int argc, char** argv);
