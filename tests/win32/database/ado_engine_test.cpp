// The ADO engine on the ADO double: how it opens a table, reads column kinds with and without
// the provider's ISAUTOINCREMENT, counts, stores, and recovers from a refused update.
#include <gtest/gtest.h>

#include "common/error.h"
#include "database/win32/ado_engine.h"
#include "win32/database/ado_double/ado_double.h"
#include "win32/database/ado_double/jet_therapists.h"

namespace velmora::win32 {
namespace {

using namespace testing::ado_double;

// Returns the text of the error. A call that unexpectedly succeeds yields the marker text, so the
// comparison fails and shows what happened.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

struct EngineBench {
    // Adds the table but connects nothing, so a test can still change the double's world or the
    // table before it calls open().
    explicit EngineBench(const std::vector<std::string>& names = {"Ann", "Bob"},
                         std::vector<Column> columns = jetTherapistColumns()) {
        table = &addJetTherapists(ado, kClinicDatabase, names, std::move(columns));
    }
    // Connects and opens the table in one step. The session is stored in the bench, and the tests
    // declare their cursor after the bench, so the cursor is destroyed before the session it came
    // from. A second call would replace that session.
    std::unique_ptr<db::TableCursor> open() {
        session = engine.connect(kClinicConnection, db::ConnectMode::ShareDenyNone);
        return session->openTable("Therapists");
    }
    // Gives the column's position in the double's table, which the tests also use as the index
    // into the engine's records and changes. The name must exist, because the result is
    // dereferenced unchecked.
    std::size_t column(const char* name) const { return *table->columnIndex(name); }

