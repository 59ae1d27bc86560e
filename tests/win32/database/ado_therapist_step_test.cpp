// The default-therapist steps of the wizard through the real ADO engine on the ADO double, as
// on a Windows host with the Jet provider: the window on the in-memory machine and the fakes, the
// database in the double.
#include <gtest/gtest.h>

#include <functional>

#include "database/win32/ado_engine.h"
#include "support/wizard_harness.h"
#include "win32/database/ado_double/ado_double.h"
#include "win32/database/ado_double/jet_therapists.h"

namespace velmora {
namespace {

using namespace testing::ado_double;

// A started wizard whose database engine is the ADO engine on the double.
struct AdoTherapistBench {
    AdoTherapistBench() {
        h.useDatabaseEngine(engine);
        form = &h.start();
        shownAtStart = h.driver.dialogs().size();
        form->FInstallDir = "C:\\Clinic";
    }
    void enterTherapistPage() {
        form->FNextPage = kTherapistPage;
        h.driver.click("btNext");
    }
    std::size_t dialogCount() const { return h.driver.dialogs().size() - shownAtStart; }
    std::string lastDialog() const { return dialogCount() == 0 ? "(none)" : h.driver.dialogs().back().text; }
    std::string name(std::size_t row) const { return text(row, "Therapist_Name"); }
    std::string text(std::size_t row, const char* column) const {
        const db::CellValue& value = table->value(row, column);
        return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "(not text)";
    }
    std::int64_t integer(std::size_t row, const char* column) const {
        return std::get<std::int64_t>(table->value(row, column));
    }

