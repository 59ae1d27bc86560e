// Field objects over a real table: what a value may be set to, and when.
#include <gtest/gtest.h>

#include <functional>

#include "common/error.h"
#include "database/connection.h"
#include "database/connection_string.h"
#include "database/sqlite_engine.h"
#include "database/table.h"
#include "support/therapist_database.h"

namespace velmora::db {
namespace {

// Builds a one-row SQLite file in a temporary folder and opens it through the real engine,
// connection and table. The constructor body runs once the members exist, then goes in order:
// create the file, point the connection at it, name the table, add its fields, open.
struct SmallTable {
    SmallTable() {
        testing::makeDatabase(folder.file("t.db"),
                              "CREATE TABLE T (Id INTEGER PRIMARY KEY AUTOINCREMENT, Count INTEGER, Small SMALLINT,"
                              " Name VARCHAR(5), Flag BOOLEAN, Notes MEMO);"
                              "INSERT INTO T (Count, Small, Name, Flag) VALUES (3, 4, 'abc', 1);");
        // The folder's path is not known beforehand, so it is quoted: a semicolon in it would
        // otherwise end the Data Source item early.
        connection.setConnectionString("Data Source=" + quoteConnectionValue(folder.file("t.db")));
        table.setTableName("T");
        table.addField<TAutoIncField>("Id");
        table.addField<TIntegerField>("Count");
        table.addField<TSmallintField>("Small");
        // The size repeats the column's VARCHAR(5).
        table.addField<TWideStringField>("Name", 5);
        table.addField<TBooleanField>("Flag");
        table.addField<TMemoField>("Notes");
        // After opening, the table stands on its only record, so the tests can read and edit
        // without moving first.
        table.Open();
    }
    // Members are destroyed in reverse order of declaration: table, connection, engine and last
    // the folder. Moving the folder down would destroy it while the database objects still exist.
    testing::TempFolder folder;
    SqliteEngine engine;
    Connection connection{&engine};
    Table table{"tblT", connection};
};

// The field classes convert on reading: the integer 3 reads as the text "3" and the stored 1 in
// Flag as "True". Notes was left out of the INSERT and is null, while an unknown field name raises
// an error instead of giving a null field.
TEST(Fields, ValuesReadFromTheRecord) {
    SmallTable t;
    EXPECT_EQ(t.table.fieldByName("id").asInteger(), 1);  // names ignore case
    EXPECT_EQ(t.table.fieldByName("Count").asWideString(), "3");
    EXPECT_EQ(t.table.fieldByName("Flag").asWideString(), "True");
    EXPECT_TRUE(t.table.fieldByName("Notes").isNull());
    EXPECT_THROW(t.table.fieldByName("Missing"), Error);
}

TEST(Fields, SettingValues) {
    struct Case {
        const char* what;
        bool editing;
        std::function<void(Table&)> set;
        const char* error;  // empty: the set succeeds
        const char* field;  // then reads back as `shown`
        const char* shown;
    };
    const Case cases[] = {
        {"browse mode", false, [](Table& t) { t.fieldByName("Count").setAsInteger(5); },
         "tblT: Dataset not in edit or insert mode", "", ""},
        {"read-only id", true, [](Table& t) { t.fieldByName("Id").setAsInteger(9); }, "Field 'Id' cannot be modified",
         "", ""},
        {"smallint range", true, [](Table& t) { t.fieldByName("Small").setAsInteger(40000); },
         "40000 is not a valid value for field 'Small'. The allowed range is -32768 to 32767", "", ""},
        {"integer from text", true, [](Table& t) { t.fieldByName("Count").setAsWideString("12"); }, "", "Count", "12"},
        {"integer from bad text", true, [](Table& t) { t.fieldByName("Count").setAsWideString("12a"); },
         "'12a' is not a valid integer value", "", ""},
        {"text from integer", true, [](Table& t) { t.fieldByName("Name").setAsInteger(5); }, "", "Name", "5"},
        {"boolean as integer", true, [](Table& t) { t.fieldByName("Flag").setAsInteger(1); },
         "Cannot access field 'Flag' as type Integer", "", ""},
        {"memo text", true, [](Table& t) { t.fieldByName("Notes").setAsWideString("long"); }, "", "Notes", "long"},
    };
    for (const Case& c : cases) {
        SmallTable t;
        if (c.editing) t.table.Edit();
        if (*c.error) {
            try {
                c.set(t.table);
                ADD_FAILURE() << c.what << ": no error";
            } catch (const Error& error) {
                EXPECT_STREQ(error.what(), c.error) << c.what;
            }
        } else {
            c.set(t.table);
            EXPECT_EQ(t.table.fieldByName(c.field).asWideString(), c.shown) << c.what;
            t.table.Post();
            EXPECT_EQ(t.table.fieldByName(c.field).asWideString(), c.shown) << c.what << " (stored)";
        }
    }
}

}  // namespace
}  // namespace velmora::db
