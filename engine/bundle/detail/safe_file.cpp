// POSIX calls behind the atomic write and the capped read.
#include "engine/bundle/detail/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine::detail {
namespace {

// Replaces a file by filling a temporary beside it and renaming that over the target, and reads a
// file whole after checking its type and size on the open descriptor. A write goes through mode,
// data, fsync, close and rename in that order, and a failure at one of these steps removes the
// temporary and leaves the target as it was. Errors take their text from errno, which the next
// system call may overwrite.
std::string Why() { return std::strerror(errno); }

// write may accept fewer bytes than offered, so the loop goes on from done until all are taken; a
// call interrupted by a signal is repeated. An empty view succeeds without writing.
Result<void> WriteAll(int fd, ByteView bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{Why()};
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

bool IsTemporaryName(const std::string& name) { return name.find(".tmp-") != std::string::npos; }

Result<void> ReplaceFileContents(const std::filesystem::path& path, ByteView bytes) {
  struct stat st;
  // lstat looks at the link itself, where stat would follow it. When it fails, as for a path that
  // does not exist yet, the write goes ahead.
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return Error{path.string() + " is a symbolic link; not written"};
  std::string temp = path.string() + ".tmp-XXXXXX";
  // mkstemp opens with O_CREAT | O_EXCL: a name planted by someone else, symlink or not, is never
  // opened, only skipped for another.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Error{"cannot create a temporary beside " + path.string() + ": " + Why()};
  // The message, Why() included, is built before the lambda's body runs, so close and unlink
  // cannot change the errno it reports.
  auto fail = [&](const std::string& what) -> Result<void> {
    ::close(fd);
    ::unlink(temp.c_str());
    return Error{what};
  };
  // mkstemp creates the file for its owner alone; this lets others read it.
  if (::fchmod(fd, 0644) != 0) return fail("cannot set the mode of " + temp + ": " + Why());
  if (auto w = WriteAll(fd, bytes); !w) return fail("cannot write " + temp + ": " + w.ErrorText());
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // contents.
  if (::fsync(fd) != 0) return fail("cannot flush " + temp + ": " + Why());
  // Not sent through fail, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return Error{"cannot close " + temp + ": " + Why()};
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string why = Why();
    ::unlink(temp.c_str());
    return Error{"cannot rename " + temp + " to " + path.string() + ": " + why};
  }
  // The rename itself lasts only once the folder is on disk.
  std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

Result<Bytes> ReadRegularFileCapped(const std::filesystem::path& path, std::uint64_t maxBytes,
                                    std::int64_t touchStamp) {
  // O_NONBLOCK keeps the open from waiting on a pipe with no writer; the type check below then
  // refuses it.
  int fd = ::open(path.c_str(), (touchStamp ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Error{"cannot open " + path.string() + ": " + Why()};
  struct stat st;
  // Asking the descriptor rather than the path ties the checks to the very file that is read, even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Error{path.string() + " is not a regular file"};
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return Error{path.string() + " is larger than " + std::to_string(maxBytes) + " bytes"};
  }
  Bytes out(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    // A file that shrank after fstat ends here with got too small and is reported below; bytes
    // added after fstat are not read.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != out.size()) {
    ::close(fd);
    return Error{"cannot read " + path.string()};
  }
  if (touchStamp) {
    timespec times[2];
    // A stamp of 1500000000 becomes 1 s and 500000000 ns, set as both access and modification
    // time.
    times[0].tv_sec = times[1].tv_sec = touchStamp / 1000000000;
    times[0].tv_nsec = times[1].tv_nsec = touchStamp % 1000000000;
    ::futimens(fd, times);
  }
  ::close(fd);
  return out;
}

}  // namespace engine::detail
