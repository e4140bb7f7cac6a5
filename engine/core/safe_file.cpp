// WriteFileAtomically and ReadRegularFile, over the engine's one file writer and checked reader
// (file_io.h) with the contracts of their bytes callers: folders made, a final link replaced, a
// link refused for reading.
#include "engine/core/safe_file.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "engine/core/detail/file_replace.h"
#include "engine/core/file_io.h"

namespace engine {

Result<void> WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Error{"cannot make the folder " + folder.string() + ": " + ec.message()};
  return detail::ReplaceFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                             detail::FinalLink::Replace);
}

Result<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return Error{file.string() + " is a symbolic link, not a regular file"};
  Result<std::string> text = ReadInputFile(file, maxBytes);
  if (!text) return Error{text.ErrorText()};
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace engine
