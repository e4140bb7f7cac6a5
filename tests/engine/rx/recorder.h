// Test helper: subscribes to a stream and keeps everything it delivers.
#pragma once

#include <exception>
#include <vector>

#include "engine/rx/observable.h"

namespace rx_test {

template <class T>
struct Recorder {
  std::vector<T> values;
  bool completed = false;
  std::exception_ptr error;
  engine::rx::Disposable subscription;

  explicit Recorder(const engine::rx::Observable<T>& source) {
    subscription = source.Subscribe([this](const T& v) { values.push_back(v); },
                                    [this](std::exception_ptr e) { error = e; }, [this] { completed = true; });
  }
  ~Recorder() { subscription.Dispose(); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  /// True when the stream ended with an error of type E.
  template <class E>
  bool FailedWith() const {
    if (!error) return false;
    try {
      std::rethrow_exception(error);
    } catch (const E&) {
      return true;
    } catch (...) {
      return false;
    }
  }
};

}  // namespace rx_test
