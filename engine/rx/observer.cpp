// Logging of stream errors that no subscriber handles.
#include "engine/rx/observer.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine::rx::detail {

void LogUnhandled(std::exception_ptr error) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (...) {
    LogCurrentException();
  }
}

void LogCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e.what());
  } catch (...) {
    Log::Exception("unknown exception");
  }
}

}  // namespace engine::rx::detail
