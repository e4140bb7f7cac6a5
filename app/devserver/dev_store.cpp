// DevStore over the SQLite C API: prepared statements, every value bound, never spliced in.
#include "app/devserver/dev_store.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

#include "engine/data/bytes.h"
#include "engine/data/hmac.h"
#include "framework/crypto/encrypter.h"

namespace devserver {
namespace {

// Whole seconds since the Unix epoch, for the created columns.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// One statement with its values bound in order, finalised on every path.
class Statement {
 public:
  // If preparing fails, SQLite leaves stmt_ null, so nothing is lost although the destructor does
  // not run after a throw here.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalise the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // SQLite numbers parameters from 1, so the counter is raised before use, and the calls must
  // follow the order of the question marks. SQLITE_TRANSIENT makes SQLite copy the text, so it
  // need not outlive the call.
  Statement& Bind(const std::string& text) {
    Check(sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int64_t value) {
    Check(sqlite3_bind_int64(stmt_, ++index_, value));
    return *this;
  }
  /// True while a row is there.
  bool Step() {
    // An INSERT, UPDATE or DELETE is done after one step and gives false, which its callers
    // ignore; a failure throws.
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }
  std::string Text(int column) const {
    // Columns count from 0, unlike parameters. The text is fetched before its length, as SQLite
    // advises, and copied because the pointer dies with the next step. NULL becomes an empty text.
    const auto* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int index_ = 0;
};

// The salt is the HMAC key and the password the message. Enter and CheckLogin must both use this,
// or stored hashes stop matching.
std::string PasswordHash(const std::string& salt, const std::string& password) {
  return engine::HmacSha256Hex(engine::AsBytes(salt), engine::AsBytes(password));
}

}  // namespace

// Adds random blocks until there are enough digits, then cuts off the surplus. Each byte is two
// digits: RandomHex(24) gives 48 characters.
std::string RandomHex(size_t bytes) {
  std::string hex;
  while (hex.size() < bytes * 2) hex += engine::ToLowerHex(KQ::Encrypter::GetIVForAES());
  return hex.substr(0, bytes * 2);
}

DevStore::DevStore(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite may hand back a handle even when opening fails. The message has to be read from it
    // before it is closed.
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open the database " + file.string() + ": " + why);
  }
  // Waits up to two seconds for a lock held by another connection before failing as busy.
  sqlite3_busy_timeout(db_, 2000);
  Exec("PRAGMA journal_mode=WAL");
  // One account per uuid. IF NOT EXISTS leaves a table from an earlier run as it is, so a changed
  // column here does not reach an existing database.
  Exec(
      "CREATE TABLE IF NOT EXISTS accounts (uuid TEXT PRIMARY KEY NOT NULL, user_id TEXT UNIQUE NOT NULL, "
      "password_salt TEXT NOT NULL, password_hash TEXT NOT NULL, created INTEGER NOT NULL)");
  // user_id defaults to empty because OpenSession does not set it; BindUser fills it at login.
  Exec(
      "CREATE TABLE IF NOT EXISTS sessions (session_id TEXT PRIMARY KEY NOT NULL, shared_key TEXT NOT NULL, "
      "uuid TEXT NOT NULL, user_id TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL)");
}

DevStore::~DevStore() { sqlite3_close(db_); }

void DevStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // Copied before the free, since SQLite owns the buffer.
    const std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("SQLite: " + why);
  }
}

// The uuid may be empty, as when user/login opens a session by itself.
Session DevStore::OpenSession(const std::string& uuid) {
  std::lock_guard lock(mutex_);
  // 48 characters: the first 32 encrypt, all of them sign, as the client expects.
  Session session{RandomHex(16), RandomHex(24), uuid, ""};
  // The temporary statement lives until the end of this full expression, so it is finalised before
  // the lock is released.
  Statement(db_, "INSERT INTO sessions (session_id, shared_key, uuid, created) VALUES (?, ?, ?, ?)")
      .Bind(session.sessionId)
      .Bind(session.sharedKey)
      .Bind(uuid)
      .Bind(Now())
      .Step();
  return session;
}

std::optional<Session> DevStore::FindSession(const std::string& sessionId) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT shared_key, uuid, user_id FROM sessions WHERE session_id = ?");
  s.Bind(sessionId);
  if (!s.Step()) return std::nullopt;
  return Session{sessionId, s.Text(0), s.Text(1), s.Text(2)};
}

// An unknown session id changes no row and is no error.
void DevStore::BindUser(const std::string& sessionId, const std::string& userId) {
  std::lock_guard lock(mutex_);
  Statement(db_, "UPDATE sessions SET user_id = ? WHERE session_id = ?").Bind(userId).Bind(sessionId).Step();
}

// From here on FindSession finds nothing for this id, and Handle answers it with the broken-key
// code.
void DevStore::DropSession(const std::string& sessionId) {
  std::lock_guard lock(mutex_);
  Statement(db_, "DELETE FROM sessions WHERE session_id = ?").Bind(sessionId).Step();
}

// Finds or creates the account for the uuid and gives it a fresh password either way. Only the
// salted hash is stored, so an earlier password could not be returned. One lock spans lookup and
// write, so two calls through this store cannot both create the account.
Account DevStore::Enter(const std::string& uuid) {
  std::lock_guard lock(mutex_);
  Account account{"", RandomHex(16)};
  const std::string salt = RandomHex(16);
  {
    // The inner block finalises this SELECT before the write below begins.
    Statement s(db_, "SELECT user_id FROM accounts WHERE uuid = ?");
    s.Bind(uuid);
    if (s.Step()) account.userId = s.Text(0);
  }
  // Stored ids are never empty, so an empty one means that no row was found.
  if (account.userId.empty()) {
    // Built apart and moved in: GCC 12 warns a false -Wrestrict on assigning into the string at -O2.
    std::string userId(1, 'u');
    // 'u' and 16 hex digits make an id of 17 characters.
    userId.append(RandomHex(8));
    account.userId = std::move(userId);
    Statement(db_, "INSERT INTO accounts (uuid, user_id, password_salt, password_hash, created) VALUES (?, ?, ?, ?, ?)")
        .Bind(uuid)
        .Bind(account.userId)
        .Bind(salt)
        .Bind(PasswordHash(salt, account.password))
        .Bind(Now())
        .Step();
  } else {
    // Salt and hash change in one statement, so they always belong together. The previous password
    // stops working; sessions are not touched.
    Statement(db_, "UPDATE accounts SET password_salt = ?, password_hash = ? WHERE uuid = ?")
        .Bind(salt)
        .Bind(PasswordHash(salt, account.password))
        .Bind(uuid)
        .Step();
  }
  return account;
}

// False for an unknown user as well as for a wrong password, so the caller cannot tell the two
// apart.
bool DevStore::CheckLogin(const std::string& userId, const std::string& password) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT password_salt, password_hash FROM accounts WHERE user_id = ?");
  s.Bind(userId);
  if (!s.Step()) return false;
  // The comparison's time does not show how many leading characters of the hash agree.
  return engine::ConstantTimeEquals(PasswordHash(s.Text(0), password), s.Text(1));
}

}  // namespace devserver
