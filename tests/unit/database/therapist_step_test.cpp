// The default-therapist steps in the wizard, on real SQLite files: which record is edited or
// added, what the post stores, and how failures leave the wizard.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "database/therapist_components.h"
#include "database/therapist_step.h"
#include "support/drive_folder_engine.h"
#include "platform/memory/memory_file_system.h"
#include "support/therapist_database.h"
#include "support/wizard_harness.h"

namespace velmora {
namespace {

using testing::TestConnection;
using testing::WizardHarness;
using Rows = std::vector<std::vector<std::string>>;

// Besides the id and the name this reads the two columns the step fills with defaults: a template
// record has clinic 7 and type X, and a posted one has 1 and T. Ordering by id lets the tests
// compare whole row lists.
constexpr const char* kRecordQuery =
    "SELECT Therapist_Id, Clinic_Id, Therapist_Name, Record_Type FROM Therapists ORDER BY Therapist_Id";

// A started wizard whose install directory holds a database made by the test.
struct TherapistBench {
    explicit TherapistBench(const std::string& installDir = "C:\\Clinic") : installDir(installDir) {
        // The form belongs to the harness, so this pointer is good for as long as the member h
        // lives.
        form = &h.start();
        // Taken after the start, so that later counts cover just the dialogs a test itself causes.
        shownAtStart = h.driver.dialogs().size();  // e.g. the harness has no archive
        form->FInstallDir = installDir;
        // A short wait for locks keeps the tests that hold one on purpose from stalling before the
        // error arrives.
        h.databaseEngine.embedded().setBusyTimeout(50);
    }
    std::string databasePath() const { return h.databaseEngine.realPath(installDir + "\\vl_data.mdb"); }
    // Enters the therapist page as the click after the install run does.
    void enterTherapistPage() {
        // FNextPage is the page that the next click on btNext enters. Setting it by hand skips the
        // install pages before it.
        form->FNextPage = kTherapistPage;
        h.driver.click("btNext");
    }
    // The dialogs shown since the wizard started.
    std::size_t dialogCount() const { return h.driver.dialogs().size() - shownAtStart; }
    // The placeholder makes a failed comparison print the text of the unexpected dialog, and it
    // avoids calling back() for a dialog that belongs to the start.
    std::string lastDialog() const { return dialogCount() == 0 ? "(none)" : h.driver.dialogs().back().text; }
    // A new connection for each call sees what is committed in the file, not what the wizard is
    // still editing.
    Rows records() { return TestConnection(databasePath()).rows(kRecordQuery); }

