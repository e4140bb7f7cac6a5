// BaseDisposable: the order of the release steps and the once-only rule.
#include "framework/save/base_disposable.h"

void BaseDisposable::Dispose() {
  Dispose(false);
  finalizerOff_ = true;
}

void BaseDisposable::Dispose(bool isDestruct) {
  if (disposed_) return;
  disposed_ = true;
  DisposeUnmanaged();
  if (!isDestruct) DisposeManaged();
}

void BaseDisposable::Finalize() {
  if (finalizerOff_) return;
  Dispose(true);
}
