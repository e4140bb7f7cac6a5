// Log texts: exception names, numbers and the composite format.
#include "framework/debug/log_text.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace KQ {

std::string ExceptionText(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return std::string(status == 0 && name ? name.get() : mangled) + ": " + error.what();
}

std::string NumberText(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    const size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    const std::string_view inside = format.substr(i + 1, close - i - 1);
    const size_t digits = inside.find_first_not_of("0123456789");
    const std::string_view number = inside.substr(0, digits);
    size_t index = 0;
    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
    const bool extrasOk = digits == std::string_view::npos || inside[digits] == ',' || inside[digits] == ':';
    if (number.empty() || ec != std::errc() || p != number.data() + number.size() || !extrasOk ||
        index >= args.size()) {
      out.append(format.substr(i, close - i + 1));
    } else {
      out += args[index];
    }
    i = close;
  }
  return out;
}

}  // namespace KQ
