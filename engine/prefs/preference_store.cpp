// PreferenceStore: an in-memory map in front of an SQLite file, written one transaction per flush.
#include "engine/prefs/preference_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/prefs/detail/sqlite_db.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Runs before any statement is prepared, so the table exists and damage shows up here, at open.
detail::SqliteDb& Configured(detail::SqliteDb& db, PreferenceStore::Durability durability) {
  db.Exec("PRAGMA busy_timeout = 1000");
  // Set first, so not even the new file's first pages wait for the disk.
  const bool durable = durability == PreferenceStore::Durability::Durable;
  db.Exec(durable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
  // WAL: a commit appends to the log and syncs once; a kill mid-commit leaves a tail without a commit
  // frame, which the next open ignores. Should the file system refuse WAL, SQLite keeps its rollback
  // journal, which is just as safe with synchronous = FULL, only slower.
  db.Exec("PRAGMA journal_mode = WAL");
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
      Log::Error("PreferenceStore: cannot move " + from.string() + " aside (" + ec.message() +
                 "); preferences are kept in memory and will not be saved");
      return false;
    }
  }
  return true;
}

void LogInMemory(const fs::path& file, std::string_view why) {
  Log::Error("PreferenceStore: cannot use " + file.string() + " (" + std::string(why) +
             "); preferences are kept in memory and will not be saved");
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Writable(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

// The first of the store's files that exists and cannot be written, or "" when none. SQLite makes
// its companions with the main file's permissions, so a store opened while read-only leaves
// read-only companions behind that would block every later save.
fs::path FirstReadOnly(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(file, ec) && !Writable(file)) return file;
  for (const char* suffix : kCompanions) {
    const fs::path companion = file.string() + suffix;
    if (fs::exists(companion, ec) && !Writable(companion)) return companion;
  }
  return {};
}

// Gives companions left read-only back their write permission when the main file has it again;
// they are SQLite's working files, ours to fix. Returns the file still in the way, or "".
fs::path RepairCompanions(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : kCompanions) {
    const fs::path companion = file.string() + suffix;
    if (!fs::exists(companion, ec) || Writable(companion)) continue;
    fs::permissions(companion, fs::perms::owner_write, fs::perm_options::add, ec);
    if (ec || !Writable(companion)) return companion;
    Log::Info("PreferenceStore: " + companion.string() + " was left read-only by an earlier run; made it writable again");
  }
  return {};
}

void RemoveWithCompanions(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  for (const char* suffix : kCompanions) fs::remove(file.string() + suffix, ec);
}

// What could be read out of a damaged store.
struct Salvage {
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> lostKeys;  // keys whose value could not be read
  bool unreadableKeys = false;        // some keys themselves could not be read
  long long counted = -1;             // rows the table says it has, when it can say
};

// Reads what can be read, key by key in key order from both ends, so damage in one part of the
// table costs only the rows stored there.
Salvage SalvageFrom(const fs::path& file) {
  Salvage out;
  try {
    detail::SqliteDb db(file, detail::SqliteDb::Mode::Existing);
    try {
      out.counted = std::stoll(db.QueryText("SELECT count(*) FROM prefs"));
    } catch (const std::exception&) {
    }
    std::vector<std::string> keys;
    std::set<std::string, std::less<>> seen;
    auto walk = [&](const char* firstSql, const char* nextSql) {
      try {
        auto first = db.Prepare(firstSql);
        auto next = db.Prepare(nextSql);
        std::string key;
        if (!first.Step()) return true;
        key = std::string(first.Column(0));
        while (seen.insert(key).second) {
          keys.push_back(key);
          next.Bind(1, key);
          const bool more = next.Step();
          if (more) key = std::string(next.Column(0));
          next.Reset();
          if (!more) break;
        }
        return true;
      } catch (const detail::SqliteError&) {
        return false;
      }
    };
    const bool forward =
        walk("SELECT key FROM prefs ORDER BY key LIMIT 1", "SELECT key FROM prefs WHERE key > ?1 ORDER BY key LIMIT 1");
    if (!forward) {
      out.unreadableKeys = true;
      walk("SELECT key FROM prefs ORDER BY key DESC LIMIT 1",
           "SELECT key FROM prefs WHERE key < ?1 ORDER BY key DESC LIMIT 1");
    }
    auto value = db.Prepare("SELECT value FROM prefs WHERE key = ?1");
    for (const std::string& key : keys) {
      try {
        value.Bind(1, key);
        if (value.Step()) out.values.emplace(key, std::string(value.Column(0)));
        value.Reset();
      } catch (const detail::SqliteError&) {
        value.Reset();
        out.lostKeys.push_back(key);
      }
    }
  } catch (const detail::SqliteError&) {
    // Not even the table can be found: nothing to save.
    out.unreadableKeys = true;
  }
  return out;
}

