// TempFolder over mkdtemp, inside one run folder per process under a parent of this user's.
#include "game/check/temp_folder.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace Vorn {
namespace {

namespace fs = std::filesystem;

fs::path TempBase() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : base;
}

// "<tmp>/vorn-stage-<uid>", made private; empty when it cannot be trusted (another user's, a
// symlink, open to others), and then folders are made straight under the temporary folder.
fs::path Parent() {
  const fs::path parent = TempBase() / ("vorn-stage-" + std::to_string(::getuid()));
  ::mkdir(parent.c_str(), 0700);
  struct stat st {};
  if (::lstat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & 077) != 0)
    return {};
  return parent;
}

// Removes "run-<pid>-*" folders whose process is gone. A pid taken again by another process
// keeps its folder until that one is gone too.
void RemoveOrphans(const fs::path& parent) {
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("run-", 0) != 0) continue;
    char* stop = nullptr;
    const long pid = std::strtol(name.c_str() + 4, &stop, 10);
    if (pid <= 0 || *stop != '-' || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code removed;
    fs::remove_all(it->path(), removed);
  }
}

// This process's run folder, made (and the orphans removed) on first use, removed at exit.
struct RunFolder {
  fs::path path;
  RunFolder() {
    const fs::path parent = Parent();
    if (parent.empty()) return;
    RemoveOrphans(parent);
    std::string pattern = (parent / ("run-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~RunFolder() {
    if (path.empty()) return;
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& RunPath() {
  static RunFolder run;
  return run.path;
}

}  // namespace

TempFolder::TempFolder() {
  const fs::path& run = RunPath();
  std::string pattern = ((run.empty() ? TempBase() : run) / "vorn-stage-XXXXXX").string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace Vorn
