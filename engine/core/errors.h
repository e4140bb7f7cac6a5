// Error types thrown where an operation is documented to fail in a particular way.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Base of the engine's error types; what() carries the whole message.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// An argument has a value the operation does not accept. ParamName() names it ("" when unknown).
class ArgumentError : public EngineError {
 public:
  ArgumentError(const std::string& message, std::string paramName = {})
      : EngineError(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
        paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

/// A required argument was null or empty.
class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(std::string paramName) : ArgumentError("Value cannot be null.", std::move(paramName)) {}
};

/// An index or count lies outside the valid range.
class IndexOutOfRangeError : public ArgumentError {
 public:
  IndexOutOfRangeError(const std::string& message, std::string paramName = {})
      : ArgumentError(message, std::move(paramName)) {}
};

/// A value could not be converted to the requested type.
class InvalidCastError : public EngineError {
 public:
  using EngineError::EngineError;
};

/// The operation is not supported by this object or in this configuration.
class NotSupportedError : public EngineError {
 public:
  using EngineError::EngineError;
};

/// The object is not in a state that allows the operation.
class InvalidOperationError : public EngineError {
 public:
  using EngineError::EngineError;
};

}  // namespace engine
