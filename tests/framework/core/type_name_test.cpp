// FullTypeName: a declared name wins; otherwise the compiler's name with "::" as ".".
#include "framework/core/type_name.h"

#include <gtest/gtest.h>

#include <map>

namespace KQTest {
struct Declared {
  static constexpr std::string_view FullTypeName = "Vorn.Renamed";
};
namespace Inner {
struct Plain {};
template <class T>
struct Box {};
}  // namespace Inner
}  // namespace KQTest

namespace {

TEST(TypeNameTest, DeclaredNameElseDottedCompilerName) {
  EXPECT_EQ(KQ::FullTypeName<KQTest::Declared>(), "Vorn.Renamed");
  EXPECT_EQ(KQ::FullTypeName<KQTest::Inner::Plain>(), "KQTest.Inner.Plain");
  EXPECT_EQ(KQ::FullTypeName<KQTest::Inner::Box<KQTest::Inner::Plain>>(), "KQTest.Inner.Box<KQTest.Inner.Plain>");
}

TEST(TypeNameTest, PrettyTextOfBothCompilers) {
  const std::map<std::string, std::string> cases = {
      {"constexpr std::string_view KQ::detail::PrettyName() [with T = Vorn::SoundManager; "
       "std::string_view = std::basic_string_view<char>]",
       "Vorn.SoundManager"},
      {"std::string_view KQ::detail::PrettyName() [T = Vorn::SoundManager]", "Vorn.SoundManager"},
      {"... [with T = A::B<std::map<int, C::D>, 3>; x = y]", "A.B<std.map<int, C.D>, 3>"},
  };
  for (const auto& [pretty, name] : cases) EXPECT_EQ(KQ::detail::TypeNameFromPretty(pretty), name) << pretty;
}

}  // namespace
