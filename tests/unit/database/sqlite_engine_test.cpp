// The embedded engine on real files: what a connect refuses, how declared types bind, and
// that it keeps no lock while a record is being edited.
#include <gtest/gtest.h>

#include <fstream>

#include "common/error.h"
#include "database/connection_string.h"
#include "database/sqlite_column_kinds.h"
#include "database/sqlite_engine.h"
#include "support/therapist_database.h"

namespace velmora::db {
namespace {

using testing::TempFolder;
using testing::TestConnection;

std::string dataSource(const std::string& path) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + quoteConnectionValue(path);
}

// Turns the outcome of a connect into text, so one table can compare messages and successes alike.
// An Error gives its message and a completed connect gives "(connected)"; any other exception type
// escapes and fails the test. The session is discarded at once, so a successful call leaves none
// open here.
std::string connectError(SqliteEngine& engine, const std::string& connectionString) {
    try {
        engine.connect(connectionString, ConnectMode::ShareDenyNone);
    } catch (const Error& error) {
        return error.what();
    }
    return "(connected)";
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the engine looks at the file. Binary mode keeps line ends from being translated.
    std::ofstream(testing::pathFromUtf8(path), std::ios::binary) << bytes;
}

TEST(SqliteEngine, ConnectRefusesWhatIsNotADatabase) {
    TempFolder folder;
    SqliteEngine engine;
    const std::string text = folder.file("notes.mdb");
    writeBytes(text, "Standard Jet DB -- not an SQLite file, but long enough to have a header of sorts....");
    const std::string empty = folder.file("empty.mdb");
    writeBytes(empty, "");
    const std::string missing = folder.file("missing.mdb");
    const std::string noFolder = folder.file("no folder") + "/x.mdb";

    struct Case {
        std::string connectionString;
        std::string error;
    };
    const Case cases[] = {
        {dataSource(missing), "Could not find file '" + missing + "'."},
        {dataSource(text), "Unrecognized database format '" + text + "'."},
        {dataSource(empty), "Unrecognized database format '" + empty + "'."},
        {"Provider=Microsoft.Jet.OLEDB.4.0", "The connection string names no database file (Data Source)"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"\"",
         "The connection string names no database file (Data Source)"},
    };
    for (const Case& c : cases) EXPECT_EQ(connectError(engine, c.connectionString), c.error) << c.connectionString;
    // A missing folder fails too (the text differs between systems).
    EXPECT_NE(connectError(engine, dataSource(noFolder)), "(connected)");
    // Nothing was created on the way.
    EXPECT_FALSE(std::filesystem::exists(testing::pathFromUtf8(missing)));
    EXPECT_EQ(std::filesystem::file_size(testing::pathFromUtf8(empty)), 0u);
}

TEST(SqliteEngine, OpensPathsWithAnyCharacters) {
    TempFolder folder;
    // Non-ASCII UTF-8 bytes, spaces and a semicolon in one name: this checks both the conversion
    // of the path for the file system and the quoting in the connection string.
    const std::string path = folder.file("Praxis \xC3\xBC\xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC; x.mdb");
    testing::makeTherapistDatabase(path, {"Zo\xC3\xAB"});
    SqliteEngine engine;
    auto session = engine.connect(dataSource(path), ConnectMode::ShareDenyNone);
    auto cursor = session->openTable("Therapists");
    EXPECT_EQ(cursor->recordCount(), std::optional<std::size_t>(1));
    // Columns are counted from 0 in table order, so 2 is Therapist_Name. std::get throws if the
    // value was bound as something other than text.
    EXPECT_EQ(std::get<std::string>(cursor->currentRecord()->at(2)), "Zo\xC3\xAB");
}

TEST(SqliteEngine, DeclaredTypesMapToColumnKinds) {
    struct Case {
        const char* declared;
        bool rowIdAlias;
        ColumnKind kind;
    };
    // Letter case and a space before the length make no difference. The length does: TEXT(50) is
    // Text while bare TEXT is Memo, though NVARCHAR is Text without one. VARCHARISH shows that a
    // name must match whole and not just by its beginning, and an empty declaration falls to
    // Other.
    const Case cases[] = {
        {"INTEGER", true, ColumnKind::AutoIncrement},
        {"integer", true, ColumnKind::AutoIncrement},
        {"INT", true, ColumnKind::Integer},  // not a row id alias: only INTEGER is
        {"INTEGER", false, ColumnKind::Integer},
        {"LONG", false, ColumnKind::Integer},
        {"SMALLINT", false, ColumnKind::SmallInt},
        {"TINYINT", false, ColumnKind::Byte},
        {"BIGINT", false, ColumnKind::LargeInt},
        {"BOOLEAN", false, ColumnKind::Boolean},
        {"bit", false, ColumnKind::Boolean},
        {"TEXT(50)", false, ColumnKind::Text},
        {"TEXT (50)", false, ColumnKind::Text},
        {"VARCHAR(50)", false, ColumnKind::Text},
        {"NVARCHAR", false, ColumnKind::Text},
        {"TEXT", false, ColumnKind::Memo},
        {"MEMO", false, ColumnKind::Memo},
        {"LONGTEXT", false, ColumnKind::Memo},
        {"DATETIME", false, ColumnKind::DateTime},
        {"DOUBLE", false, ColumnKind::Float},
        {"CURRENCY", false, ColumnKind::Currency},
        {"BLOB", false, ColumnKind::Binary},
        {"", false, ColumnKind::Other},
        {"VARCHARISH", false, ColumnKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sqlite::columnKindOfDeclaredType(c.declared, c.rowIdAlias), c.kind) << c.declared;
}

TEST(SqliteEngine, OnlyTheSoleIntegerKeyIsTheRowId) {
    TempFolder folder;
    const std::string path = folder.file("keys.db");
    // Id and A are both declared INTEGER and both belong to a primary key, so the declared type
    // cannot tell them apart. In SQLite a lone INTEGER PRIMARY KEY stands for the row id and is
    // filled in by the database; a column of a composite key is an ordinary integer.
    testing::makeDatabase(path,
                          "CREATE TABLE One (Id INTEGER PRIMARY KEY, Other INTEGER);"
                          "CREATE TABLE Two (A INTEGER, B INTEGER, PRIMARY KEY (A, B));");
    SqliteEngine engine;
    auto session = engine.connect(dataSource(path), ConnectMode::ShareDenyNone);
    const auto one = session->openTable("One")->columns();
    const auto two = session->openTable("two")->columns();  // table names ignore case
    EXPECT_EQ(one[0].kind, ColumnKind::AutoIncrement);
    EXPECT_EQ(one[1].kind, ColumnKind::Integer);
    EXPECT_EQ(two[0].kind, ColumnKind::Integer);
    EXPECT_EQ(two[1].kind, ColumnKind::Integer);
}

TEST(SqliteEngine, EditWritesOnlyChangedColumnsAndHoldsNoLock) {
    TempFolder folder;
    const std::string path = folder.file("vl_data.mdb");
    testing::makeTherapistDatabase(path, {"Ann", "Bob"});
    SqliteEngine engine(50);
    auto session = engine.connect(dataSource(path), ConnectMode::ShareDenyNone);
    auto cursor = session->openTable("Therapists");
    // The record is read before the other program writes, so the copy being edited is out of date
    // by the time it is stored.
    cursor->readCurrentForEdit();

    // While the record is being edited, another program can take every lock there is.
    TestConnection other(path);
    // With SQLite's rollback journal, BEGIN EXCLUSIVE fails while another connection holds even a
    // read lock, so its success shows that the cursor released its lock after reading.
    other.execute("BEGIN EXCLUSIVE; UPDATE Therapists SET Therapist_Phone = '555' WHERE Therapist_Id = 1; COMMIT;");

    // The edit names just column 2. The returned record carries the other program's 555 in column
    // 3, so it reflects the row as it now stands in the file and not the copy read earlier.
    // Writing back the whole old copy would have wiped that phone number.
    const Record stored = cursor->storeEdit({{2, std::string("Ann Lee")}});
    EXPECT_EQ(std::get<std::string>(stored[2]), "Ann Lee");
    EXPECT_EQ(std::get<std::string>(stored[3]), "555");
    EXPECT_EQ(other.rows("SELECT Therapist_Name, Therapist_Phone FROM Therapists ORDER BY Therapist_Id"),
              (std::vector<std::vector<std::string>>{{"Ann Lee", "555"}, {"Bob", "NULL"}}));
}

TEST(SqliteEngine, LockedFileGivesARetryableErrorAndChangesNothing) {
    TempFolder folder;
    const std::string path = folder.file("vl_data.mdb");
    testing::makeTherapistDatabase(path, {"Ann"});
    SqliteEngine engine(50);
    auto session = engine.connect(dataSource(path), ConnectMode::ShareDenyNone);
    auto cursor = session->openTable("Therapists");
    cursor->readCurrentForEdit();

    TestConnection other(path);
    other.execute("BEGIN IMMEDIATE; UPDATE Therapists SET Therapist_Phone = '1';");
    try {
        cursor->storeEdit({{2, std::string("Changed")}});
        FAIL() << "the post went through a held write lock";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The database " + path + " is locked by another program. Try again in a moment");
    }
    other.execute("COMMIT;");
    const Record stored = cursor->storeEdit({{2, std::string("Changed")}});
    EXPECT_EQ(std::get<std::string>(stored[2]), "Changed");
    EXPECT_EQ(other.scalar("SELECT Therapist_Phone FROM Therapists"), "1");
}

TEST(SqliteEngine, ReadModeRefusesWrites) {
    TempFolder folder;
    const std::string path = folder.file("vl_data.mdb");
    testing::makeTherapistDatabase(path, {"Ann"});
    SqliteEngine engine;
    auto session = engine.connect(dataSource(path), ConnectMode::Read);
    auto cursor = session->openTable("Therapists");
    // Connecting and opening the table both work in Read mode; the refusal comes when something is
    // stored.
    EXPECT_THROW(cursor->storeEdit({{2, std::string("x")}}), Error);
    // Checked over a separate connection, so the answer comes from the file and not from the
    // cursor's own copy.
    EXPECT_EQ(TestConnection(path).scalar("SELECT Therapist_Name FROM Therapists"), "Ann");
}

}  // namespace
}  // namespace velmora::db
