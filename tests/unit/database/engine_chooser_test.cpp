// The engine choice: the database file's header first (SQLite -> embedded, Jet/ACE -> the
// provider), then the provider's registration, on the in-memory file system.
#include <gtest/gtest.h>

#include <functional>

#include "common/error.h"
#include "database/engine_chooser.h"
#include "platform/memory/memory_file_system.h"
#include "support/faulty_file_system.h"

namespace velmora::db {
namespace {

// Records the connection strings it was asked to open.
class RecordingEngine : public DatabaseEngine {
public:
    // The strings stay in call order, so this list shows both which engine was chosen and that the
    // text reached it unchanged.
    std::vector<std::string> connects;
    // A null session is enough here, because the tests look at the recorded strings and do not use
    // what connect returns.
    std::unique_ptr<DatabaseSession> connect(const std::string& connectionString, ConnectMode) override {
        connects.push_back(connectionString);
        return nullptr;
    }
};

// A registration check that notes each provider it is asked about.
std::function<bool(const std::string&)> notingRegistry(std::vector<std::string>& asked,
                                                       std::function<bool(const std::string&)> registered) {
    return [&asked, registered](const std::string& name) {
        asked.push_back(name);
        return registered(name);
    };
}

// First bytes of each kind of file, padded as a real file would go on.
const std::string kSqliteHeader = std::string("SQLite format 3\0", 16) + std::string(84, '\x01');
// The explicit length is needed because the literal begins with a zero byte: built without it, the
// string would end there and be empty. Four lead bytes, 15 letters and a closing zero make 20, and
// the padding brings the header to 100 bytes.
const std::string kJetHeader = std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + std::string(80, '\x02');
// It differs from the Jet header in the three letters of the name and in the padding, so telling
// the two apart depends on reading the signature text.
const std::string kAceHeader = std::string("\x00\x01\x00\x00Standard ACE DB\x00", 20) + std::string(80, '\x03');

TEST(EngineChooser, FollowsTheFileThenTheProvider) {
    constexpr const char* kJet = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\vl_data.mdb";
    struct Case {
        const char* what;
        const char* connectionString;
        std::optional<std::string> file;  // content of C:\db\vl_data.mdb; none: no file
        bool registered;
        const char* chosen;   // "provider", "embedded" or the error's text
        bool locked = false;  // another program holds the file without sharing
    };
    const Case cases[] = {
        {"SQLite file, Jet registered", kJet, kSqliteHeader, true, "embedded"},
        {"SQLite file, Jet not registered", kJet, kSqliteHeader, false, "embedded"},
        {"SQLite file, another provider", "Provider=SQLOLEDB;Data Source=C:\\db\\vl_data.mdb", kSqliteHeader, true,
         "embedded"},
        {"Jet file, Jet registered", kJet, kJetHeader, true, "provider"},
        {"ACE file, its provider registered", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\db\\vl_data.mdb",
         kAceHeader, true, "provider"},
        {"Jet file, Jet not registered", kJet, kJetHeader, false,
         "The database 'C:\\db\\vl_data.mdb' is an Access (Jet) database, but its provider Microsoft.Jet.OLEDB.4.0 is "
         "not installed on this computer."},
        {"ACE file, its provider not registered", kJet, kAceHeader, false,
         "The database 'C:\\db\\vl_data.mdb' is an Access (ACE) database, but its provider Microsoft.ACE.OLEDB.12.0 is "
         "not installed on this computer."},
        {"Jet file, no provider named", "Data Source=C:\\db\\vl_data.mdb", kJetHeader, false,
         "The database 'C:\\db\\vl_data.mdb' is an Access (Jet) database, and the connection names no provider to "
         "open it."},
        {"no file, Jet registered", kJet, std::nullopt, true, "provider"},
        {"no file, Jet not registered", kJet, std::nullopt, false, "embedded"},
        {"another format, Jet registered", kJet, std::string("PK\x03\x04", 4) + std::string(60, 'z'), true, "provider"},
        {"another format, Jet not registered", kJet, std::string(4096, 'J'), false, "embedded"},
        {"shorter than a signature", kJet, std::string("SQLite format", 13), true, "provider"},
        {"signature without its end", kJet, std::string("SQLite format 3!", 16) + std::string(16, '\0'), true,
         "provider"},
        {"empty file", kJet, std::string(), false, "embedded"},
        {"unreadable file", kJet, kSqliteHeader, true, "provider", true},
        {"quoted Data Source", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"C:\\db\\vl_data.mdb\"", kSqliteHeader,
         true, "embedded"},
        {"other provider, no file, registered", "Provider=SQLOLEDB;Data Source=server", std::nullopt, true, "provider"},
        {"other provider, no file, not registered", "Provider=SQLOLEDB;Data Source=server", std::nullopt, false,
         "Provider cannot be found. It may not be properly installed"},
        {"no provider, no file", "Data Source=C:\\db\\vl_data.mdb", std::nullopt, false,
         "Provider cannot be found. It may not be properly installed"},
    };
    for (const Case& c : cases) {
        testing::FaultyFileSystem fileSystem;
        fileSystem.makeFolders("C:\\db");
        if (c.file) fileSystem.writeFile("C:\\db\\vl_data.mdb", *c.file);
        if (c.locked) fileSystem.lockedPaths.push_back("C:\\db\\vl_data.mdb");
        RecordingEngine provider;
        RecordingEngine embedded;
        EngineChooser chooser(
            fileSystem, [&](const std::string&) { return c.registered; }, provider, embedded);

        const std::string chosen = c.chosen;
        if (chosen == "provider" || chosen == "embedded") {
            EXPECT_NO_THROW(chooser.connect(c.connectionString, ConnectMode::ShareDenyNone)) << c.what;
        } else {
            try {
                chooser.connect(c.connectionString, ConnectMode::ShareDenyNone);
                ADD_FAILURE() << c.what << ": connected";
            } catch (const Error& error) {
                EXPECT_EQ(error.what(), chosen) << c.what;
            }
        }
        EXPECT_EQ(provider.connects,
                  chosen == "provider" ? std::vector<std::string>{c.connectionString} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(embedded.connects,
                  chosen == "embedded" ? std::vector<std::string>{c.connectionString} : std::vector<std::string>{})
            << c.what;
    }
}

// Only the ACE provider opens an ACE file: the Jet provider named gives way to it, in the
// question of registration, in the connection string the provider engine gets and in the error.
TEST(EngineChooser, AceFileGoesToTheAceProvider) {
    struct Case {
        const char* what;
        const char* connectionString;
        bool aceRegistered;
        const char* chosen;  // the connection string the provider engine gets, or the error's text
        const char* asked;   // the provider whose registration was asked
    };
    const Case cases[] = {
        {"Jet named", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\vl.accdb;Mode=Read", true,
         "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\db\\vl.accdb;Mode=Read", "Microsoft.ACE.OLEDB.12.0"},
        {"Jet named, ACE not registered", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\vl.accdb", false,
         "The database 'C:\\db\\vl.accdb' is an Access (ACE) database, but its provider Microsoft.ACE.OLEDB.12.0 is "
         "not "
         "installed on this computer.",
         "Microsoft.ACE.OLEDB.12.0"},
        {"a later ACE named", "Provider=Microsoft.ACE.OLEDB.16.0;Data Source=C:\\db\\vl.accdb", true,
         "Provider=Microsoft.ACE.OLEDB.16.0;Data Source=C:\\db\\vl.accdb", "Microsoft.ACE.OLEDB.16.0"},
        {"no provider named", "Data Source=\"C:\\db\\vl.accdb\";Password=pw", true,
         "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=\"C:\\db\\vl.accdb\";Password=pw", "Microsoft.ACE.OLEDB.12.0"},
    };
    for (const Case& c : cases) {
        memory::MemoryFileSystem fileSystem;
        fileSystem.makeFolders("C:\\db");
        fileSystem.writeFile("C:\\db\\vl.accdb", kAceHeader);
        RecordingEngine provider;
        RecordingEngine embedded;
        std::vector<std::string> asked;
        EngineChooser chooser(fileSystem,
                              notingRegistry(asked,
                                             [&](const std::string& name) {
                                                 return c.aceRegistered && name.rfind("Microsoft.ACE.", 0) == 0;
                                             }),
                              provider, embedded);
        std::string chosen;
        try {
            chooser.connect(c.connectionString, ConnectMode::ShareDenyNone);
            chosen = provider.connects.empty() ? "(none)" : provider.connects.back();
        } catch (const Error& error) {
            chosen = error.what();
        }
        EXPECT_EQ(chosen, c.chosen) << c.what;
        EXPECT_EQ(asked, std::vector<std::string>{c.asked}) << c.what;
        EXPECT_TRUE(embedded.connects.empty()) << c.what;
    }
}

TEST(EngineChooser, AsksOnlyAboutTheNamedProvider) {
    memory::MemoryFileSystem fileSystem;
    RecordingEngine provider;
    RecordingEngine embedded;
    std::vector<std::string> asked;
    EngineChooser chooser(fileSystem, notingRegistry(asked, [](const std::string&) { return false; }), provider,
                          embedded);
    chooser.connect("provider=microsoft.jet.oledb.4.0;Data Source=C:\\x.mdb", ConnectMode::ShareDenyNone);
    EXPECT_THROW(chooser.connect("Data Source=C:\\x.mdb", ConnectMode::ShareDenyNone), Error);
    EXPECT_EQ(asked, std::vector<std::string>{"microsoft.jet.oledb.4.0"});  // a case the provider matches
    EXPECT_EQ(embedded.connects.size(), 1u);
}

// Detection goes by content: the Jet and SQLite samples share the .mdb ending and still give
// different formats.
TEST(EngineChooser, FileFormatFromTheHeader) {
    memory::MemoryFileSystem fileSystem;
    fileSystem.writeFile("C:\\s.mdb", kSqliteHeader);
    fileSystem.writeFile("C:\\j.mdb", kJetHeader);
    fileSystem.writeFile("C:\\a.accdb", kAceHeader);
    // Four zero bytes and 15 letters make 19 bytes, so the file ends with the last letter of the
    // signature. The second byte is 0 here and 1 in kJetHeader, and both must be read as Jet.
    fileSystem.writeFile("C:\\exact.mdb", std::string("\0\0\0\0Standard Jet DB", 19));  // the signature is the end
    fileSystem.makeFolders("C:\\folder.mdb");
    EXPECT_EQ(detectDatabaseFileFormat(fileSystem, "C:\\s.mdb"), DatabaseFileFormat::Sqlite);
    EXPECT_EQ(detectDatabaseFileFormat(fileSystem, "C:\\j.mdb"), DatabaseFileFormat::Jet);
    EXPECT_EQ(detectDatabaseFileFormat(fileSystem, "C:\\a.accdb"), DatabaseFileFormat::Ace);
    EXPECT_EQ(detectDatabaseFileFormat(fileSystem, "C:\\exact.mdb"), DatabaseFileFormat::Jet);
    // A folder, a missing file and an empty path give Unknown instead of an exception, so a caller
    // can go on to its next rule without a check of its own.
    EXPECT_EQ(detectDatabaseFileFormat(fileSystem, "C:\\folder.mdb"), DatabaseFileFormat::Unknown);
    EXPECT_EQ(detectDatabaseFileFormat(fileSystem, "C:\\missing.mdb"), DatabaseFileFormat::Unknown);
    EXPECT_EQ(detectDatabaseFileFormat(fileSystem, ""), DatabaseFileFormat::Unknown);
}

}  // namespace
}  // namespace velmora::db
