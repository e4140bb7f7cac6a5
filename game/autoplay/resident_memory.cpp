// ResidentMemoryKb: one line of /proc/self/status.
#include "game/autoplay/resident_memory.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace Vorn {

int64_t ParseResidentMemoryKb(std::string_view text) {
  constexpr std::string_view kKey = "VmRSS:";
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    int64_t kb = -1;
    auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
    if (ec != std::errc() || ptr == line.data()) return -1;
    return kb;
  }
  return -1;
}

int64_t ResidentMemoryKb() {
  std::ifstream in("/proc/self/status");
  if (!in) return -1;
  std::stringstream text;
  text << in.rdbuf();
  return ParseResidentMemoryKb(text.str());
}

}  // namespace Vorn
