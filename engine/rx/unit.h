// The value of streams whose events carry no data (clicks, frame ticks, "done").
#pragma once

namespace engine::rx {

/// The one value of an event that carries nothing. All Units are equal.
struct Unit {
  friend constexpr bool operator==(Unit, Unit) { return true; }
  friend constexpr bool operator<(Unit, Unit) { return false; }
};

}  // namespace engine::rx
