#include "platform/Files.h"

#include <QCoreApplication>
#include <QString>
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
  if (aSep && bSep) return a + b.substr(1);
  if (aSep || bSep) return a + b;
  return a + "/" + b;
}

namespace {

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// The entry of `dir` whose name equals `name` but for letter case; the first in name order when several do.
bool FindCaseless(const fs::path& dir, const std::string& name, std::string& found) {
  QString want = QString::fromStdString(name);
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  if (ec) return false;
  bool any = false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    if (QString::fromStdString(entry).compare(want, Qt::CaseInsensitive) != 0) continue;
    if (!any || entry < found) found = entry;
    any = true;
  }
  return any;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  if (path.empty() || Exists(path)) return path;

  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t cut = path.find('/', start);
    if (cut == std::string::npos) cut = path.size();
    parts.push_back(path.substr(start, cut - start));
    start = cut + 1;
  }

  // Rebuild from the front; once one component has no match at all, the path does not exist.
  std::string out = path.front() == '/' ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) continue;
    std::string next = out.empty() || out.back() == '/' ? out + part : out + "/" + part;
    if (part != "." && part != ".." && !Exists(next)) {
      std::string found;
      if (!FindCaseless(out.empty() ? fs::path(".") : fs::path(out), part, found)) return path;
      next = out.empty() || out.back() == '/' ? out + found : out + "/" + found;
    }
    out = next;
  }
  if (!path.empty() && path.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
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
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    dir = ec ? fs::current_path(ec).string() : exe.parent_path().string();
  }
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace platform