    AdoDouble ado;
    // Declared between the double and the harness: it needs the double's factory when it is built,
    // and the harness that uses it is destroyed first.
    win32::AdoEngine engine{ado.factory()};
    // Null until the test adds a table, because each test chooses its own columns and rows.
    // name(), text() and integer() must not be called before that.
    Table* table = nullptr;
    testing::WizardHarness h;
    TfmMain* form = nullptr;
    std::size_t shownAtStart = 0;
};

TEST(AdoTherapistStep, EditsTheFirstRowAndPostsTheTypedName) {
    AdoTherapistBench b;
    b.table = &addJetTherapists(b.ado, kClinicDatabase, {"Ann", "Bob"});
    b.enterTherapistPage();
    EXPECT_EQ(b.lastDialog(), "(none)");
    // Entering the page already begins the edit, so the next click only has to post what was
    // typed.
    EXPECT_EQ(b.form->tblTherapist.State(), db::DataSetState::Edit);
    EXPECT_EQ(b.form->DBEdit1.text(), "Ann");
    EXPECT_EQ(b.name(0), "Ann");  // nothing stored yet

    b.h.driver.type("DBEdit1", "Dr Ann Smith");
    b.h.driver.click("btNext");
    EXPECT_EQ(b.lastDialog(), "(none)");
    EXPECT_EQ(b.form->btCancel.caption(), "Finish");
    EXPECT_EQ(b.name(0), "Dr Ann Smith");
    // The step fills in the clinic and the record type itself, beside the typed name. Bob's
    // clinic, still 7 below, shows that only the first row is touched.
    EXPECT_EQ(b.integer(0, "Clinic_Id"), 1);
    EXPECT_EQ(b.text(0, "Record_Type"), "T");
    EXPECT_EQ(b.name(1), "Bob");
    EXPECT_EQ(b.integer(1, "Clinic_Id"), 7);
}

TEST(AdoTherapistStep, EmptyTableGetsOneNewRowWithTheDatabasesCounter) {
    AdoTherapistBench b;
    b.table = &addJetTherapists(b.ado, kClinicDatabase, {});
    b.table->setNextCounter(2);  // a record was added and deleted before
    b.enterTherapistPage();
    EXPECT_EQ(b.form->tblTherapist.State(), db::DataSetState::Insert);
    b.form->OpenTherapistRecord();  // entered again while inserting: no second row
    b.h.driver.type("DBEdit1", "Eve");
    b.h.driver.click("btNext");
    EXPECT_EQ(b.lastDialog(), "(none)");
    ASSERT_EQ(b.table->rowCount(), 1u);
    EXPECT_EQ(b.integer(0, "Therapist_Id"), 2);
    EXPECT_EQ(b.name(0), "Eve");
    EXPECT_EQ(b.integer(0, "Clinic_Id"), 1);
    EXPECT_EQ(b.text(0, "Record_Type"), "T");
    // The counter given by the database also reaches the wizard's own dataset after the post, so
    // later steps can use the id without reopening the table.
    EXPECT_EQ(b.form->tblTherapist.fieldByName("Therapist_Id").asInteger(), 2);
}

// The page stays passable on both roads (a row to edit, an empty table) whatever the provider's
// variation: a count of -1, field properties not offered or listed without a value, no primary
// key, an Errors collection that calls which succeed leave alone.
TEST(AdoTherapistStep, ProviderVariationsKeepThePagePassable) {
    struct Case {
        const char* what;
        std::function<void(World&)> vary;
    };
    const Case cases[] = {
        {"count -1", [](World& w) { w.recordCountUnknown = true; }},
        {"no ISAUTOINCREMENT", [](World& w) { w.fieldProperties = FieldProperties::Missing; }},
        {"count -1, no ISAUTOINCREMENT",
         [](World& w) {
             w.recordCountUnknown = true;
             w.fieldProperties = FieldProperties::Missing;
         }},
        {"ISAUTOINCREMENT Null", [](World& w) { w.fieldProperties = FieldProperties::Null; }},
        {"ISAUTOINCREMENT Empty", [](World& w) { w.fieldProperties = FieldProperties::Empty; }},
        {"no primary key", [](World& w) { w.noPrimaryKey = true; }},
        {"errors kept across a success", [](World& w) { w.errorsKeptOnSuccess = true; }},
    };
    const auto walk = [](const Case& c, bool empty) {
        SCOPED_TRACE(std::string(c.what) + (empty ? ", empty" : ", a row"));
        AdoTherapistBench b;
        c.vary(b.ado.world());
        b.table = &addJetTherapists(b.ado, kClinicDatabase,
                                    empty ? std::vector<std::string>{} : std::vector<std::string>{"Ann"});
        b.enterTherapistPage();
        ASSERT_EQ(b.lastDialog(), "(none)");
        EXPECT_EQ(b.form->tblTherapist.State(), empty ? db::DataSetState::Insert : db::DataSetState::Edit);
        b.h.driver.type("DBEdit1", "Lee");
        b.h.driver.click("btNext");
        ASSERT_EQ(b.lastDialog(), "(none)");
        EXPECT_EQ(b.form->btCancel.caption(), "Finish");
        ASSERT_EQ(b.table->rowCount(), 1u);
        EXPECT_EQ(b.name(0), "Lee");
        EXPECT_EQ(b.text(0, "Record_Type"), "T");
    };
    for (const Case& c : cases)
        for (const bool empty : {false, true}) walk(c, empty);
}

TEST(AdoTherapistStep, NamesOfAnyCharactersStopAtFifty) {
    // One, two and three bytes per character. 51 are typed and 50 stored, which makes 50, 100 and
    // 150 bytes: the limit counts characters and never cuts one in half.
    for (const std::string unit : {"a", "\xC3\xA9", "\xE6\x97\xA5"}) {
        AdoTherapistBench b;
        b.table = &addJetTherapists(b.ado, kClinicDatabase, {"Ann"});
        b.enterTherapistPage();
        std::string typed;
        for (int i = 0; i < 51; ++i) typed += unit;
        b.h.driver.type("DBEdit1", typed);
        b.h.driver.click("btNext");
        // The surplus character is dropped without a message; the engine's refusal of overlong
        // text is not reached from this page.
        EXPECT_EQ(b.lastDialog(), "(none)") << unit;
        EXPECT_EQ(b.name(0), typed.substr(0, 50 * unit.size())) << unit;
    }
    AdoTherapistBench b;
    b.table = &addJetTherapists(b.ado, kClinicDatabase, {"Ann"});
    b.enterTherapistPage();
    b.h.driver.type("DBEdit1", "Zo\xC3\xAB \xC3\x98rsted-\xE6\x97\xA5\xE6\x9C\xAC");
    b.h.driver.click("btNext");
    EXPECT_EQ(b.name(0), "Zo\xC3\xAB \xC3\x98rsted-\xE6\x97\xA5\xE6\x9C\xAC");
}

// A refusal is shown once, with nothing of an earlier failure, on the client cursor and on the
// server cursor a table without a key is reopened on.
TEST(AdoTherapistStep, RefusedPostIsShownAndTheRetryStores) {
    const auto walk = [](bool noPrimaryKey) {
        SCOPED_TRACE(noPrimaryKey ? "no primary key" : "a primary key");
        AdoTherapistBench b;
        b.ado.world().noPrimaryKey = noPrimaryKey;
        b.ado.world().errorsKeptOnSuccess = true;
        b.table = &addJetTherapists(b.ado, kClinicDatabase, {"Ann"});
        b.enterTherapistPage();
        ASSERT_EQ(b.lastDialog(), "(none)");
        b.h.driver.type("DBEdit1", "Ann Lee");
        // Another program changes the row the wizard is editing.
        b.table->write(0, "Therapist_Name", std::string("Ann B"));
        b.table->write(0, "Therapist_Phone", std::string("555"));

        b.h.driver.click("btNext");
        EXPECT_EQ(b.lastDialog(),
                  "Row cannot be located for updating. Some values may have been changed since it was last read.");
        EXPECT_EQ(b.form->btCancel.caption(), "Cancel");
        EXPECT_EQ(b.form->FNextPage, kSetupCompletePage);
        EXPECT_EQ(b.form->tblTherapist.State(), db::DataSetState::Edit);
        EXPECT_EQ(b.name(0), "Ann B");

        b.h.driver.click("btNext");
        EXPECT_EQ(b.dialogCount(), 1u) << b.lastDialog();
        EXPECT_EQ(b.form->btCancel.caption(), "Finish");
        EXPECT_EQ(b.name(0), "Ann Lee");
        EXPECT_EQ(b.text(0, "Therapist_Phone"), "555");
        EXPECT_EQ(b.text(0, "Record_Type"), "T");
    };
    for (const bool noPrimaryKey : {false, true}) walk(noPrimaryKey);
}

TEST(AdoTherapistStep, ColumnMissingOrOfAnotherKindIsShownAndTheNextClickTriesAgain) {
    struct Case {
        const char* what;
        std::vector<Column> columns;
        const char* message;
    };
    const Case cases[] = {
        {"missing column", jetTherapistColumnsWith("TimeBlocks", std::nullopt),
         "tblTherapist: Field 'TimeBlocks' not found."},
        {"name of another kind", jetTherapistColumnsWith("Therapist_Name", jetInteger("Therapist_Name")),
         "tblTherapist: Type mismatch for field 'Therapist_Name', expecting: WideString actual: Integer."},
        {"id not given by the database",
         jetTherapistColumnsWith("Therapist_Id",
                                 Column{"Therapist_Id", type::kInteger, 4, attr::kUpdatable | attr::kFixed}),
         "tblTherapist: Type mismatch for field 'Therapist_Id', expecting: AutoInc actual: Integer."},
    };
    for (const Case& c : cases) {
        AdoTherapistBench b;
        b.table = &b.ado.addTable(kClinicDatabase, "Therapists", c.columns);
        b.enterTherapistPage();
        ASSERT_EQ(b.dialogCount(), 1u) << c.what;
        EXPECT_EQ(b.lastDialog(), c.message) << c.what;
        EXPECT_EQ(b.form->FNextPage, kTherapistPage) << c.what;
        EXPECT_TRUE(b.form->DBEdit1.readOnly()) << c.what;

        b.ado.dropTable(kClinicDatabase, "Therapists");
        b.table = &addJetTherapists(b.ado, kClinicDatabase, {"Ann"});
        b.h.driver.click("btNext");
        EXPECT_EQ(b.dialogCount(), 1u) << c.what << ": " << b.lastDialog();
        EXPECT_EQ(b.form->FNextPage, kSetupCompletePage) << c.what;
        EXPECT_EQ(b.form->DBEdit1.text(), "Ann") << c.what;
    }
}

}  // namespace
}  // namespace velmora
