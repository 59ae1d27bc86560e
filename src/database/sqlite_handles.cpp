// RAII over SQLite.
#include "database/sqlite_handles.h"

namespace velmora::db::sqlite {

// Wraps SQLite's C calls so that a failed prepare, bind, step or execute surfaces as a Failure
// carrying the connection's last error. That error is read from the connection, not passed along,
// so raiseLastError must run before another call on the same connection replaces it. A Statement
// is prepared, bound, stepped and then read column by column, and a WriteTransaction encloses the
// statements that must succeed together.
void raiseLastError(sqlite3* db) { throw Failure(sqlite3_extended_errcode(db), sqlite3_errmsg(db)); }

std::string quoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        // An embedded quote is doubled so that it cannot end the identifier early: a"b becomes
        // "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
    // On failure SQLite sets statement_ to null, so nothing is left to finalize although the
    // destructor does not run for a constructor that throws.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK)
        raiseLastError(db);
}

void Statement::bind(int index, const CellValue& value) {
    int rc = SQLITE_OK;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(statement_, index, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(statement_, index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the text during the call. The string overload of bind
        // passes a temporary CellValue that is gone before step runs.
        rc = sqlite3_bind_text64(statement_, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        rc = sqlite3_bind_null(statement_, index);
    }
    if (rc != SQLITE_OK) raiseLastError(db_);
}

bool Statement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    // An INSERT or UPDATE without a result ends here on its first step, so false means finished,
    // not failed.
    if (rc == SQLITE_DONE) return false;
    raiseLastError(db_);
}

// Counts columns from 0, unlike bind. The kind follows the value stored in this row, not the
// column's declared type.
CellValue Statement::column(int index) const {
    switch (sqlite3_column_type(statement_, index)) {
        case SQLITE_INTEGER: return sqlite3_column_int64(statement_, index);
        case SQLITE_FLOAT: return sqlite3_column_double(statement_, index);
        case SQLITE_NULL: return std::monostate{};
        default: return text(index);  // text, or the bytes of a blob
    }
}

std::string Statement::text(int index) const {
    // The type before any conversion, then the pointer, then the size: the documented order.
    const bool blob = sqlite3_column_type(statement_, index) == SQLITE_BLOB;
    const auto* bytes = blob ? static_cast<const char*>(sqlite3_column_blob(statement_, index))
                             : reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    const int size = sqlite3_column_bytes(statement_, index);
    // SQLite returns a null pointer for NULL and for a zero-length blob; both become an empty
    // string. The explicit size keeps zero bytes inside the data.
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

void execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) raiseLastError(db);
}

WriteTransaction::WriteTransaction(sqlite3* db) : db_(db) {
    try {
        execute(db_, "BEGIN IMMEDIATE");
    } catch (...) {
        open_ = false;
        throw;
    }
}

WriteTransaction::~WriteTransaction() {
    // A failed rollback leaves nothing to act on: SQLite rolls back on its own when the
    // connection closes or the next transaction begins.
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteTransaction::commit() {
    execute(db_, "COMMIT");
    // Cleared only after COMMIT succeeds, so a commit that throws still leads to the rollback in
    // the destructor.
    open_ = false;
}

}  // namespace velmora::db::sqlite
