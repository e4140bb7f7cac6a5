// A thin RAII layer over the SQLite C API, just what the preferences store needs.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/errors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::detail {

/// A failed SQLite call: Code() is SQLite's result code, what() names the step and SQLite's message.
class SqliteError : public EngineError {
 public:
  SqliteError(int code, const std::string& message) : EngineError(message), code_(code) {}
  int Code() const { return code_; }
  /// True when the file is not a database or its content is damaged (as opposed to unreachable).
  bool IsCorrupt() const;

 private:
  int code_;
};

/// One prepared statement, finalised on destruction. Move-only; must not outlive its SqliteDb.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) = delete;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  /// Binds text (any bytes, copied by SQLite) to the 1-based parameter index.
  SqliteStatement& Bind(int index, std::string_view text);
  /// Advances one row; false once the statement is done. Throws SqliteError.
  bool Step();
  /// Column text of the current row; valid until the next Step or Reset.
  std::string_view Column(int index) const;
  /// Steps to completion, then resets so the statement can be bound again. Throws SqliteError.
  void Run();
  /// Rewinds the statement and clears its bindings.
  void Reset();

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

/// An open database connection, closed on destruction. Move-only.
class SqliteDb {
 public:
  enum class Mode {
    Create,     ///< read-write, creating the file when missing
    Existing,   ///< read-write, the file must exist
    Immutable,  ///< read-only, and no journal or shared-memory file is made or read beside it
  };
  /// Opens the database file. Throws SqliteError.
  explicit SqliteDb(const std::filesystem::path& file, Mode mode = Mode::Create);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  /// Runs one or more statements without parameters. Throws SqliteError.
  void Exec(const char* sql);
  /// Runs a statement and returns the first column of its first row ("" when no row).
  std::string QueryText(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(db_, sql); }
  /// True when SQLite opened the file read-only (the OS refused writing).
  bool IsReadOnly() const;
  /// Rolls back the open transaction, if any; never throws.
  void RollbackQuietly() noexcept;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace engine::detail
