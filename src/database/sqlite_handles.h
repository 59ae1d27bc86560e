// RAII over SQLite: the database handle, prepared statements and a short write transaction.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "database/database_engine.h"

namespace velmora::db::sqlite {

// A failed SQLite call: the extended result code and SQLite's own text.
class Failure : public std::runtime_error {
public:
    Failure(int code, const std::string& text) : std::runtime_error(text), code_(code) {}
    int code() const { return code_; }
    int primaryCode() const { return code_ & 0xFF; }
    // Another connection holds a lock this one needs: worth trying again later.
    bool busy() const { return primaryCode() == SQLITE_BUSY || primaryCode() == SQLITE_LOCKED; }

private:
    int code_;
};

// Raises the connection's last error as a Failure.
[[noreturn]] void raiseLastError(sqlite3* db);

struct DatabaseCloser {
    // Closing cannot fail in a way anything could act on: close_v2 defers until statements end.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;

// "name" with double quotes doubled, for use as an SQL identifier.
std::string quoteIdentifier(const std::string& name);

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const CellValue& value);  // 1-based, as SQLite counts
    void bind(int index, const std::string& text) { bind(index, CellValue{text}); }
    // True when a row is ready; false when the statement is done.
    bool step();
    CellValue column(int index) const;
    std::int64_t integer(int index) const { return sqlite3_column_int64(statement_, index); }
    std::string text(int index) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Runs SQL that returns no rows.
void execute(sqlite3* db, const char* sql);

// BEGIN IMMEDIATE: takes the write lock at once (waiting up to the busy timeout), so that the
// writes inside cannot fail half-way for want of it. Rolled back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(sqlite3* db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    sqlite3* db_;
    bool open_ = true;
};

}  // namespace velmora::db::sqlite
