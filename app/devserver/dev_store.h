// The development game server's accounts and sessions, kept in SQLite with bound parameters only.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace devserver {

/// One session: its id and the shared key handed out with it (a secret: never log it).
struct Session {
  std::string sessionId;
  std::string sharedKey;
  std::string uuid;
  std::string userId;
};

/// One account as the client sees it once: the password is stored only as a salted hash.
struct Account {
  std::string userId;
  std::string password;
};

/// Thread-safe: the server's handler threads share one store; each call takes the lock.
class DevStore {
 public:
  /// Opens or creates the database; throws std::runtime_error saying why it cannot.
  explicit DevStore(const std::filesystem::path& file);
  ~DevStore();
  DevStore(const DevStore&) = delete;
  DevStore& operator=(const DevStore&) = delete;

  /// A new session with a fresh id and shared key.
  Session OpenSession(const std::string& uuid);
  std::optional<Session> FindSession(const std::string& sessionId);
  void BindUser(const std::string& sessionId, const std::string& userId);
  void DropSession(const std::string& sessionId);

  /// The account of a device: made on the first entry; a repeated entry keeps the user id and
  /// hands out a new password (the earlier answer may never have arrived).
  Account Enter(const std::string& uuid);
  /// True when the user exists and the password matches its stored hash.
  bool CheckLogin(const std::string& userId, const std::string& password);

 private:
  void Exec(const char* sql);
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

/// `bytes` random bytes as lowercase hex, from a cryptographically secure source.
std::string RandomHex(size_t bytes);

}  // namespace devserver
