#pragma once
// Files beside the program. Names are looked up as written first; a name that does not exist falls
// back, component by component, to an entry of its folder that differs only in letter case, so the
// folder and file names of the game's resources match whatever case they have on disk.
#include <string>

namespace platform {

// a + "/" + b, without doubling a separator already there; an empty part gives the other.
std::string PathJoin(const std::string& a, const std::string& b);

// The path as it exists on disk (case fallback applied), or the path unchanged when nothing matches.
std::string ResolvePath(const std::string& path);

bool FileExists(const std::string& path);  // a regular file (or a link to one)
bool DirExists(const std::string& path);

// The folder of the running program, with a trailing "/".
std::string ProgramFolder();

}  // namespace platform
