#include "startup/Main.h"

int KovaMain(int, char**) { return 0; }
