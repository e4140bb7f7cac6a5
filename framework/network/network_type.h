// The server client's configuration enumerations: environments, URL schemes and platforms.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "framework/core/enum_names.h"

namespace KQ::Network {

/// A server environment; selects the entry of the configuration's setting list.
enum class NetworkType : int32_t { VM = 0, Dev = 1, Test = 2, QualityAssurance = 3, Staging = 4, Production = 5 };

/// The scheme of the server URL; its member name (capital first letter) is written into the URL.
enum class ProtocolType : int32_t { Http = 0, Https = 1 };

/// The platform number sent with every request.
enum class PlatformType : int32_t { Others = -1, Unknown = 0, IOS = 1, Android = 2, Kindle = 3 };

}  // namespace KQ::Network

namespace KQ {

template <>
struct EnumNames<Network::NetworkType> {
  using E = Network::NetworkType;
  static constexpr auto kNames = engine::MakeEnumText<E>({
      {E::VM, "VM"},           {E::Dev, "Dev"},
      {E::Test, "Test"},       {E::QualityAssurance, "QualityAssurance"},
      {E::Staging, "Staging"}, {E::Production, "Production"}});
};

template <>
struct EnumNames<Network::ProtocolType> {
  using E = Network::ProtocolType;
  static constexpr auto kNames = engine::MakeEnumText<E>({{E::Http, "Http"}, {E::Https, "Https"}});
};

template <>
struct EnumNames<Network::PlatformType> {
  using E = Network::PlatformType;
  static constexpr auto kNames = engine::MakeEnumText<E>({
      {E::Others, "Others"}, {E::Unknown, "Unknown"}, {E::IOS, "IOS"}, {E::Android, "Android"}, {E::Kindle, "Kindle"}});
};

}  // namespace KQ
