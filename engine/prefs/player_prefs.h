// The preferences store: string keys to string values, kept durable in an SQLite file in the data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

/// A string key/value store backed by `<folder>/prefs.sqlite3`. Main thread only.
/// Sets are seen by gets at once; they reach the disk at Flush, Close or destruction.
class PlayerPrefs {
 public:
  /// Name of the database file inside the data folder.
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  /// The process-wide store; the runtime opens it on the data folder. It flushes at process exit.
  static PlayerPrefs& Instance();

  /// An empty store that lives in memory until Open.
  PlayerPrefs();
  /// Flushes and closes.
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  /// Closes what was open, creates folder if missing and loads `folder/prefs.sqlite3`. A corrupt file is
  /// moved aside to `prefs.sqlite3.corrupt` and a new one started; when no file can be used the error is
  /// logged and the store lives in memory. Returns true when the store is backed by a file.
  bool Open(const std::filesystem::path& folder);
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

  /// Writes every change made so far and returns once the disk has it (a crash after this keeps it).
  /// On failure logs an error and keeps the changes for the next flush. False when failed or in memory.
  bool Flush();

 private:
  struct Store;

  // Replaces store and contents with those of file; throws detail::SqliteError and then changes nothing.
  void Load(const std::filesystem::path& file);
  void MarkDirty(std::string_view key);

  std::unique_ptr<Store> store_;
  std::filesystem::path file_;
  // Everything is kept in memory: reads never touch the disk, and a failed flush loses nothing.
  std::map<std::string, std::string, std::less<>> values_;
  // Keys changed since the last flush, whether set or deleted; values_ tells which.
  std::set<std::string, std::less<>> dirty_;
  bool clearOnFlush_ = false;
};

}  // namespace engine
