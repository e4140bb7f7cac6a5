// HttpHeaders: ordered, duplicate-refusing header lists.
#include "framework/network/http_headers.h"

#include "engine/core/errors.h"

namespace KQ::Network {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void HttpHeaders::Add(std::string name, std::string value) {
  if (Contains(name))
    throw engine::InvalidOperationError("An item with the same key has already been added. Key: " + name);
  entries_.emplace_back(std::move(name), std::move(value));
}

const std::string* HttpHeaders::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.first == name) return &e.second;
  return nullptr;
}

const std::string* HttpHeaders::FindIgnoringCase(std::string_view name) const {
  for (const Entry& e : entries_)
    if (EqualsIgnoringCase(e.first, name)) return &e.second;
  return nullptr;
}

}  // namespace KQ::Network
