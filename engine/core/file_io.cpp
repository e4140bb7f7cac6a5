// Input files are checked before a byte is read; output files are never written in place.
#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/detail/file_replace.h"

namespace engine {
namespace {

std::string Why(const std::filesystem::path& path, const std::string& what) { return path.string() + ": " + what; }

std::string Errno() { return std::strerror(errno); }

// Closes on every exit path.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

mode_t NewFileMode() {
  // Read from the process status rather than by setting umask, which would race with other
  // threads creating files.
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    std::fclose(status);
  }
  return 0666 & ~mask;
}

}  // namespace

Result<std::string> ReadInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Error{Why(path, "cannot be read: " + Errno())};
  if (!S_ISREG(st.st_mode)) return Error{Why(path, "is " + KindOf(st.st_mode) + ", not a file that can be read")};
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
    return Error{Why(path, "is larger than " + std::to_string(maxBytes) + " bytes, the most read from one file")};
  // Non-blocking in case the name was swapped for a FIFO since the check; fstat tells.
  Fd in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) return Error{Why(path, "cannot be read: " + Errno())};
  if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return Error{Why(path, "is not a regular file")};
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(in.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{Why(path, "cannot be read: " + Errno())};
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    // It may have grown since the check.
    if (text.size() > maxBytes)
      return Error{Why(path, "is larger than " + std::to_string(maxBytes) + " bytes, the most read from one file")};
  }
  return text;
}

Result<void> WriteFileSafely(const std::filesystem::path& path, std::string_view bytes) {
  return detail::ReplaceFile(path, bytes, detail::FinalLink::Refuse);
}

namespace detail {

Result<void> ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FinalLink link) {
  if (path.filename().empty()) return Error{Why(path, "names no file")};
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return Error{Why(path, "not written: the folder " + folder.string() + " does not exist")};
  mode_t mode = NewFileMode();
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      if (link == FinalLink::Refuse) return Error{Why(path, "not written: it is a symbolic link")};
    } else if (!S_ISREG(st.st_mode)) {
      return Error{Why(path, "not written: it is " + KindOf(st.st_mode))};
    } else {
      mode = st.st_mode & 07777;
    }
  }
  // mkstemps opens with O_CREAT | O_EXCL: a name planted beside the file is never followed.
  std::string tmp = path.string() + ".XXXXXX.tmp";
  Fd out{::mkostemps(tmp.data(), 4, O_CLOEXEC)};
  if (out.fd < 0) return Error{Why(path, "not written: no temporary file could be made: " + Errno())};
  const auto fail = [&](const std::string& what) -> Result<void> {
    const std::string reason = Errno();
    ::unlink(tmp.c_str());
    return Error{Why(path, "not written: " + what + ": " + reason)};
  };
  if (::fchmod(out.fd, mode) != 0) return fail("cannot set its permissions");
  if (!WriteAll(out.fd, bytes)) return fail("cannot write");
  if (::fsync(out.fd) != 0) return fail("cannot flush");
  if (::close(out.fd) != 0) {
    out.fd = -1;
    return fail("cannot close");
  }
  out.fd = -1;
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename the temporary over it");
  // The rename is durable once the folder is flushed.
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
  return {};
}

}  // namespace detail

}  // namespace engine
