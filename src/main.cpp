/*
 * Program entry: passes the arguments to KovaMain and returns its result.
 */
#include "startup/Main.h"

int main(int argc, char** argv) { return KovaMain(argc, argv); }