    WizardHarness h;
    std::string installDir;
    TfmMain* form = nullptr;
    std::size_t shownAtStart = 0;
};

TEST(TherapistStep, StoredSettingsOfTheDatabaseComponents) {
    WizardHarness h;
    TfmMain& form = h.create();
    TKPL_ADOConnection& connection = form.adoCon;
    EXPECT_EQ(connection.ConnectionString(), "Provider=Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(connection.connectionItems().items(), std::vector<std::string>{"Provider=Microsoft.Jet.OLEDB.4.0"});
    EXPECT_FALSE(connection.Connected());
    EXPECT_FALSE(connection.LoginPrompt());
    EXPECT_EQ(connection.Mode(), db::ConnectMode::ShareDenyNone);
    EXPECT_FALSE(connection.CheckReadOnly());
    EXPECT_FALSE(connection.Encrypt());
    EXPECT_EQ(connection.ISAM(), "(Access)");
    EXPECT_EQ(form.tblTherapist.TableName(), "Therapists");
    EXPECT_EQ(form.tblTherapist.State(), db::DataSetState::Inactive);
    EXPECT_EQ(&form.DataSource1.DataSet(), &form.tblTherapist);

    struct Expected {
        const char* name;
        const char* className;
        int size;
    };
    const Expected fields[] = {
        {"tblTherapistTherapist_Id", "TAutoIncField", 0},
        {"tblTherapistClinic_Id", "TIntegerField", 0},
        {"tblTherapistTherapist_Name", "TWideStringField", 50},
        {"tblTherapistTherapist_Phone", "TWideStringField", 12},
        {"tblTherapistTherapist_Mobile", "TWideStringField", 12},
        {"tblTherapistTherapist_ABN", "TWideStringField", 20},
        {"tblTherapistTherapist_Active", "TBooleanField", 0},
        {"tblTherapistTitleColor", "TIntegerField", 0},
        {"tblTherapistImageIndex", "TSmallintField", 0},
        {"tblTherapistTimeBlocks", "TMemoField", 0},
        {"tblTherapistRecord_Type", "TWideStringField", 1},
        {"tblTherapistQualifications", "TWideStringField", 20},
        {"tblTherapistDeactivatedOn", "TDateTimeField", 0},
        {"tblTherapistEmail_Address", "TWideStringField", 50},
        {"tblTherapistTherapist_AAMT", "TWideStringField", 25},
        {"tblTherapistTherapistBookingColor", "TIntegerField", 0},
        {"tblTherapistTherapistNameColor", "TIntegerField", 0},
    };
    const auto& declared = form.tblTherapist.fields();
    ASSERT_EQ(declared.size(), std::size(fields));
    for (std::size_t i = 0; i < declared.size(); ++i) {
        EXPECT_EQ(declared[i]->name(), fields[i].name);
        EXPECT_STREQ(declared[i]->className(), fields[i].className) << fields[i].name;
        EXPECT_EQ(declared[i]->size(), fields[i].size) << fields[i].name;
        EXPECT_EQ(declared[i]->readOnly(), i == 0) << fields[i].name;
    }
}

// The steps on the components they are given, with no window: the database in the install
// directory handed in, the first record edited with the defaults, and the post storing it.
TEST(TherapistStep, OpensAndPostsOnTheGivenComponentsWithoutAWindow) {
    testing::DriveFolderEngine engine;
    memory::MemoryFileSystem fileSystem;
    TKPL_ADOConnection connection(&engine, fileSystem);
    // The order matters up to the opening: the connection gets its provider, then the table gets
    // its declared fields, which are checked against the real columns when it opens.
    loadConnectionSettings(connection);
    db::Table table("tblTherapist", connection);
    declareTherapistFields(table);
    const std::string database = engine.realPath("D:\\Praxis\\vl_data.mdb");
    testing::makeTherapistDatabase(database, {"Ann", "Bob"});

    OpenTherapistRecord(connection, table, "D:\\Praxis");
    EXPECT_EQ(connection.Database(), "D:\\Praxis\\vl_data.mdb");
    EXPECT_EQ(table.State(), db::DataSetState::Edit);
    EXPECT_EQ(table.fieldByName("Therapist_Name").asWideString(), "Ann");
    // The defaults are so far set just in the record being edited. The file still has 7 and X, so
    // leaving the wizard now would change nothing.
    EXPECT_EQ(TestConnection(database).rows(kRecordQuery), (Rows{{"1", "7", "Ann", "X"}, {"2", "7", "Bob", "X"}}));

    table.fieldByName("Therapist_Name").setAsWideString("Dr Ann Smith");
    PostTherapistRecord(table);
    EXPECT_EQ(table.State(), db::DataSetState::Browse);
    // The post stores the typed name together with the defaults: clinic 7 becomes 1 and type X
    // becomes T. Bob's row keeps its old values, as only the first record is edited.
    EXPECT_EQ(TestConnection(database).rows(kRecordQuery),
              (Rows{{"1", "1", "Dr Ann Smith", "T"}, {"2", "7", "Bob", "X"}}));
}

TEST(TherapistStep, EditsTheFirstRecordAndPostsTheTypedName) {
    TherapistBench b;
    testing::makeTherapistDatabase(b.databasePath(), {"Ann", "Bob"});
    EXPECT_TRUE(b.form->DBEdit1.readOnly());  // no record yet

    b.enterTherapistPage();
    EXPECT_EQ(b.lastDialog(), "(none)");
    EXPECT_EQ(b.form->pcSetup.activePage(), &b.form->tsTherapist);
    // The page has been entered without an error, so the wizard moves on: the next click goes to
    // the completion page and posts.
    EXPECT_EQ(b.form->FNextPage, kSetupCompletePage);
    EXPECT_EQ(b.form->tblTherapist.State(), db::DataSetState::Edit);
    EXPECT_EQ(b.form->DBEdit1.text(), "Ann");
    EXPECT_FALSE(b.form->DBEdit1.readOnly());
    EXPECT_EQ(b.form->DBEdit1.maxLength(), 50);  // Therapist_Name's size (the cut: ui/data_edit_link_test.cpp)
    // This path needs no quotes; the semicolon test at the end shows the quoted form.
    EXPECT_EQ(b.form->adoCon.ConnectionString(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Clinic\\vl_data.mdb");
    EXPECT_EQ(b.records(), (Rows{{"1", "7", "Ann", "X"}, {"2", "7", "Bob", "X"}}));  // nothing stored yet

    b.h.driver.type("DBEdit1", "Dr Ann Smith");
    b.h.driver.click("btNext");
    EXPECT_EQ(b.lastDialog(), "(none)");
    EXPECT_EQ(b.form->pcSetup.activePage(), &b.form->tsSetupComplete);
    // The caption turns to Finish when the post has gone through; after a refused post it remains
    // Cancel.
    EXPECT_EQ(b.form->btCancel.caption(), "Finish");
    EXPECT_EQ(b.form->tblTherapist.State(), db::DataSetState::Browse);
    EXPECT_EQ(b.records(), (Rows{{"1", "1", "Dr Ann Smith", "T"}, {"2", "7", "Bob", "X"}}));
}

TEST(TherapistStep, EmptyTableGetsOneNewRecordWithTheDatabasesId) {
    TherapistBench b;
    testing::makeTherapistDatabase(b.databasePath());
    TestConnection(b.databasePath())
        .execute(  // ids continue after deleted records
            "INSERT INTO Therapists (Therapist_Name) VALUES ('gone'); DELETE FROM Therapists;");

    b.enterTherapistPage();
    EXPECT_EQ(b.form->tblTherapist.State(), db::DataSetState::Insert);
    EXPECT_EQ(b.form->DBEdit1.text(), "");
    b.form->OpenTherapistRecord();  // entered again while inserting: no second record
    EXPECT_EQ(b.form->tblTherapist.State(), db::DataSetState::Insert);

    b.h.driver.type("DBEdit1", "Eve");
    b.h.driver.click("btNext");
    EXPECT_EQ(b.lastDialog(), "(none)");
    EXPECT_EQ(b.records(), (Rows{{"2", "1", "Eve", "T"}}));
    EXPECT_EQ(b.form->tblTherapist.fieldByName("Therapist_Id").asInteger(), 2);
    EXPECT_EQ(TestConnection(b.databasePath()).scalar("SELECT Therapist_Active FROM Therapists"), "1");  // the default
}

TEST(TherapistStep, AlreadyConnectedKeepsItsDatabase) {
    TherapistBench b;
    testing::makeTherapistDatabase(b.databasePath(), {"Ann"});
    b.form->adoCon.setDatabase("C:\\Clinic\\vl_data.mdb");
    // Connected before the page is entered. The step then leaves the connection as it is, so
    // FInstallDir, which now points to a folder with no database, is not used. Setting the
    // database again would have ended in the missing-file dialog.
    b.form->adoCon.setConnected(true);
    b.form->FInstallDir = "C:\\Elsewhere";  // holds no database

    b.enterTherapistPage();
    EXPECT_EQ(b.lastDialog(), "(none)");
    EXPECT_EQ(b.form->adoCon.Database(), "C:\\Clinic\\vl_data.mdb");
    EXPECT_EQ(b.form->DBEdit1.text(), "Ann");
}

TEST(TherapistStep, PostWithoutAnEditedRecordDoesNothing) {
    struct Case {
        const char* what;
        std::function<void(TfmMain&)> prepare;
    };
    const Case cases[] = {
        {"never opened", [](TfmMain&) {}},
        {"browsing",
         [](TfmMain& form) {
             form.adoCon.setDatabase("C:\\Clinic\\vl_data.mdb");
             form.tblTherapist.Open();
         }},
    };
    for (const Case& c : cases) {
        TherapistBench b;
        testing::makeTherapistDatabase(b.databasePath(), {"Ann"});
        c.prepare(*b.form);
        const auto state = b.form->tblTherapist.State();
        EXPECT_NO_THROW(b.form->PostTherapistRecord()) << c.what;
        EXPECT_EQ(b.form->tblTherapist.State(), state) << c.what;
        EXPECT_EQ(b.records(), (Rows{{"1", "7", "Ann", "X"}})) << c.what;
    }
}

// Replaces the declaration of one column of the template.
std::string therapistsWith(const std::string& column, const std::string& declaration) {
    auto columns = testing::therapistColumns();
    // A column name that matches nothing leaves the template unchanged, so a misspelt name would
    // quietly produce a good table.
    for (auto& c : columns)
        if (c.name == column) c.declaration = declaration;
    return testing::createTableSql(columns);
}

TEST(TherapistStep, FailureOnEnteringIsShownAndTheNextClickTriesAgain) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> breakIt;
        std::function<std::string(const std::string& path)> message;
        std::function<void(const std::string& path)> mend;  // done while the wizard may hold the file
    };
    auto makeGood = [](const std::string& path) { testing::makeTherapistDatabase(path, {"Ann"}); };
    auto reset = [](const std::string& path, const std::string& sql) {
        TestConnection(path).execute("DROP TABLE IF EXISTS Therapists; " + sql +
                                     " INSERT INTO Therapists (Therapist_Name) VALUES ('Ann');");
    };
    const Case cases[] = {
        {"missing file", [](const std::string&) {},
         [](const std::string& path) { return "Could not find file '" + path + "'."; }, makeGood},
        {"not a database",
         [](const std::string& path) {
             std::filesystem::create_directories(testing::pathFromUtf8(path).parent_path());
             std::ofstream(testing::pathFromUtf8(path), std::ios::binary) << std::string(4096, 'J');
         },
         [](const std::string& path) { return "Unrecognized database format '" + path + "'."; },
         [](const std::string& path) {
             std::filesystem::remove(testing::pathFromUtf8(path));
             testing::makeTherapistDatabase(path, {"Ann"});
         }},
        {"missing table",
         [](const std::string& path) { testing::makeDatabase(path, "CREATE TABLE Other (x INTEGER);"); },
         [](const std::string& path) { return "Table 'Therapists' not found in the database " + path + "."; },
         [&](const std::string& path) { reset(path, testing::createTableSql(testing::therapistColumns())); }},
        {"missing column",
         [](const std::string& path) {
             auto columns = testing::therapistColumns();
             columns.erase(columns.begin() + 9);  // TimeBlocks
             testing::makeDatabase(
                 path, testing::createTableSql(columns) + " INSERT INTO Therapists (Therapist_Name) VALUES ('Ann');");
         },
         [](const std::string&) { return std::string("tblTherapist: Field 'TimeBlocks' not found."); },
         [](const std::string& path) {
             TestConnection(path).execute("ALTER TABLE Therapists ADD COLUMN TimeBlocks MEMO;");
         }},
        {"column of the wrong kind",
         [](const std::string& path) { testing::makeDatabase(path, therapistsWith("Therapist_Name", "INTEGER")); },
         [](const std::string&) {
             return std::string(
                 "tblTherapist: Type mismatch for field 'Therapist_Name', expecting: WideString actual: Integer.");
         },
         [&](const std::string& path) { reset(path, testing::createTableSql(testing::therapistColumns())); }},
        {"id not assigned by the database",
         [](const std::string& path) { testing::makeDatabase(path, therapistsWith("Therapist_Id", "INTEGER")); },
         [](const std::string&) {
             return std::string(
                 "tblTherapist: Type mismatch for field 'Therapist_Id', expecting: AutoInc actual: Integer.");
         },
         [&](const std::string& path) { reset(path, testing::createTableSql(testing::therapistColumns())); }},
    };
    for (const Case& c : cases) {
        TherapistBench b;
        const std::string path = b.databasePath();
        c.breakIt(path);

        b.enterTherapistPage();
        ASSERT_EQ(b.dialogCount(), 1u) << c.what;
        EXPECT_EQ(b.h.driver.dialogs().back().kind, DialogKind::Error) << c.what;
        EXPECT_EQ(b.lastDialog(), c.message(path)) << c.what;
        EXPECT_EQ(b.form->FNextPage, kTherapistPage) << c.what;
        EXPECT_EQ(b.form->pcSetup.activePage(), &b.form->tsTherapist) << c.what;
        EXPECT_TRUE(b.form->DBEdit1.readOnly()) << c.what;

        c.mend(path);
        b.h.driver.click("btNext");
        EXPECT_EQ(b.dialogCount(), 1u) << c.what << ": " << b.lastDialog();
        EXPECT_EQ(b.form->FNextPage, kSetupCompletePage) << c.what;
        EXPECT_EQ(b.form->DBEdit1.text(), "Ann") << c.what;
    }
}

TEST(TherapistStep, RefusedPostStaysOnTheCompletionPageAndIsRetried) {
    TherapistBench b;
    testing::makeTherapistDatabase(b.databasePath(), {"Ann"});
    b.enterTherapistPage();
    b.h.driver.type("DBEdit1", "Ann Lee");

    TestConnection other(b.databasePath());
    other.execute("BEGIN IMMEDIATE; UPDATE Therapists SET Therapist_Phone = '555';");  // holds the write lock
    b.h.driver.click("btNext");
    EXPECT_EQ(b.lastDialog(),
              "The database " + b.databasePath() + " is locked by another program. Try again in a moment.");
    EXPECT_EQ(b.form->pcSetup.activePage(), &b.form->tsSetupComplete);
    EXPECT_EQ(b.form->laSetupCompleteTitle.caption(), "Default Therapist");
    EXPECT_EQ(b.form->btCancel.caption(), "Cancel");
    EXPECT_TRUE(b.form->btNext.visible());
    EXPECT_EQ(b.form->FNextPage, kSetupCompletePage);
    EXPECT_EQ(b.form->tblTherapist.State(), db::DataSetState::Edit);

    other.execute("COMMIT;");
    b.h.driver.click("btNext");
    EXPECT_EQ(b.dialogCount(), 1u) << b.lastDialog();
    EXPECT_EQ(b.form->btCancel.caption(), "Finish");
    EXPECT_EQ(other.rows("SELECT Therapist_Name, Therapist_Phone, Record_Type FROM Therapists"),
              (Rows{{"Ann Lee", "555", "T"}}));
}

TEST(TherapistStep, RecordTheDatabaseRefusesKeepsTheWizardOnThePage) {
    TherapistBench b;
    testing::makeDatabase(b.databasePath(), therapistsWith("Therapist_Name", "VARCHAR(50) NOT NULL"));
    b.enterTherapistPage();
    b.h.driver.click("btNext");  // no name typed
    EXPECT_EQ(b.lastDialog(),
              "The database refused the record for table 'Therapists': NOT NULL constraint failed: "
              "Therapists.Therapist_Name.");
    EXPECT_EQ(b.form->tblTherapist.State(), db::DataSetState::Insert);
    EXPECT_EQ(b.form->btCancel.caption(), "Cancel");
    EXPECT_EQ(TestConnection(b.databasePath()).scalar("SELECT count(*) FROM Therapists"), "0");
}

TEST(TherapistStep, AnotherProgramWritesWhileTheWizardHoldsTheRecord) {
    TherapistBench b;
    testing::makeTherapistDatabase(b.databasePath(), {"Ann", "Bob"});
    b.enterTherapistPage();
    b.h.driver.type("DBEdit1", "Ann Lee");

    // The other program waits for no one: any lock the wizard held would fail it at once.
    TestConnection other(b.databasePath());
    other.execute(
        "BEGIN EXCLUSIVE; UPDATE Therapists SET Therapist_Phone = '555', Record_Type = 'Z'"
        " WHERE Therapist_Id = 1; INSERT INTO Therapists (Therapist_Name) VALUES ('Cat'); COMMIT;");

    b.h.driver.click("btNext");
    EXPECT_EQ(b.lastDialog(), "(none)");
    EXPECT_EQ(
        other.rows(
            "SELECT Therapist_Name, Therapist_Phone, Clinic_Id, Record_Type FROM Therapists ORDER BY Therapist_Id"),
        (Rows{{"Ann Lee", "555", "1", "T"}, {"Bob", "NULL", "7", "X"}, {"Cat", "NULL", "NULL", "NULL"}}));
}

TEST(TherapistStep, InstallDirectoryWithASemicolonStaysOneDataSource) {
    // Unquoted, the part after the semicolon would read as a Mode setting of its own and cut the
    // path short at C:\Clinic.
    TherapistBench b("C:\\Clinic;Mode=Share Exclusive");
    testing::makeTherapistDatabase(b.databasePath(), {"Ann"});
    b.enterTherapistPage();
    EXPECT_EQ(b.lastDialog(), "(none)");
    EXPECT_EQ(b.form->adoCon.ConnectionString(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"C:\\Clinic;Mode=Share Exclusive\\vl_data.mdb\"");
    // The mode is still the stored one, so nothing in the folder name was taken for a setting.
    EXPECT_EQ(b.form->adoCon.Mode(), db::ConnectMode::ShareDenyNone);
    EXPECT_EQ(b.form->DBEdit1.text(), "Ann");
}

}  // namespace
}  // namespace velmora
