// The data-aware edit box binding on a real table: when the box can be typed into, what it
// shows, its length limit, and what reaches the field at the post.
#include <gtest/gtest.h>

#include <string>

#include "database/connection.h"
#include "database/connection_string.h"
#include "database/data_source.h"
#include "database/sqlite_engine.h"
#include "database/table.h"
#include "support/therapist_database.h"
#include "ui/controls.h"
#include "ui/data_edit_link.h"

namespace velmora::ui {
namespace {

// A table T with one record (Id 1, Name "Ann"), its data source, and an edit box bound to the
// 50-character Name as the wizard binds DBEdit1 to Therapist_Name.
struct BoundBox {
    BoundBox() {
        testing::makeDatabase(database(),
                              "CREATE TABLE T (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(50));"
                              "INSERT INTO T (Name) VALUES ('Ann');");
        connection.setConnectionString("Data Source=" + db::quoteConnectionValue(database()));
        table.setTableName("T");
        table.addField<db::TAutoIncField>("Id");
        table.addField<db::TWideStringField>("Name", 50);
    }
    std::string database() const { return folder.file("t.db"); }
    std::string stored() { return testing::TestConnection(database()).scalar("SELECT Name FROM T WHERE Id = 1"); }

    testing::TempFolder folder;
    db::SqliteEngine engine;
    db::Connection connection{&engine};
    db::Table table{"tblT", connection};
    db::DataSource source{"DataSource1", table};
    Edit box{"DBEdit1", nullptr, {}};
    DataEditLink link{box, source, "Name"};
};

TEST(DataEditLink, TheBoxCanBeTypedIntoOnlyWhileAWritableFieldIsEdited) {
    BoundBox b;
    Edit idBox("IdEdit", nullptr, {});
    DataEditLink idLink(idBox, b.source, "Id");
    EXPECT_TRUE(b.box.readOnly());  // the table is closed: no record
    EXPECT_EQ(b.box.text(), "");

    b.table.Open();
    EXPECT_TRUE(b.box.readOnly());  // browsing
    EXPECT_EQ(b.box.text(), "Ann");

    b.table.Edit();
    EXPECT_FALSE(b.box.readOnly());
    EXPECT_EQ(b.box.maxLength(), 50);  // the field's size
    EXPECT_TRUE(idBox.readOnly());     // the counter cannot be written
    EXPECT_EQ(idBox.text(), "1");

    b.box.type("Bob");
    b.table.Post();
    EXPECT_TRUE(b.box.readOnly());
    EXPECT_EQ(b.box.text(), "Bob");
    EXPECT_EQ(b.stored(), "Bob");

    b.table.Insert();
    EXPECT_FALSE(b.box.readOnly());
    EXPECT_EQ(b.box.text(), "");
}

// The limit counts UTF-16 units, as the edit box and the text column do: a character beyond the
// Basic Multilingual Plane takes two, and one that would straddle the limit is left out whole.
// Typed text is cut by the box; text set any other way is cut by the link before the post.
TEST(DataEditLink, TextStopsAtTheFieldsSizeInUtf16Units) {
    const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E, a surrogate pair in UTF-16
    struct Case {
        std::string entered;
        std::string stored;
    };
    // `unit` `count` times after `start` (appended: GCC 12 misreads "a" + std::string as overlapping).
    auto times = [](const std::string& unit, int count, const std::string& start = "") {
        std::string text = start;
        for (int i = 0; i < count; ++i) text += unit;
        return text;
    };
    const Case cases[] = {
        {times("a", 51), times("a", 50)},
        {times("\xC3\xA9", 51), times("\xC3\xA9", 50)},
        {times("\xE6\x97\xA5", 51), times("\xE6\x97\xA5", 50)},
        {times(clef, 26), times(clef, 25)},
        {times(clef, 25, "a"), times(clef, 24, "a")},
        {times("a", 50), times("a", 50)},
    };
    for (const Case& c : cases) {
        for (const bool typed : {true, false}) {
            BoundBox b;
            b.table.Open();
            b.table.Edit();
            if (typed) b.box.type(c.entered);
            else b.box.setText(c.entered);
            b.table.Post();
            EXPECT_EQ(b.stored(), c.stored) << c.entered << (typed ? " typed" : " set");
        }
    }
}

}  // namespace
}  // namespace velmora::ui
