// The embedded engine's table cursor.
#include "database/sqlite_table.h"

#include <optional>
#include <utility>

#include "common/error.h"
#include "database/sqlite_column_kinds.h"
#include "database/sqlite_handles.h"

namespace velmora::db {

namespace {

using sqlite::Statement;

std::vector<ColumnInfo> readColumns(sqlite3* db, const std::string& tableName) {
    struct Declared {
        std::string name;
        std::string type;
        bool primaryKey;
    };
    std::vector<Declared> declared;
    Statement info(db, "SELECT name, type, pk FROM pragma_table_info(?1)");
    info.bind(1, tableName);
    while (info.step()) declared.push_back({info.text(0), info.text(1), info.integer(2) != 0});

    std::size_t keyColumns = 0;
    for (const Declared& column : declared) keyColumns += column.primaryKey ? 1 : 0;
    std::vector<ColumnInfo> columns;
    for (const Declared& column : declared)
        columns.push_back(
            {column.name, sqlite::columnKindOfDeclaredType(column.type, column.primaryKey && keyColumns == 1)});
    return columns;
}

// Runs `work`, turning SQLite's failures into the errors the user sees.
template <typename Work>
auto runGuarded(const std::string& path, const std::string& context, Work&& work) {
    try {
        return work();
    } catch (const sqlite::Failure& failure) {
        // Only a Failure is translated. An Error raised inside the work, such as the one for a
        // deleted record, passes through with its own text.
        if (failure.busy()) throw Error(busyText(path));
        throw Error(context + ": " + failure.what());
    }
}

class SqliteTableCursor : public TableCursor {
public:
    SqliteTableCursor(sqlite3* db, std::string path, std::string tableName, std::vector<ColumnInfo> columns)
        : db_(db),
          path_(std::move(path)),
          tableName_(std::move(tableName)),
          columns_(std::move(columns)),
          table_(sqlite::quoteIdentifier(tableName_)) {
        for (const ColumnInfo& column : columns_) {
            if (!selectList_.empty()) selectList_ += ", ";
            selectList_ += sqlite::quoteIdentifier(column.name);
        }
    }

    void readFirst() {
        Statement first(db_, "SELECT rowid, " + selectList_ + " FROM " + table_ + " ORDER BY rowid LIMIT 1");
        // An empty table leaves the cursor without a current record, which is not an error.
        if (!first.step()) return;
        currentRowId_ = first.integer(0);
        // Column 0 of this query is the row id, so the record's own values start at 1.
        currentRecord_ = recordOf(first, 1);
    }

    const std::vector<ColumnInfo>& columns() const override { return columns_; }

    std::optional<std::size_t> recordCount() override {
        return runGuarded(path_, "Cannot count the records of table '" + tableName_ + "'", [&] {
            Statement count(db_, "SELECT count(*) FROM " + table_);
            // An aggregate without GROUP BY gives one row even for an empty table, so the result
            // of step needs no test.
            count.step();
            return std::optional<std::size_t>(static_cast<std::size_t>(count.integer(0)));
        });
    }

    std::optional<Record> currentRecord() override { return currentRecord_; }

    Record readCurrentForEdit() override {
        return runGuarded(path_, "Cannot read the current record of table '" + tableName_ + "'", [&] {
            std::optional<Record> fresh = currentRowId_ ? readByRowId(*currentRowId_) : std::nullopt;
            // Covers both a cursor that never had a row and a row deleted since it was read. The
            // cached record is left as it was.
            if (!fresh) throw Error(goneText());
            currentRecord_ = fresh;
            return *fresh;
        });
    }

