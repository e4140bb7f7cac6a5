// The preferences store: string keys to string values, kept durable in an SQLite file in the data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

/// A string key/value store backed by `<folder>/prefs.sqlite3`. Main thread only.
/// Sets are seen by gets at once; they reach the disk at Flush, Close or destruction.
class PreferenceStore {
 public:
  /// Name of the database file inside the data folder.
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  /// The process-wide store; the runtime opens it on the data folder. It flushes at process exit.
  static PreferenceStore& Instance();

  /// How flushes meet the disk. Durable waits for it; Scratch hands the writes to the system and
  /// goes on, for a data folder thrown away after the run (tests, the stage checker), where the
  /// waits are most of a short run's time and a crash of the machine loses nothing of worth.
  enum class Durability { Durable, Scratch };

  /// An empty store that lives in memory until Open.
  PreferenceStore();
  /// Flushes and closes.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// Closes what was open, creates folder if missing and loads `folder/prefs.sqlite3`. From a damaged
  /// file every value that can still be read is copied into a new store, which then replaces it; the
  /// damaged file is kept as `prefs.sqlite3.corrupt` and one error line says what was saved and lost.
  /// A file cut to 0 bytes is logged as the loss it is. A read-only file is read (nothing is made
  /// beside it) and the store lives in memory; companions an earlier run left read-only are made
  /// writable again. When no file can be used one error line says why and the store lives in
  /// memory. Returns true when the store is backed by a file.
  bool Open(const std::filesystem::path& folder, Durability durability = Durability::Durable);
  /// Flushes, releases the file and empties the store (which then lives in memory).
  void Close();
  /// True while the store is backed by a file.
  bool IsPersistent() const { return store_ != nullptr; }

  bool HasKey(std::string_view key) const;
  /// The value under key, or "" when there is none.
  std::string GetString(std::string_view key) const;
  /// Keys and values are any UTF-8 strings (any bytes, in fact), empty ones included.
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes every change made so far and returns once the disk has it (a crash after this keeps it;
  /// a Scratch store: once the system has it, so only a crash of the process keeps it).
  /// On failure logs an error (once while the same failure repeats) and keeps the changes for the
  /// next flush. An error when it failed or the store is in memory.
  Result<void> Flush();
  /// As Flush, but a failure is only returned, never logged (for callers that report it in their
  /// own words: one failure, one line).
  Result<void> FlushQuietly();

 private:
  struct Store;

  // One flush; logs its failure when asked to.
  Result<void> Write(bool logFailure);

  // Replaces store and contents with those of file; throws detail::SqliteError and then changes nothing.
  void Load(const std::filesystem::path& file);
  // Makes a complete store holding values at `at`, with no companion files left. Throws
  // detail::SqliteError.
  static void Build(const std::filesystem::path& at, const std::map<std::string, std::string, std::less<>>& values,
                    Durability durability);
  // A new empty store at file, built beside it and renamed into place, so no half-made file is ever
  // seen under that name (an empty file there then always means a loss). Throws detail::SqliteError.
  static void Create(const std::filesystem::path& file, Durability durability);
  // Salvages a damaged file into a new store that takes its place; false when the store is left in memory.
  bool Recover(const std::filesystem::path& file, const std::string& damage);
  // Reads the values of a file without writing anything beside it.
  void LoadReadOnly(const std::filesystem::path& file);
  void MarkDirty(std::string_view key);

  std::unique_ptr<Store> store_;
  std::filesystem::path file_;
  Durability durability_ = Durability::Durable;
  // Everything is kept in memory: reads never touch the disk, and a failed flush loses nothing.
  std::map<std::string, std::string, std::less<>> values_;
  // Keys changed since the last flush, whether set or deleted; values_ tells which.
  std::set<std::string, std::less<>> dirty_;
  bool clearOnFlush_ = false;
  // The last failed flush's message, so a failure repeating at every flush is logged once.
  std::string lastFailure_;
};

}  // namespace engine