// "2 values were copied into a new store and 1 that could not be read was lost (keys k)".
std::string DescribeLoss(const Salvage& salvage) {
  const size_t saved = salvage.values.size();
  std::string text = saved == 1 ? "1 value was" : std::to_string(saved) + " values were";
  text += " copied into a new store and ";
  long long lost = -1;
  if (salvage.counted >= 0 && salvage.counted > static_cast<long long>(saved))
    lost = salvage.counted - static_cast<long long>(saved);
  else if (!salvage.lostKeys.empty())
    lost = static_cast<long long>(salvage.lostKeys.size());
  if (lost < 0 && salvage.unreadableKeys)
    text += "an unknown number that could not be read were lost";
  else if (lost <= 0)
    text += "none was lost";
  else
    text += std::to_string(lost) + (lost == 1 ? " that could not be read was lost" : " that could not be read were lost");
  if (lost > 0 && !salvage.lostKeys.empty()) {
    std::string keys;
    for (const auto& k : salvage.lostKeys) keys += (keys.empty() ? "" : ", ") + Clipped(k, 40);
    text += " (keys " + Clipped(keys) + ")";
  }
  return text;
}

}  // namespace

struct PreferenceStore::Store {
  Store(const fs::path& file, Durability durability)
      : db(file),
        upsert(Configured(db, durability).Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)")),
        erase(db.Prepare("DELETE FROM prefs WHERE key = ?1")) {}

  // Declared before the statements so it is closed after they are finalised.
  detail::SqliteDb db;
  detail::SqliteStatement upsert;
  detail::SqliteStatement erase;
};

PreferenceStore& PreferenceStore::Instance() {
  // Statics die in reverse order of construction and our exit-time flush may log, so the log's state
  // must be built first.
  [[maybe_unused]] static const bool logReady = (Log::RemoveSink(0), true);
  static PreferenceStore instance;
  // Closing flushes what is dirty and forgets the values, as a fresh process starts.
  [[maybe_unused]] static const bool resetRegistered =
      (EngineReset::Register("engine.prefs", [] { PreferenceStore::Instance().Close(); }), true);
  return instance;
}

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() { Close(); }

bool PreferenceStore::Open(const fs::path& folder, Durability durability) {
  Close();
  durability_ = durability;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    LogInMemory(folder, "cannot create the folder: " + ec.message());
    return false;
  }
  const fs::path file = folder / kFileName;
  const bool exists = fs::exists(file, ec);
  if (exists && !Writable(file)) {
    // Opened normally, SQLite would fall back to reading and leave read-only companions behind;
    // immutable reading touches nothing beside the file.
    LogInMemory(file, "the file is read-only");
    LoadReadOnly(file);
    return false;
  }
  if (const fs::path blocked = RepairCompanions(file); !blocked.empty()) {
    LogInMemory(file, blocked.string() + " is read-only");
    return false;
  }
  if (exists && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec) {
    // New stores are built aside and renamed into place whole, so an empty file here was cut
    // short by something else: whatever it held is gone. A log with frames still holds it.
    const fs::path wal = file.string() + "-wal";
    if (!(fs::exists(wal, ec) && fs::file_size(wal, ec) > 0)) {
      Log::Error("PreferenceStore: " + file.string() +
                 " is empty (0 bytes): the preferences saved in it are lost; starting a new store");
      RemoveWithCompanions(file);
    }
  }
  try {
    if (!fs::exists(file, ec)) Create(file, durability_);
    Load(file);
    return true;
  } catch (const detail::SqliteError& e) {
    if (!e.IsCorrupt()) {
      LogInMemory(file, e.what());
      return false;
    }
    return Recover(file, e.what());
  }
}

