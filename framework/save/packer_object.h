// Records that travel as MessagePack bytes (msgpack-cxx) and take updates from such bytes.
#pragma once

#include <cstdint>
#include <exception>
#include <msgpack.hpp>
#include <span>
#include <vector>

/// CRTP base: `class Profile : public PackerObject<Profile>` with its members listed by
/// MSGPACK_DEFINE (array layout) or MSGPACK_DEFINE_MAP. T needs a default constructor.
/// msgpack-cxx packs without a packer object, so there is none to share.
template <class T>
class PackerObject {
 public:
  virtual ~PackerObject() = default;

  /// This object as MessagePack bytes.
  std::vector<uint8_t> Data() const {
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, static_cast<const T&>(*this));
    const auto* begin = reinterpret_cast<const uint8_t*>(buffer.data());
    return {begin, begin + buffer.size()};
  }

  /// Unpacks `data` (exactly one packed T) into a new T and passes it to Update. False, with
  /// nothing changed, when the bytes are anything else; hostile bytes cannot make it over-allocate.
  [[nodiscard]] bool SetData(std::span<const uint8_t> data) {
    T fresh;
    try {
      // No container can declare more entries than there are bytes left to hold them.
      const msgpack::unpack_limit limit(data.size(), data.size(), data.size(), data.size(), data.size(), 64);
      std::size_t offset = 0;
      msgpack::object_handle handle =
          msgpack::unpack(reinterpret_cast<const char*>(data.data()), data.size(), offset, nullptr, nullptr, limit);
      if (offset != data.size()) return false;
      handle.get().convert(fresh);
    } catch (const std::exception&) {
      return false;
    }
    Update(fresh);
    return true;
  }

 protected:
  PackerObject() = default;
  PackerObject(const PackerObject&) = default;
  PackerObject& operator=(const PackerObject&) = default;

  /// Copies the fields of `data` into this object; empty by default.
  virtual void Update(const T& data) { (void)data; }
};
