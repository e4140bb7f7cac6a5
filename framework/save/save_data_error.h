// The two ways the save store can fail to read or write a record, kept apart because they are
// handled apart: a damaged value is removed, a bad key setting leaves the value alone.
#pragma once

#include <stdexcept>

namespace KQ {

/// A stored value that is not a record of this store (not Base64, too short, partial cipher
/// blocks, not the record's JSON). Messages never quote the decrypted text.
class SaveDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The configuration cannot key the store (KQ.Basic.Config missing, EncryptHashKey unusable).
/// Says nothing about the stored value; messages never carry the key.
class SaveKeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace KQ
