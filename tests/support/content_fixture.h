// A throwaway content folder a test fills with scene, resource and addressable files.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace testing_support {

class ContentFixture {
 public:
  /// Writes root/<relative> (folders created).
  void Write(const std::string& relative, const std::string& text) const;
  const std::filesystem::path& root() const { return dir_.path(); }

 private:
  TempDir dir_;
};

}  // namespace testing_support
