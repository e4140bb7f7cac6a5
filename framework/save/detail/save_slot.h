// The untyped work behind JsonSaveData<T>: one record type's slot in the preferences store.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace KQ::detail {

/// Reads the slot and hands its JSON object to `read`. False when nothing usable is stored:
/// absent or empty (silent); damaged, or `read` threw (logged "Load Error", slot deleted without
/// a flush); no usable key setting (logged "Load Error", slot kept).
bool LoadSlot(std::string_view typeName, const std::string& prefsKey,
              const std::function<void(const nlohmann::ordered_json&)>& read);

/// Stores `json` with a fresh IV and flushes. False, logged "Save Error", when it could not be
/// stored (the previous value stays) or the store could not reach the disk.
bool SaveSlot(std::string_view typeName, const std::string& prefsKey, const nlohmann::ordered_json& json);

/// Removes the slot and flushes.
void DeleteSlot(const std::string& prefsKey);

/// True when the store holds a value under the key.
bool HasSlot(const std::string& prefsKey);

/// The JSON object of a decrypted text. Throws SaveDataError (never quoting the text) when it
/// holds U+0000, is not JSON or is not an object.
nlohmann::ordered_json ParseRecordJson(std::string_view text);

}  // namespace KQ::detail
