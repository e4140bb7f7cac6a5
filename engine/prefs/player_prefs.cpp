// PlayerPrefs: an in-memory map in front of an SQLite file, written one transaction per flush.
#include "engine/prefs/player_prefs.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/prefs/detail/sqlite_db.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Runs before any statement is prepared, so the table exists and damage shows up here, at open.
detail::SqliteDb& Configured(detail::SqliteDb& db) {
  db.Exec("PRAGMA busy_timeout = 1000");
  // WAL: a commit appends to the log and syncs once; a kill mid-commit leaves a tail without a commit
  // frame, which the next open ignores. Should the file system refuse WAL, SQLite keeps its rollback
  // journal, which is just as safe with synchronous = FULL, only slower.
  db.Exec("PRAGMA journal_mode = WAL");
  db.Exec("PRAGMA synchronous = FULL");
  // A damaged page would otherwise only surface at some later read or flush, far from any recovery.
  if (const std::string check = db.QueryText("PRAGMA quick_check"); check != "ok") {
    throw detail::SqliteError(SQLITE_CORRUPT, "quick_check: " + check);
  }
  db.Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
  return db;
}

// Moves the file and its WAL, shared-memory and journal companions, so no stale log is replayed into the
// new file; the broken copy stays openable as a database of its own for anyone who wants to look.
bool MoveAside(const fs::path& file, const fs::path& aside) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path from = file.string() + suffix;
    const fs::path to = aside.string() + suffix;
    std::error_code ec;
    fs::remove(to, ec);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, to, ec);
    if (ec) {
      Log::Error("PlayerPrefs: cannot move " + from.string() + " aside (" + ec.message() +
                 "); preferences are kept in memory and will not be saved");
      return false;
    }
  }
  return true;
}

void LogInMemory(const fs::path& file, std::string_view why) {
  Log::Error("PlayerPrefs: cannot use " + file.string() + " (" + std::string(why) +
             "); preferences are kept in memory and will not be saved");
}

}  // namespace

struct PlayerPrefs::Store {
  explicit Store(const fs::path& file)
      : db(file),
        upsert(Configured(db).Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)")),
        erase(db.Prepare("DELETE FROM prefs WHERE key = ?1")) {}

  // Declared before the statements so it is closed after they are finalised.
  detail::SqliteDb db;
  detail::SqliteStatement upsert;
  detail::SqliteStatement erase;
};

PlayerPrefs& PlayerPrefs::Instance() {
  // Statics die in reverse order of construction and our exit-time flush may log, so the log's state
  // must be built first.
  [[maybe_unused]] static const bool logReady = (Log::RemoveSink(0), true);
  static PlayerPrefs instance;
  // Closing flushes what is dirty and forgets the values, as a fresh process starts.
  [[maybe_unused]] static const bool resetRegistered =
      (EngineReset::Register("engine.prefs", [] { PlayerPrefs::Instance().Close(); }), true);
  return instance;
}

PlayerPrefs::PlayerPrefs() = default;

PlayerPrefs::~PlayerPrefs() { Close(); }

bool PlayerPrefs::Open(const fs::path& folder) {
  Close();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    LogInMemory(folder, "cannot create the folder: " + ec.message());
    return false;
  }
  const fs::path file = folder / kFileName;
  try {
    Load(file);
    return true;
  } catch (const detail::SqliteError& e) {
    if (!e.IsCorrupt()) {
      LogInMemory(file, e.what());
      return false;
    }
    const fs::path aside = file.string() + ".corrupt";
    Log::Error("PlayerPrefs: " + file.string() + " is damaged (" + e.what() + "); moving it to " + aside.string() +
               " and starting a new store");
    if (!MoveAside(file, aside)) return false;
  }
  try {
    Load(file);
    return true;
  } catch (const detail::SqliteError& e) {
    LogInMemory(file, e.what());
    return false;
  }
}

void PlayerPrefs::Load(const fs::path& file) {
  auto store = std::make_unique<Store>(file);
  std::map<std::string, std::string, std::less<>> values;
  auto select = store->db.Prepare("SELECT key, value FROM prefs");
  while (select.Step()) values.emplace(select.Column(0), select.Column(1));
  store_ = std::move(store);
  values_ = std::move(values);
  file_ = file;
}

void PlayerPrefs::Close() {
  Flush();
  store_.reset();
  file_.clear();
  values_.clear();
  dirty_.clear();
  clearOnFlush_ = false;
}

bool PlayerPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string PlayerPrefs::GetString(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(key, value);
  } else if (it->second == value) {
    return;  // a clean key matches the file, so there is nothing to write
  } else {
    it->second.assign(value);
  }
  MarkDirty(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;  // absent here means absent from the file after the next flush
  values_.erase(it);
  MarkDirty(key);
}

void PlayerPrefs::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearOnFlush_ = true;
}

bool PlayerPrefs::Flush() {
  if (!store_) return false;
  if (dirty_.empty() && !clearOnFlush_) return true;
  try {
    // One transaction per flush: after a crash the file holds all of this flush or none of it.
    store_->db.Exec("BEGIN IMMEDIATE");
    if (clearOnFlush_) store_->db.Exec("DELETE FROM prefs");
    for (const std::string& key : dirty_) {
      const auto it = values_.find(key);
      if (it != values_.end()) {
        store_->upsert.Bind(1, key).Bind(2, it->second).Run();
      } else {
        store_->erase.Bind(1, key).Run();
      }
    }
    store_->db.Exec("COMMIT");  // returns after the WAL is synced (synchronous = FULL)
  } catch (const detail::SqliteError& e) {
    store_->db.RollbackQuietly();
    Log::Error("PlayerPrefs: cannot save to " + file_.string() + " (" + e.what() + "); will retry at the next flush");
    return false;
  }
  dirty_.clear();
  clearOnFlush_ = false;
  return true;
}

void PlayerPrefs::MarkDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

}  // namespace engine
