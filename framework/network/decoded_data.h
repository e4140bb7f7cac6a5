// Decoded response content that is asked for by type: IDecodedData, AnonymousDecodedData and the
// DecodedData helper.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/errors.h"
#include "framework/network/network_json.h"

namespace KQ::Network {

/// The type a Get asks for, with the way to read it from JSON when it has a JSON reader.
class DecodeTarget {
 public:
  using JsonReader = std::any (*)(std::string_view json);

  template <class T>
  static DecodeTarget Of() {
    if constexpr (JsonReadable<T>)
      return DecodeTarget(typeid(T), [](std::string_view json) -> std::any { return FromJsonText<T>(json); });
    else
      return DecodeTarget(typeid(T), nullptr);
  }

  std::type_index Type() const { return type_; }
  /// A std::shared_ptr<T> read from `json`; throws engine::InvalidCastError when T has no JSON
  /// reader, and the reader's error for JSON it rejects.
  std::any FromJson(std::string_view json) const {
    if (reader_ == nullptr) throw engine::InvalidCastError(std::string("no JSON reader for ") + type_.name());
    return reader_(json);
  }

 private:
  DecodeTarget(std::type_index type, JsonReader reader) : type_(type), reader_(reader) {}
  std::type_index type_;
  JsonReader reader_;
};

/// Decoded content; the work may happen only when Get is called. Main thread only.
class IDecodedData {
 public:
  virtual ~IDecodedData() = default;

  /// The content as a T: null when there is none; engine::InvalidCastError when it is no T.
  template <class T>
  std::shared_ptr<T> Get() const {
    std::any value = GetAs(DecodeTarget::Of<T>());
    if (!value.has_value()) return nullptr;
    if (auto* typed = std::any_cast<std::shared_ptr<T>>(&value)) return *typed;
    throw engine::InvalidCastError(std::string("the decoded data is not a ") + typeid(T).name());
  }

  /// The content for `target`: empty, or a std::shared_ptr of the asked type.
  virtual std::any GetAs(const DecodeTarget& target) const = 0;
  /// Readable text for the network log.
  virtual std::string ToString() const = 0;
};

/// Decoded data over a getter function.
class AnonymousDecodedData final : public IDecodedData {
 public:
  using Getter = std::function<std::any(const DecodeTarget&)>;
  /// `getter` is required (engine::ArgumentNullError "getter"); `toString` is optional.
  AnonymousDecodedData(Getter getter, std::function<std::string()> toString);

  std::any GetAs(const DecodeTarget& target) const override { return getter_(target); }
  /// toString() when set, else "[AnonymousDecodedData]".
  std::string ToString() const override;

 private:
  Getter getter_;
  std::function<std::string()> toString_;
};

/// Helpers for IDecodedData.
class DecodedData {
 public:
  DecodedData() = delete;
  static std::shared_ptr<IDecodedData> Create(AnonymousDecodedData::Getter getter,
                                              std::function<std::string()> toString = {}) {
    return std::make_shared<AnonymousDecodedData>(std::move(getter), std::move(toString));
  }
};

}  // namespace KQ::Network
