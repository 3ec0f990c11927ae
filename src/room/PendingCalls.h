#pragma once
// Calls the room code makes into parts of the client that are built later. Each has the name its
// callers use and an empty body here until its own module replaces it. None is pending now.
#include "room/GameMsg.h"