    Record storeEdit(const std::vector<ColumnChange>& changes) override {
        return runGuarded(path_, refusedText(), [&] {
            // Tested before the transaction starts, so no write lock is taken when there is
            // nothing to update.
            if (!currentRowId_) throw Error(goneText());
            sqlite::WriteTransaction transaction(db_);
            // With no changes the SET list would be empty, which is not valid SQL. The row is then
            // only read back, which still finds out whether it exists.
            if (!changes.empty()) {
                std::string assignments;
                for (std::size_t i = 0; i < changes.size(); ++i)
                    assignments += (i ? ", " : "") + sqlite::quoteIdentifier(columns_.at(changes[i].column).name) +
                                   " = ?" + std::to_string(i + 1);
                // The row id takes the slot after the last change. Two changes to a and b give SET
                // "a" = ?1, "b" = ?2 WHERE rowid = ?3.
                Statement update(db_, "UPDATE " + table_ + " SET " + assignments + " WHERE rowid = ?" +
                                          std::to_string(changes.size() + 1));
                bindChanges(update, changes);
                update.bind(static_cast<int>(changes.size() + 1), CellValue{*currentRowId_});
                update.step();
            }
            // Only the changed columns are written: what another program stored in the others stays.
            std::optional<Record> stored = readByRowId(*currentRowId_);
            // An UPDATE that matches no row is a success to SQLite, so this read is what notices a
            // deleted record. Throwing here leaves the transaction uncommitted, and its destructor
            // rolls it back.
            if (!stored) throw Error(goneText());
            transaction.commit();
            // Replaced after the commit, so a commit that fails leaves the cursor with its earlier
            // record.
            currentRecord_ = stored;
            return *stored;
        });
    }

    Record storeInsert(const std::vector<ColumnChange>& changes) override {
        return runGuarded(path_, refusedText(), [&] {
            sqlite::WriteTransaction transaction(db_);
            std::string names;
            std::string slots;
            for (std::size_t i = 0; i < changes.size(); ++i) {
                names += (i ? ", " : "") + sqlite::quoteIdentifier(columns_.at(changes[i].column).name);
                slots += (i ? ", ?" : "?") + std::to_string(i + 1);
            }
            Statement insert(db_, changes.empty()
                                      ? "INSERT INTO " + table_ + " DEFAULT VALUES"
                                      : "INSERT INTO " + table_ + " (" + names + ") VALUES (" + slots + ")");
            bindChanges(insert, changes);
            insert.step();
            const std::int64_t rowId = sqlite3_last_insert_rowid(db_);
            std::optional<Record> stored = readByRowId(rowId);
            if (!stored) throw Error(goneText());
            transaction.commit();
            currentRowId_ = rowId;
            currentRecord_ = stored;
            return *stored;
        });
    }

private:
    std::string refusedText() const { return "The database refused the record for table '" + tableName_ + "'"; }
    std::string goneText() const {
        return "The current record of table '" + tableName_ + "' no longer exists: another program has deleted it";
    }

    static void bindChanges(Statement& statement, const std::vector<ColumnChange>& changes) {
        // Change i goes to slot i + 1, matching the numbers that storeEdit and storeInsert write
        // into their SQL.
        for (std::size_t i = 0; i < changes.size(); ++i) statement.bind(static_cast<int>(i + 1), changes[i].value);
    }

    Record recordOf(const Statement& row, int firstColumn) const {
        Record record;
        for (std::size_t i = 0; i < columns_.size(); ++i)
            record.push_back(row.column(firstColumn + static_cast<int>(i)));
        return record;
    }

    std::optional<Record> readByRowId(std::int64_t rowId) {
        Statement read(db_, "SELECT " + selectList_ + " FROM " + table_ + " WHERE rowid = ?1");
        read.bind(1, CellValue{rowId});
        if (!read.step()) return std::nullopt;
        return recordOf(read, 0);
    }

    sqlite3* db_;
    std::string path_;
    std::string tableName_;
    std::vector<ColumnInfo> columns_;
    std::string table_;       // quoted for SQL
    std::string selectList_;  // the columns, quoted, in order
    // The key for every later read and update of the current record; storeInsert moves it to the
    // new row.
    std::optional<std::int64_t> currentRowId_;
    std::optional<Record> currentRecord_;
};

}  // namespace

std::string busyText(const std::string& path) {
    return "The database " + path + " is locked by another program. Try again in a moment";
}

std::unique_ptr<TableCursor> openSqliteTable(sqlite3* db, const std::string& path, const std::string& tableName) {
    try {
        std::vector<ColumnInfo> columns = readColumns(db, tableName);
        if (columns.empty()) throw Error("Table '" + tableName + "' not found in the database " + path);
        // The cursor is built only from a non-empty column list, since its queries would otherwise
        // have nothing to select.
        auto cursor = std::make_unique<SqliteTableCursor>(db, path, tableName, std::move(columns));
        cursor->readFirst();
        return cursor;
    } catch (const sqlite::Failure& failure) {
        if (failure.busy()) throw Error(busyText(path));
        throw Error("Cannot open the table '" + tableName + "': " + failure.what());
    }
}

}  // namespace velmora::db
