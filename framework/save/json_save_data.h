// Base of every saved record: one encrypted JSON string per record type in the preferences store.
#pragma once

#include <string>
#include <utility>

#include "framework/save/detail/save_slot.h"
#include "framework/save/save_data_codec.h"
#include "framework/save/save_data_error.h"
#include "framework/save/save_field.h"

namespace KQ {

/// CRTP base: `class UserSaveData : public JsonSaveData<UserSaveData>`. T declares
/// `static constexpr std::string_view FullTypeName` (its slot's name, e.g. "Vorn.UserSaveData"),
/// `static constexpr auto Fields()` (a tuple of KQ::Field, in declaration order) and a default
/// constructor giving a fresh record. The key comes from KQ::BasicConfig. Main thread only;
/// every call finishes its store work before it returns.
template <class T>
class JsonSaveData {
 public:
  /// Bytes of the IV that leads every stored value.
  static constexpr int BlockByteSize = static_cast<int>(SaveDataCodec::BlockByteSize);

  /// The preferences key of T: standard Base64 of the UTF-8 T::FullTypeName.
  static const std::string& SaveDataKey() {
    static const std::string key = SaveDataCodec::SlotKey(T::FullTypeName);
    return key;
  }

  /// True when the store holds a value under SaveDataKey().
  static bool IsExist() { return detail::HasSlot(SaveDataKey()); }

  /// The stored record, or a fresh T when none is stored or it cannot be read: then logs
  /// "Load Error: <FullTypeName>: <why>" and removes the value (unless only the key setting is at fault).
  static T Load() {
    T record;
    detail::LoadSlot(T::FullTypeName, SaveDataKey(), [&record](const nlohmann::ordered_json& json) {
      T parsed;
      FieldsFromJson(json, parsed);
      record = std::move(parsed);
    });
    return record;
  }

  /// Stores this record (new IV each time) and flushes; on a file-backed store it is durable once
  /// this returns true. On failure logs "Save Error: <FullTypeName>: <why>", keeps the previous
  /// value and returns false.
  bool Save() const { return detail::SaveSlot(T::FullTypeName, SaveDataKey(), ToJson()); }

  /// Removes the stored value and flushes; this object keeps its values.
  void Delete() const { detail::DeleteSlot(SaveDataKey()); }

  /// The record's JSON: the stored fields in declaration order (dump() gives the stored text).
  nlohmann::ordered_json ToJson() const { return FieldsToJson(static_cast<const T&>(*this)); }

 protected:
  JsonSaveData() = default;
  ~JsonSaveData() = default;
  JsonSaveData(const JsonSaveData&) = default;
  JsonSaveData& operator=(const JsonSaveData&) = default;
};

}  // namespace KQ
