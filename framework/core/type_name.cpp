// Turns the compiler's pretty function text into a dotted type name.
#include "framework/core/type_name.h"

namespace KQ::detail {

std::string TypeNameFromPretty(std::string_view pretty) {
  // GCC: "... PrettyName() [with T = Vorn::X; std::string_view = ...]"; Clang: "... [T = Vorn::X]".
  const size_t at = pretty.find("T = ");
  if (at == std::string_view::npos) return std::string(pretty);
  std::string_view rest = pretty.substr(at + 4);
  size_t end = 0;
  int depth = 0;  // template arguments of T may hold their own ';' or ']'
  for (; end < rest.size(); ++end) {
    const char c = rest[end];
    if (c == '<' || c == '(' || c == '[')
      ++depth;
    else if (c == '>' || c == ')')
      --depth;
    else if ((c == ';' || c == ']') && depth == 0)
      break;
    else if (c == ']')
      --depth;
  }
  std::string out;
  const std::string_view name = rest.substr(0, end);
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

}  // namespace KQ::detail
