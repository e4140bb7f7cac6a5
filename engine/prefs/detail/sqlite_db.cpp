// RAII wrappers over sqlite3 and sqlite3_stmt that turn failed calls into SqliteError.
#include "engine/prefs/detail/sqlite_db.h"

#include <sqlite3.h>

#include <utility>

namespace engine::detail {
namespace {

[[noreturn]] void Throw(sqlite3* db, int code, std::string_view step) {
  std::string message(step);
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw SqliteError(code, message);
}

}  // namespace

bool SqliteError::IsCorrupt() const {
  const int primary = code_ & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  const int rc =
      sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  if (rc != SQLITE_OK) Throw(db_, rc, "prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // A null pointer would bind SQL NULL, not "", so an empty view gets a real pointer. SQLITE_TRANSIENT:
  // the caller's buffer may go away before the statement runs.
  const char* data = text.data() ? text.data() : "";
  const int rc = sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Throw(db_, rc, "bind");
  return *this;
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Throw(db_, rc, "step");
}

std::string_view SqliteStatement::Column(int index) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, index))) : std::string_view();
}

void SqliteStatement::Run() {
  try {
    while (Step()) {
    }
  } catch (...) {
    Reset();
    throw;
  }
  Reset();
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

SqliteDb::SqliteDb(const std::filesystem::path& file, Mode mode) {
  // NOMUTEX: the store is main-thread only, so SQLite's own locking would be pure cost.
  int flags = SQLITE_OPEN_NOMUTEX;
  std::string name = file.string();
  if (mode == Mode::Immutable) {
    // A URI, so the path's own '?' or '#' must be escaped.
    std::string uri = "file:";
    for (unsigned char ch : name) {
      static const char* kHex = "0123456789ABCDEF";
      if (ch == '?' || ch == '#' || ch == '%' || ch < 0x20) {
        uri += '%';
        uri += kHex[ch >> 4];
        uri += kHex[ch & 15];
      } else {
        uri += static_cast<char>(ch);
      }
    }
    name = uri + "?immutable=1";
    flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  } else {
    flags |= SQLITE_OPEN_READWRITE | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
  }
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = "open: ";
    message += db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);  // open hands back a handle even when it fails
    db_ = nullptr;
    throw SqliteError(rc, message);
  }
  sqlite3_extended_result_codes(db_, 1);
}

SqliteDb::~SqliteDb() { sqlite3_close_v2(db_); }

void SqliteDb::Exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Throw(db_, rc, sql);
}

std::string SqliteDb::QueryText(std::string_view sql) {
  SqliteStatement statement(db_, sql);
  return statement.Step() ? std::string(statement.Column(0)) : std::string();
}

bool SqliteDb::IsReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

void SqliteDb::RollbackQuietly() noexcept {
  // Some failures (a full disk, an I/O error) already rolled back; a second ROLLBACK would only fail.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace engine::detail
