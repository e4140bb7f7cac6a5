// The disposal pattern of the framework's releasable resources: whichever path runs first
// releases, every later one does nothing.
#pragma once

/// Base of a resource with unmanaged (handles, files) and managed (other objects) parts.
/// C++ reaches no override from a base destructor, so a class overriding DisposeUnmanaged()
/// calls Finalize() in its own destructor: that is the finaliser. Not thread-safe.
class BaseDisposable {
 public:
  BaseDisposable() = default;
  BaseDisposable(const BaseDisposable&) = delete;
  BaseDisposable& operator=(const BaseDisposable&) = delete;
  virtual ~BaseDisposable() = default;

  /// Unless disposed: marks disposed, then DisposeUnmanaged(), then DisposeManaged(). Afterwards the
  /// finaliser is off for this object.
  virtual void Dispose();
  /// Unless disposed: marks disposed, DisposeUnmanaged(), and DisposeManaged() only when `isDestruct`
  /// is false (in a finaliser the managed parts may be gone).
  void Dispose(bool isDestruct);
  /// True once any disposal path ran.
  bool IsDisposed() const { return disposed_; }

 protected:
  /// The finaliser: unless disposed (or switched off), marks disposed and runs DisposeUnmanaged() only.
  void Finalize();
  /// Releases handles and other unmanaged parts; empty by default.
  virtual void DisposeUnmanaged() {}
  /// Releases managed parts; empty by default.
  virtual void DisposeManaged() {}

 private:
  bool disposed_ = false;
  bool finalizerOff_ = false;
};
