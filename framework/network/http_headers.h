// The headers of one HTTP message: names to values in insertion order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KQ::Network {

/// An insertion-ordered map of header names to values. Names compare exactly in Add and Find;
/// FindIgnoringCase is for response headers, whose names are matched without regard to case.
/// Not thread-safe.
class HttpHeaders {
 public:
  using Entry = std::pair<std::string, std::string>;

  /// Appends name = value; a name already present fails with engine::InvalidOperationError.
  void Add(std::string name, std::string value);
  /// Appends without the duplicate check (for what a transport received, which may repeat a name).
  void AddReceived(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  /// The value under exactly `name`, or null.
  const std::string* Find(std::string_view name) const;
  /// The value of the first header whose name equals `name` ignoring ASCII case, or null.
  const std::string* FindIgnoringCase(std::string_view name) const;

  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace KQ::Network
