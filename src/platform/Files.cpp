/*
 * Joins paths and finds the on-disk spelling of a path whose components may differ in letter case.
 * ResolvePath splits the path on '/', and Resolve walks the parts depth-first below a base, trying
 * each exact name before its caseless matches and backing up when a later part fails. FileExists
 * and DirExists test the resolved path. ProgramFolder asks Qt, then Linux's /proc, then the
 * current folder.
 */
#include "platform/Files.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

std::string PathJoin(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  bool aSep = a.back() == '/';
  bool bSep = b.front() == '/';
  // "a/" and "/b" give "a/b": one separator is dropped.
  if (aSep && bSep) return a + b.substr(1);
  if (aSep || bSep) return a + b;
  return a + "/" + b;
}

namespace {

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Entries of `dir` whose names equal `name` but for letter case, in name order.
std::vector<std::string> CaselessMatches(const std::string& dir, const std::string& name) {
  std::vector<std::string> found;
  QString want = QString::fromStdString(name);
  std::error_code ec;
  // An empty folder means a relative path, searched in the current directory.
  fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  if (ec) return found;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    // The exact name is left out because Resolve has already tried it.
    if (entry != name && QString::fromStdString(entry).compare(want, Qt::CaseInsensitive) == 0)
      found.push_back(entry);
  }
  // Sorting makes the choice among several case variants repeatable, in byte order, so "Data"
  // comes before "data".
  std::sort(found.begin(), found.end());
  return found;
}

std::string Append(const std::string& base, const std::string& part) {
  return base.empty() || base.back() == '/' ? base + part : base + "/" + part;
}

// Tries the components from `i` on below `base`: the name as written first, then its caseless matches,
// so that of two folders differing only in case the one holding the rest of the path is taken.
bool Resolve(const std::string& base, const std::vector<std::string>& parts, size_t i, std::string& out) {
  while (i < parts.size() && parts[i].empty()) ++i;
  // Empty parts, from doubled or trailing slashes or a leading '/', are skipped and add nothing to
  // the result.
  if (i == parts.size()) {
    out = base;
    return true;
  }
  const std::string& part = parts[i];
  std::string exact = Append(base, part);
  if (Exists(exact) && Resolve(exact, parts, i + 1, out)) return true;
  // "." and ".." have no case variants, so no search is made for them.
  if (part == "." || part == "..") return false;
  for (const std::string& alt : CaselessMatches(base, part))
    if (Resolve(Append(base, alt), parts, i + 1, out)) return true;
  return false;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  // A path that exists as written is returned without any directory scan.
  if (path.empty() || Exists(path)) return path;

  std::vector<std::string> parts;
  size_t start = 0;
  // Using <= keeps a final empty part after a trailing slash; "/Foo/bar" gives "", "Foo" and
  // "bar".
  while (start <= path.size()) {
    size_t cut = path.find('/', start);
    if (cut == std::string::npos) cut = path.size();
    parts.push_back(path.substr(start, cut - start));
    start = cut + 1;
  }

  std::string out;
  // A leading '/' becomes the base "/", since its empty first part is skipped.
  if (!Resolve(path.front() == '/' ? "/" : "", parts, 0, out)) return path;
  // Empty parts were dropped, so a trailing slash of the input is put back.
  if (path.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
  return out;
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(ResolvePath(path), ec);
}

bool DirExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(ResolvePath(path), ec);
}

std::string ProgramFolder() {
  std::string dir;
  if (QCoreApplication::instance()) dir = QCoreApplication::applicationDirPath().toStdString();
  if (dir.empty()) {
    std::error_code ec;
    // Linux's link to the running executable; if it cannot be read, the current directory is used
    // instead.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    dir = ec ? fs::current_path(ec).string() : exe.parent_path().string();
  }
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace platform
