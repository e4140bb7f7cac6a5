// ContentFixture implementation.
#include "tests/support/content_fixture.h"

#include <fstream>

namespace testing_support {

void ContentFixture::Write(const std::string& relative, const std::string& text) const {
  auto p = dir_.path() / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace testing_support