    // The order of the members matters: the engine is built from this double's factory, so the
    // double has to be constructed before it and destroyed after it.
    AdoDouble ado;
    AdoEngine engine{ado.factory()};
    Table* table = nullptr;
    std::unique_ptr<db::DatabaseSession> session;
};

TEST(AdoEngine, OpensTheTableAsTheDataAccessComponentDoes) {
    EngineBench b;
    auto cursor = b.open();
    ASSERT_EQ(b.ado.world().opens.size(), 1u);
    const OpenRequest& open = b.ado.world().opens[0];
    EXPECT_EQ(open.source, L"Therapists");
    EXPECT_EQ(open.cursorLocation, 3);                          // adUseClient
    EXPECT_EQ(open.lockType, 3);                                // adLockOptimistic
    EXPECT_EQ(open.options, 2);                                 // adCmdTable
    EXPECT_TRUE(open.cursorType == 1 || open.cursorType == 3);  // keyset or static: the client cursor gives static
    EXPECT_EQ(cursor->recordCount(), std::optional<std::size_t>(2));
    ASSERT_TRUE(cursor->currentRecord());
    EXPECT_EQ(cursor->currentRecord()->at(b.column("Therapist_Name")), db::CellValue{std::string("Ann")});
}

TEST(AdoEngine, ColumnKinds) {
    struct Case {
        const char* what;
        Column column;
        bool propertyOffered;
        db::ColumnKind kind;
    };
    const Case cases[] = {
        {"counter, property", {"C", 3, 4, attr::kFixed | attr::kKeyColumn, true}, true, db::ColumnKind::AutoIncrement},
        {"counter, writable by its attributes, property",
         {"C", 3, 4, kWritableFixed, true},
         true,
         db::ColumnKind::AutoIncrement},
        {"integer, property", {"C", 3, 4, attr::kFixed, false}, true, db::ColumnKind::Integer},
        {"counter by attributes",
         {"C", 3, 4, attr::kFixed | attr::kKeyColumn, true},
         false,
         db::ColumnKind::AutoIncrement},
        {"row id by attributes",
         {"C", 3, 4, attr::kRowID | attr::kFixed | attr::kUpdatable, true},
         false,
         db::ColumnKind::AutoIncrement},
        {"nullable integer", {"C", 3, 4, kWritableFixed, false}, false, db::ColumnKind::Integer},
        {"required writable integer",
         {"C", 3, 4, attr::kUpdatable | attr::kFixed | attr::kKeyColumn, false},
         false,
         db::ColumnKind::Integer},
        {"required integer, writability unknown",
         {"C", 3, 4, attr::kUnknownUpdatable | attr::kFixed, false},
         false,
         db::ColumnKind::Integer},
        {"read-only but nullable integer",
         {"C", 3, 4, attr::kFixed | attr::kIsNullable, false},
         false,
         db::ColumnKind::Integer},
        {"text", jetText("C", 50), false, db::ColumnKind::Text},
        {"text marked long", {"C", type::kVarWChar, 1073741823, kWritable | attr::kLong}, false, db::ColumnKind::Memo},
        {"memo", {"C", type::kLongVarWChar, 536870910, kWritable | attr::kLong}, false, db::ColumnKind::Memo},
        {"small integer", {"C", type::kSmallInt, 2, kWritableFixed}, true, db::ColumnKind::SmallInt},
        {"yes/no", {"C", type::kBoolean, 2, kWritableFixed}, true, db::ColumnKind::Boolean},
        {"date", {"C", type::kDate, 8, kWritableFixed}, true, db::ColumnKind::DateTime},
        {"double", {"C", type::kDouble, 8, kWritableFixed}, true, db::ColumnKind::Float},
    };
    // Without the provider's value the property is not offered, or the cursor engine lists it
    // as Null or Empty: each is judged by the attributes alone.
    const std::vector<FieldProperties> filled{FieldProperties::Filled};
    const std::vector<FieldProperties> unfilled{FieldProperties::Missing, FieldProperties::Null,
                                                FieldProperties::Empty};
    for (const Case& c : cases) {
        for (const FieldProperties properties : c.propertyOffered ? filled : unfilled) {
            AdoDouble ado;
            ado.world().fieldProperties = properties;
            ado.addTable(kClinicDatabase, "Therapists", {c.column});
            AdoEngine engine(ado.factory());
            auto session = engine.connect(kClinicConnection, db::ConnectMode::ShareDenyNone);
            const std::string what = std::string(c.what) + ", properties " +
                                     std::to_string(static_cast<int>(properties));
            std::unique_ptr<db::TableCursor> cursor;
            ASSERT_NO_THROW(cursor = session->openTable("Therapists")) << what;
            ASSERT_EQ(cursor->columns().size(), 1u) << what;
            EXPECT_EQ(cursor->columns()[0].kind, c.kind)
                << what << ": " << db::columnKindName(cursor->columns()[0].kind);
        }
    }
}

TEST(AdoEngine, CountUnknownIsAnsweredByBofAndEof) {
    struct Case {
        std::vector<std::string> names;
        std::optional<std::size_t> count;
    };
    // Without a count, BOF and EOF together still prove that a table is empty, so the answer there
    // is 0. With one row or two the count stays unknown; the engine reports no value rather than a
    // guess.
    const Case cases[] = {{{}, 0}, {{"Ann"}, std::nullopt}, {{"Ann", "Bob"}, std::nullopt}};
    for (const Case& c : cases) {
        EngineBench b(c.names);
        // Has to be set before open(), since the count is asked of the recordset opened there.
        b.ado.world().recordCountUnknown = true;
        auto cursor = b.open();
        EXPECT_EQ(cursor->recordCount(), c.count) << c.names.size();
        // An unknown count must not be taken for an empty table: with rows present there is a
        // current record all the same.
        EXPECT_EQ(cursor->currentRecord().has_value(), !c.names.empty());
    }
}

TEST(AdoEngine, EditReadsTheRowAgainAndStoresTheChanges) {
    EngineBench b;
    auto cursor = b.open();
    // The client cursor fetched its rows at the open, so without a reread at the start of the edit
    // this phone number would stay unseen.
    b.table->write(0, "Therapist_Phone", std::string("555"));  // another program, after the open
    const db::Record fresh = cursor->readCurrentForEdit();
    EXPECT_EQ(fresh.at(b.column("Therapist_Phone")), db::CellValue{std::string("555")});

    // The name mixes characters of one, two and three bytes in UTF-8. It passes through ADO as
    // wide text and must come back byte for byte, both in the returned record and in the table.
    const db::Record stored = cursor->storeEdit({{b.column("Therapist_Name"), std::string("Zo\xC3\xAB \xE6\x97\xA5")},
                                                 {b.column("Clinic_Id"), std::int64_t{1}}});
    EXPECT_EQ(stored.at(b.column("Therapist_Name")), db::CellValue{std::string("Zo\xC3\xAB \xE6\x97\xA5")});
    EXPECT_EQ(b.table->value(0, "Therapist_Name"), db::CellValue{std::string("Zo\xC3\xAB \xE6\x97\xA5")});
    EXPECT_EQ(b.table->value(0, "Clinic_Id"), db::CellValue{std::int64_t{1}});
    EXPECT_EQ(b.table->value(1, "Therapist_Name"), db::CellValue{std::string("Bob")});
    // Nothing changed: nothing to store, and no Update that ADO would refuse.
    EXPECT_EQ(cursor->storeEdit({}), stored);
}

TEST(AdoEngine, InsertGetsTheDatabasesCounter) {
    EngineBench b(std::vector<std::string>{});
    b.table->setNextCounter(12);
    auto cursor = b.open();
    EXPECT_FALSE(cursor->currentRecord());
    // Only the name is given. The counter is the database's to assign, and the caller learns it
    // from the returned record: 12, as set above.
    const db::Record stored = cursor->storeInsert({{b.column("Therapist_Name"), std::string("Eve")}});
    EXPECT_EQ(stored.at(b.column("Therapist_Id")), db::CellValue{std::int64_t{12}});
    // The cursor ends on the inserted row, so an edit that follows would apply to it and not to
    // some earlier row.
    EXPECT_EQ(cursor->currentRecord(), stored);
    ASSERT_EQ(b.table->rowCount(), 1u);
    EXPECT_EQ(b.table->value(0, "Therapist_Active"), db::CellValue{std::int64_t{1}});  // the column's default
    EXPECT_EQ(cursor->recordCount(), std::optional<std::size_t>(1));
}

// The client cursor engine finds a row to update or refresh by the table's key: a table without
// one is opened again on Jet's own keyset cursor, which goes by bookmark, for both roads.
TEST(AdoEngine, TableWithoutKeyIsReopenedOnAServerKeysetCursor) {
    EngineBench b;
    b.ado.world().noPrimaryKey = true;
    auto cursor = b.open();
    ASSERT_EQ(b.ado.world().opens.size(), 2u);
    const OpenRequest& client = b.ado.world().opens[0];
    const OpenRequest& server = b.ado.world().opens[1];
    EXPECT_EQ(client.cursorLocation, 3);  // adUseClient, as the data-access component opens it
    EXPECT_EQ(server.source, L"Therapists");
    EXPECT_EQ(server.cursorLocation, 2);  // adUseServer
    EXPECT_EQ(server.cursorType, 1);      // adOpenKeyset
    EXPECT_EQ(server.lockType, 3);        // adLockOptimistic
    EXPECT_EQ(server.options, 2);         // adCmdTable
    EXPECT_EQ(cursor->columns()[b.column("Therapist_Id")].kind, db::ColumnKind::AutoIncrement);

    b.table->write(0, "Therapist_Phone", std::string("555"));  // another program, after the open
    EXPECT_EQ(cursor->readCurrentForEdit().at(b.column("Therapist_Phone")), db::CellValue{std::string("555")});
    cursor->storeEdit({{b.column("Therapist_Name"), std::string("Ann Lee")}});
    EXPECT_EQ(b.table->value(0, "Therapist_Name"), db::CellValue{std::string("Ann Lee")});
    const db::Record added = cursor->storeInsert({{b.column("Therapist_Name"), std::string("Eve")}});
    EXPECT_EQ(added.at(b.column("Therapist_Id")), db::CellValue{std::int64_t{3}});
    EXPECT_EQ(b.table->rowCount(), 3u);
}

// ADO leaves the Errors collection as it was after a call that succeeds: an ADO failure of its
// own (no provider error) carries no earlier failure's text.
TEST(AdoEngine, FailureCarriesOnlyItsOwnProviderErrors) {
    EngineBench b(std::vector<std::string>{});
    b.ado.world().errorsKeptOnSuccess = true;
    b.session = b.engine.connect(kClinicConnection, db::ConnectMode::ShareDenyNone);
    EXPECT_NE(errorOf([&] { b.session->openTable("Patients"); }), "(no error)");
    auto cursor = b.session->openTable("Therapists");
    EXPECT_EQ(errorOf([&] {
                  cursor->storeEdit({{b.column("Therapist_Name"), std::string("Eve")}});
              }),
              "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
              "current record.");
}

TEST(AdoEngine, RefusedUpdateIsCancelledAndTheRowReadAgainForTheRetry) {
    EngineBench b;
    auto cursor = b.open();
    cursor->readCurrentForEdit();
    b.table->write(0, "Therapist_Name", std::string("Ann B"));  // another program, while editing
    // Only the name conflicts with the other program's write. The second change is there to show
    // that a refusal stores neither of the two.
    const std::vector<db::ColumnChange> changes{{b.column("Therapist_Name"), std::string("Ann Lee")},
                                                {b.column("Record_Type"), std::string("T")}};
    // The edit began from Ann, but the table now has Ann B, so the comparison of the changed
    // column fails. The engine must also cancel the pending edit, or it would still stand in the
    // way of the retry.
    EXPECT_EQ(errorOf([&] { cursor->storeEdit(changes); }),
              "Row cannot be located for updating. Some values may have been changed since it was last read.");
    EXPECT_EQ(b.table->value(0, "Record_Type"), db::CellValue{std::string("X")});

    // The retry writes over the other program's name: the row was read again after the refusal.
    const db::Record stored = cursor->storeEdit(changes);
    EXPECT_EQ(stored.at(b.column("Therapist_Name")), db::CellValue{std::string("Ann Lee")});
    EXPECT_EQ(b.table->value(0, "Therapist_Name"), db::CellValue{std::string("Ann Lee")});
    EXPECT_EQ(b.table->value(0, "Record_Type"), db::CellValue{std::string("T")});
}

TEST(AdoEngine, RefusedInsertLeavesNothingAndCanBeRetried) {
    auto columns = jetTherapistColumnsWith("Therapist_Name", jetText("Therapist_Name", 50));
    columns[2].attributes &= ~attr::kIsNullable;  // a required name
    EngineBench b({}, columns);
    auto cursor = b.open();
    EXPECT_EQ(errorOf([&] {
                  cursor->storeInsert({{b.column("Clinic_Id"), std::int64_t{1}}});
              }),
              "The field 'Therapists.Therapist_Name' cannot contain a Null value because the Required property for "
              "this field is set to True.  Enter a value in this field.");
    EXPECT_EQ(b.table->rowCount(), 0u);
    EXPECT_FALSE(cursor->currentRecord());
    cursor->storeInsert({{b.column("Clinic_Id"), std::int64_t{1}}, {b.column("Therapist_Name"), std::string("Eve")}});
    EXPECT_EQ(b.table->rowCount(), 1u);
}

TEST(AdoEngine, RowDeletedByAnotherProgramIsReportedWithTheFailedRereading) {
    EngineBench b;
    auto cursor = b.open();
    cursor->readCurrentForEdit();
    // The row disappears during the edit, so both the update and the reread that follows a refusal
    // must fail.
    b.table->erase(0);
    // The two failures are joined by a line break with the refused update first, so the failed
    // rereading does not hide the original cause.
    const std::string error = errorOf([&] { cursor->storeEdit({{b.column("Therapist_Name"), std::string("x")}}); });
    EXPECT_EQ(error,
              "Row cannot be located for updating. Some values may have been changed since it was last read.\n"
              "The record could not be read again: Key value for this row was changed or deleted at the data store.  "
              "The local row is now deleted.");
}

TEST(AdoEngine, TextLongerThanItsColumnIsRefusedByName) {
    EngineBench b({"Ann"}, jetTherapistColumnsWith("Therapist_Name", jetText("Therapist_Name", 40)));
    auto cursor = b.open();
    cursor->readCurrentForEdit();
    std::string name;
    for (int i = 0; i < 41; ++i) name += "\xE6\x97\xA5";  // 41 characters, 123 bytes
    EXPECT_EQ(errorOf([&] {
                  cursor->storeEdit({{b.column("Therapist_Name"), name}});
              }),
              "The value for 'Therapist_Name' is 41 characters long; the database takes at most 40.");
    name.resize(40 * 3);
    cursor->storeEdit({{b.column("Therapist_Name"), name}});
    EXPECT_EQ(b.table->value(0, "Therapist_Name"), db::CellValue{name});
}

TEST(AdoEngine, FailuresCarryTheProvidersTexts) {
    struct Case {
        const char* what;
        const char* connectionString;
        const char* table;
        const char* error;
    };
    const Case cases[] = {
        {"provider", "Provider=Velmora.NoSuchProvider;Data Source=C:\\Clinic\\vl_data.mdb", "Therapists",
         "Provider cannot be found. It may not be properly installed."},
        {"file", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Elsewhere\\vl_data.mdb", "Therapists",
         "Could not find file 'C:\\Elsewhere\\vl_data.mdb'.\nThe provider's own detail."},
        {"table", kClinicConnection, "Patients",
         "The Microsoft Jet database engine cannot find the input table or query 'Patients'.  Make sure it exists and "
         "that its name is spelled correctly.\nThe provider's own detail."},
    };
    for (const Case& c : cases) {
        EngineBench b;
        b.ado.world().secondProviderError = L"The provider's own detail.";
        EXPECT_EQ(
            errorOf([&] { b.engine.connect(c.connectionString, db::ConnectMode::ShareDenyNone)->openTable(c.table); }),
            c.error)
            << c.what;
    }
}

}  // namespace
}  // namespace velmora::win32
