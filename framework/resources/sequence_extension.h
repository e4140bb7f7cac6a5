// The first element with the smallest or largest selected value.
#pragma once

#include <iterator>
#include <ranges>
#include <type_traits>

namespace KQ::AssetBundle {

/// Static helpers over any range and a selector; one pass each. Pure.
class SequenceExtension {
 public:
  SequenceExtension() = delete;

  /// The first element whose selected value is the smallest; a default element for an empty
  /// range.
  template <std::ranges::input_range R, class F>
  static std::ranges::range_value_t<R> FindMin(R&& self, F selector) {
    return FindFirstBest(self, selector, [](const auto& a, const auto& b) { return a < b; });
  }
  /// The first element whose selected value is the largest; a default element for an empty range.
  template <std::ranges::input_range R, class F>
  static std::ranges::range_value_t<R> FindMax(R&& self, F selector) {
    return FindFirstBest(self, selector, [](const auto& a, const auto& b) { return b < a; });
  }

 private:
  // Only a strictly better value replaces the best, so ties keep the first.
  template <class R, class F, class Better>
  static std::ranges::range_value_t<R> FindFirstBest(R& self, F& selector, Better better) {
    auto it = std::ranges::begin(self);
    const auto end = std::ranges::end(self);
    if (it == end) return {};
    std::ranges::range_value_t<R> best = *it;
    auto bestValue = selector(best);
    for (++it; it != end; ++it) {
      auto value = selector(*it);
      if (better(value, bestValue)) {
        best = *it;
        bestValue = std::move(value);
      }
    }
    return best;
  }
};

}  // namespace KQ::AssetBundle
