// The one failure type of the server client: a level, the kind of client-side failure and an id.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "framework/core/enum_names.h"

namespace KQ::Network {

/// How the client treats a failure; server result codes carry it as their quotient by 10000.
enum class ErrorLevel : int32_t {
  None = 0,
  Warning = 1,  ///< transient: retried
  Critical = 2,
  Others = 3,
  ClientUpdate = 4,
  Maintenance = 5,
  Ban = 6,
  Inquiry = 7,
  BreakSharedKey = 8,  ///< the session's key is void: back to the initial key
  AccountNotFound = 9,
};

/// What failed on the client's side; its number is the error id of a client error.
enum class ClientErrorType : int32_t {
  None = 0,
  Timeout = 1,
  NotFound = 2,
  Transport = 3,
  FailedEncrypt = 4,
  FailedCompress = 5,
  CreateHash = 6,
  InvalidResponseHeader = 7,
  InvalidResponseHash = 8,
  FailedDecompress = 9,
  FailedDecrypt = 10,
  FailedParse = 11,
  DisagreementResourceVersion = 12,
  Unknown = 13,
};

/// Thrown inside the client only; callers see it through a command's error callback. Copyable.
class NetworkException : public std::exception {
 public:
  /// No level, type Unknown, id -1.
  NetworkException() = default;
  /// A client error: level Warning for Timeout and Transport, else Critical; id = the type's
  /// number. Writes the type's member name as an error line into the current network log.
  explicit NetworkException(ClientErrorType errorType);
  /// A server error: level = id / 10000 (toward zero); ids in -9999 … 9999 are Critical, Unknown.
  explicit NetworkException(int32_t serverErrorId);

  /// The server's "message" or SetMessage's text; empty at first.
  const std::string& Message() const { return message_; }
  ErrorLevel GetErrorLevel() const { return errorLevel_; }
  ClientErrorType GetClientErrorType() const { return clientErrorType_; }
  int32_t ErrorId() const { return errorId_; }

  /// Applies the server-code rule to this error (the type only changes in the small range).
  void Initialize(int32_t errorId);
  void SetMessage(std::string message) { message_ = std::move(message); }

  /// "NetworkException: <type>, level <level>, id <id>[: message]" for logs.
  const char* what() const noexcept override;

 private:
  std::string message_;
  ErrorLevel errorLevel_ = ErrorLevel::None;
  ClientErrorType clientErrorType_ = ClientErrorType::Unknown;
  int32_t errorId_ = -1;
  mutable std::string what_;
};

}  // namespace KQ::Network

namespace KQ {

template <>
struct EnumNames<Network::ErrorLevel> {
  using E = Network::ErrorLevel;
  static constexpr auto kNames = engine::MakeEnumText<E>({{E::None, "None"},
                                                              {E::Warning, "Warning"},
                                                              {E::Critical, "Critical"},
                                                              {E::Others, "Others"},
                                                              {E::ClientUpdate, "ClientUpdate"},
                                                              {E::Maintenance, "Maintenance"},
                                                              {E::Ban, "Ban"},
                                                              {E::Inquiry, "Inquiry"},
                                                              {E::BreakSharedKey, "BreakSharedKey"},
                                                              {E::AccountNotFound, "AccountNotFound"}});
};

template <>
struct EnumNames<Network::ClientErrorType> {
  using E = Network::ClientErrorType;
  static constexpr auto kNames = engine::MakeEnumText<E>({
      {E::None, "None"},
      {E::Timeout, "Timeout"},
      {E::NotFound, "NotFound"},
      {E::Transport, "Transport"},
      {E::FailedEncrypt, "FailedEncrypt"},
      {E::FailedCompress, "FailedCompress"},
      {E::CreateHash, "CreateHash"},
      {E::InvalidResponseHeader, "InvalidResponseHeader"},
      {E::InvalidResponseHash, "InvalidResponseHash"},
      {E::FailedDecompress, "FailedDecompress"},
      {E::FailedDecrypt, "FailedDecrypt"},
      {E::FailedParse, "FailedParse"},
      {E::DisagreementResourceVersion, "DisagreementResourceVersion"},
      {E::Unknown, "Unknown"}});
};

}  // namespace KQ
