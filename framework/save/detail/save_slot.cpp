// Load, save and delete of one slot, with the store's logging and recovery rules.
#include "framework/save/detail/save_slot.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "framework/core/basic_config.h"
#include "framework/crypto/encrypter.h"
#include "framework/save/save_data_codec.h"
#include "framework/save/save_data_error.h"

namespace KQ::detail {
namespace {

std::string KeyTextFromConfig() {
  const auto config = BasicConfig::Instance();
  if (!config) throw SaveKeyError("the configuration asset KQ.Basic.Config is missing");
  return SaveDataCodec::KeyText(config->EncryptHashKey());
}

void LogFailure(const char* what, std::string_view typeName, const char* message) {
  engine::Log::Error(std::string(what) + ": " + std::string(typeName) + ": " + message);
}

}  // namespace

nlohmann::ordered_json ParseRecordJson(std::string_view text) {
  // A raw U+0000 cannot be part of JSON text, and the parser would take it for the end.
  if (text.find('\0') != std::string_view::npos) throw SaveDataError("the decrypted text holds U+0000 inside it");
  nlohmann::ordered_json json;
  try {
    json = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::ordered_json::parse_error& e) {
    throw SaveDataError("the decrypted text is not JSON (error at byte " + std::to_string(e.byte) + ")");
  }
  if (!json.is_object()) throw SaveDataError("the decrypted JSON is not an object");
  return json;
}

bool LoadSlot(std::string_view typeName, const std::string& prefsKey,
              const std::function<void(const nlohmann::ordered_json&)>& read) {
  engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
  const std::string stored = prefs.GetString(prefsKey);
  if (stored.empty()) return false;
  try {
    const std::string keyText = KeyTextFromConfig();
    read(ParseRecordJson(SaveDataCodec::Decode(stored, keyText)));
    return true;
  } catch (const SaveKeyError& e) {
    // The build's key setting is at fault, not the record: keep it for a build that can read it.
    LogFailure("Load Error", typeName, e.what());
  } catch (const std::exception& e) {
    LogFailure("Load Error", typeName, e.what());
    prefs.DeleteKey(prefsKey);
  }
  return false;
}

bool SaveSlot(std::string_view typeName, const std::string& prefsKey, const nlohmann::ordered_json& json) {
  engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
  bool stored = false;
  try {
    const std::string keyText = KeyTextFromConfig();
    const std::vector<uint8_t> iv = Encrypter::GetIV(128);
    const std::string text = json.dump();  // throws for a string member that is not UTF-8
    prefs.SetString(prefsKey, SaveDataCodec::Encode(text, keyText, iv));
    stored = true;
  } catch (const std::exception& e) {
    LogFailure("Save Error", typeName, e.what());
  }
  // Flushed either way, as callers expect the store on disk after Save.
  // The store's reason comes back rather than being logged, so one failed save is one line.
  const engine::Result<void> flushed = prefs.FlushQuietly();
  if (stored && !flushed && prefs.IsPersistent()) {
    LogFailure("Save Error", typeName, flushed.ErrorText().c_str());
    return false;
  }
  return stored;
}

void DeleteSlot(const std::string& prefsKey) {
  engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
  prefs.DeleteKey(prefsKey);
  (void)prefs.Flush();  // a failure is logged there and retried at the next flush
}

bool HasSlot(const std::string& prefsKey) { return engine::PreferenceStore::Instance().HasKey(prefsKey); }

}  // namespace KQ::detail