bool PreferenceStore::Recover(const fs::path& file, const std::string& damage) {
  const fs::path aside = file.string() + ".corrupt";
  const Salvage salvage = SalvageFrom(file);
  // The readable values go into a complete new store before the damaged one is moved, so a crash
  // at any step leaves either the damaged file or the new one in place, never neither.
  try {
    Build(file.string() + ".new", salvage.values, durability_);
  } catch (const detail::SqliteError& e) {
    LogInMemory(file, std::string("damaged (") + damage + ") and a new store cannot be made: " + e.what());
    values_ = salvage.values;
    return false;
  }
  Log::Error("PreferenceStore: " + file.string() + " is damaged (" + damage + "): " + DescribeLoss(salvage) +
             "; the damaged file is kept as " + aside.string());
  std::error_code ec;
  if (!MoveAside(file, aside)) {
    RemoveWithCompanions(file.string() + ".new");
    values_ = salvage.values;
    return false;
  }
  fs::rename(file.string() + ".new", file, ec);
  try {
    if (ec) throw detail::SqliteError(0, "cannot put the new store in place: " + ec.message());
    Load(file);
    return true;
  } catch (const detail::SqliteError& e) {
    LogInMemory(file, e.what());
    values_ = salvage.values;
    return false;
  }
}

void PreferenceStore::Build(const fs::path& at, const std::map<std::string, std::string, std::less<>>& values,
                            Durability durability) {
  RemoveWithCompanions(at);
  try {
    Store store(at, durability);
    store.db.Exec("BEGIN IMMEDIATE");
    for (const auto& [key, value] : values) store.upsert.Bind(1, key).Bind(2, value).Run();
    store.db.Exec("COMMIT");
    // Folds the log into the file, so the file stands on its own once renamed.
    store.db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  } catch (...) {
    RemoveWithCompanions(at);
    throw;
  }
  std::error_code ec;
  for (const char* suffix : kCompanions) fs::remove(at.string() + suffix, ec);
}

void PreferenceStore::Create(const fs::path& file, Durability durability) {
  const fs::path building = file.string() + ".new";
  Build(building, {}, durability);
  std::error_code ec;
  fs::rename(building, file, ec);
  if (ec) {
    RemoveWithCompanions(building);
    throw detail::SqliteError(0, "cannot put the new store in place: " + ec.message());
  }
}

void PreferenceStore::LoadReadOnly(const fs::path& file) {
  try {
    detail::SqliteDb db(file, detail::SqliteDb::Mode::Immutable);
    auto select = db.Prepare("SELECT key, value FROM prefs");
    while (select.Step()) values_.emplace(select.Column(0), select.Column(1));
  } catch (const detail::SqliteError&) {
    // Whatever was read stays; the store is in memory either way.
  }
}

void PreferenceStore::Load(const fs::path& file) {
  auto store = std::make_unique<Store>(file, durability_);
  std::map<std::string, std::string, std::less<>> values;
  auto select = store->db.Prepare("SELECT key, value FROM prefs");
  while (select.Step()) values.emplace(select.Column(0), select.Column(1));
  store_ = std::move(store);
  values_ = std::move(values);
  file_ = file;
}

void PreferenceStore::Close() {
  (void)Flush();  // logged there
  store_.reset();
  file_.clear();
  values_.clear();
  dirty_.clear();
  clearOnFlush_ = false;
  lastFailure_.clear();
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string PreferenceStore::GetString(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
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

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;  // absent here means absent from the file after the next flush
  values_.erase(it);
  MarkDirty(key);
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearOnFlush_ = true;
}

Result<void> PreferenceStore::Flush() { return Write(true); }

Result<void> PreferenceStore::FlushQuietly() { return Write(false); }

Result<void> PreferenceStore::Write(bool logFailure) {
  if (!store_) return Error{"the preferences are kept in memory only"};
  if (dirty_.empty() && !clearOnFlush_) return Ok();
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
    store_->db.Exec("COMMIT");  // a durable store returns after the WAL is synced (synchronous = FULL)
  } catch (const detail::SqliteError& e) {
    store_->db.RollbackQuietly();
    // Name the file that is really in the way: SQLite reports every read-only part as the database.
    const fs::path blocked = FirstReadOnly(file_);
    std::string why = blocked.empty() ? std::string(e.what()) : blocked.string() + " is read-only";
    std::string message = "cannot save to " + file_.string() + " (" + why + "); will retry at the next flush";
    // A failure that repeats flush after flush is one failure: one line until it changes.
    if (logFailure && message != lastFailure_) Log::Error("PreferenceStore: " + message);
    lastFailure_ = message;
    return Error{message};
  }
  lastFailure_.clear();
  dirty_.clear();
  clearOnFlush_ = false;
  return Ok();
}

void PreferenceStore::MarkDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

}  // namespace engine
