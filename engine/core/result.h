// One shape for engine calls that can fail at run time (I/O, network, decoding, parsing): a value
// or an error text fit for a log line. Programmer mistakes stay exceptions (errors.h).
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

/// The failure half of a Result: what went wrong, in words a log line or a user can read.
struct Error {
  std::string message;
};

/// A value or an Error. Test with `if (r)` or `r.IsOk()`; `Value()` and `GetError()` assert the side.
/// Example: `Result<Bytes> r = ReadFile(p); if (!r) { LogError(r.ErrorText()); return; }`.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool IsOk() const { return state_.index() == 0; }
  explicit operator bool() const { return IsOk(); }

  T& Value() & {
    assert(IsOk());
    return std::get<0>(state_);
  }
  const T& Value() const& {
    assert(IsOk());
    return std::get<0>(state_);
  }
  T&& Value() && {
    assert(IsOk());
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }

  /// The value, or `fallback` when this is an error.
  T ValueOr(T fallback) const& { return IsOk() ? std::get<0>(state_) : std::move(fallback); }

  const Error& GetError() const {
    assert(!IsOk());
    return std::get<1>(state_);
  }
  /// The error's message; empty for a value.
  const std::string& ErrorText() const {
    static const std::string kNone;
    return IsOk() ? kNone : std::get<1>(state_).message;
  }

 private:
  std::variant<T, Error> state_;
};

/// Success or an Error, for calls that give nothing back. `return {};` or `return Ok();` succeeds.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  bool IsOk() const { return !failed_; }
  explicit operator bool() const { return IsOk(); }
  const Error& GetError() const {
    assert(failed_);
    return error_;
  }
  const std::string& ErrorText() const { return error_.message; }

 private:
  Error error_;
  bool failed_ = false;
};

/// The success of a `Result<void>`.
inline Result<void> Ok() { return {}; }

}  // namespace engine
