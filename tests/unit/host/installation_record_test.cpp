// Writing the installation record, testing for it and reading it back (on the fake registry).
#include <gtest/gtest.h>

#include "common/error.h"
#include "host/installation_record.h"
#include "platform/fakes/fake_registry.h"

namespace velmora {
namespace {

constexpr const char* kKey = "Software\\Velmora";

const std::vector<std::string> kWriteOrder = {"InstallDir",        "CurrentVersion",   "MajorVersion",
                                              "MinorVersion",      "ReleaseNumber",    "BuildNumber",
                                              "NTVCurrentVersion", "UPDCurrentVersion"};

TEST(InstallationRecord, WritesTheEightValuesWithTheirTypesInOrder) {
    for (bool keyExistedBefore : {false, true}) {
        fakes::FakeRegistry registry;
        if (keyExistedBefore) {
            registry.setValue(kKey, "InstallDir", {reg_type::kString, "D:\\Old", 0});
            registry.setValue(kKey, "Other", {reg_type::kDword, {}, 7});
        }
        EXPECT_TRUE(WriteInstallationRecord("C:\\Program Files\\Velmora", registry).complete());
        fakes::FakeRegistry::Key* key = registry.key(kKey);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->writeOrder, kWriteOrder);
        struct Expected {
            const char* name;
            std::uint32_t type;
            const char* text;
            std::uint32_t number;
        };
        for (const Expected& e :
             {Expected{"INSTALLDIR", reg_type::kString, "C:\\Program Files\\Velmora", 0},
              Expected{"CURRENTVERSION", reg_type::kString, "2.0.1.023", 0},
              Expected{"MAJORVERSION", reg_type::kDword, "", 2}, Expected{"MINORVERSION", reg_type::kDword, "", 0},
              Expected{"RELEASENUMBER", reg_type::kDword, "", 1}, Expected{"BUILDNUMBER", reg_type::kDword, "", 23},
              Expected{"NTVCURRENTVERSION", reg_type::kString, "1.0.0.001", 0},
              Expected{"UPDCURRENTVERSION", reg_type::kString, "1.0.0.002", 0}}) {
            ASSERT_TRUE(key->values.count(e.name)) << e.name;
            const RegistryValue& value = key->values.at(e.name);
            EXPECT_EQ(value.type, e.type) << e.name;
            EXPECT_EQ(value.text, e.text) << e.name;
            EXPECT_EQ(value.number, e.number) << e.name;
        }
        EXPECT_EQ(key->values.size(), keyExistedBefore ? 9u : 8u) << "other values are left alone";
    }
}

TEST(InstallationRecord, TheFirstFailingWriteEndsTheWritingAndTheOutcomeNamesIt) {
    // Tries a failure at each of the eight positions. With failing = 3, InstallDir and
    // CurrentVersion are stored, MajorVersion is the name reported, and three writes were
    // attempted.
    for (int failing = 1; failing <= 8; ++failing) {
        fakes::FakeRegistry registry;
        registry.failWritesFrom = failing;
        // Declared outside the macro below, because it is still needed after the assignment made
        // there.
        RecordWriteOutcome outcome;
        EXPECT_NO_THROW(outcome = WriteInstallationRecord("C:\\V", registry)) << failing;
        EXPECT_FALSE(outcome.complete()) << failing;
        EXPECT_EQ(outcome.failedValue, kWriteOrder[failing - 1]) << failing;
        const std::vector<std::string> before(kWriteOrder.begin(), kWriteOrder.begin() + failing - 1);
        EXPECT_EQ(registry.key(kKey)->writeOrder, before) << failing;
        // The counter includes the refused attempt, so it equals the failing position. A larger
        // number would mean that writing went on after the failure. Values already written stay;
        // nothing is rolled back.
        EXPECT_EQ(registry.writes, failing) << "nothing is tried after the failure";
    }
}

TEST(InstallationRecord, AKeyThatCannotBeCreatedRaisesAndAKeyThatCannotBeReopenedIsAnIncompleteRecord) {
    struct Case {
        const char* what;
        bool keyExists, denyOpen, denyCreate;
        // How many openings succeed before the rest are refused; -1 sets no such limit. The third
        // case uses 1, so the first opening works and the second does not.
        int denyOpenAfter;
        bool raises;
    };
    // The first opening or creation decides whether the call raises. Once the key has been had, a
    // later refusal is reported through the outcome instead.
    for (const Case& c : {Case{"creation refused", false, false, true, -1, true},
                          Case{"existing key without full access", true, true, false, -1, true},
                          Case{"the second opening refused", true, false, false, 1, false}}) {
        fakes::FakeRegistry registry;
        if (c.keyExists) registry.ensureKey(kKey);
        registry.denyOpen = c.denyOpen;
        registry.denyCreate = c.denyCreate;
        registry.denyOpenAfter = c.denyOpenAfter;
        if (c.raises) {
            try {
                WriteInstallationRecord("C:\\V", registry);
                // Records the failure without leaving the test, so the remaining cases still run.
                ADD_FAILURE() << c.what << ": no error";
            } catch (const Error& error) {
                EXPECT_STREQ(error.what(), "Failed to create key \\Software\\Velmora") << c.what;
            }
        } else {
            RecordWriteOutcome outcome;
            EXPECT_NO_THROW(outcome = WriteInstallationRecord("C:\\V", registry)) << c.what;
            EXPECT_FALSE(outcome.complete()) << c.what;
            // An incomplete outcome with no name means the key could not be reopened; a failed
            // write would have named its value.
            EXPECT_EQ(outcome.failedValue, "") << c.what << ": no value was tried";
        }
        EXPECT_EQ(registry.writes, 0) << c.what;
    }
}

TEST(InstallationRecord, ExistsOnlyWhenTheKeyOpensWithFullAccess) {
    fakes::FakeRegistry registry;
    EXPECT_FALSE(InstallationRecordExists(registry));
    EXPECT_EQ(registry.key(kKey), nullptr) << "looking does not create";
    registry.ensureKey(kKey);
    EXPECT_TRUE(InstallationRecordExists(registry));
    // The key is still there, but without full access the answer is the same as for a missing one.
    registry.denyOpen = true;
    EXPECT_FALSE(InstallationRecordExists(registry));
}

TEST(InstallationRecord, ReadingStopsAtTheFirstFailureAndKeepsWhatItRead) {
    const RegistryValue text{reg_type::kString, "C:\\V", 0};
    const RegistryValue expandText{reg_type::kExpandString, "%ProgramFiles%\\V", 0};
    const RegistryValue binary{3, {}, 0};
    const RegistryValue dword2{reg_type::kDword, {}, 2};
    struct Case {
        const char* what;
        std::map<std::string, RegistryValue> values;
        const char* installDir;
        const char* currentVersion;
        bool versionRead;
    };
    const std::map<std::string, RegistryValue> numbers = {
        {"MajorVersion", dword2}, {"MinorVersion", dword2}, {"ReleaseNumber", dword2}, {"BuildNumber", dword2}};
    auto with = [&](std::map<std::string, RegistryValue> extra) {
        std::map<std::string, RegistryValue> all = numbers;
        for (auto& [name, value] : extra) all[name] = value;
        return all;
    };
    const std::vector<Case> cases = {
        {"everything", with({{"InstallDir", text}, {"CurrentVersion", text}}), "C:\\V", "C:\\V", true},
        {"missing texts read as empty", numbers, "", "", true},
        {"REG_EXPAND_SZ taken as stored", with({{"InstallDir", expandText}}), "%ProgramFiles%\\V", "", true},
        {"InstallDir of another type", with({{"InstallDir", dword2}}), "", "", false},
        {"CurrentVersion of another type", with({{"InstallDir", text}, {"CurrentVersion", binary}}), "C:\\V", "",
         false},
        {"a number stored as text", with({{"InstallDir", text}, {"MinorVersion", text}}), "C:\\V", "", false},
        {"a missing number", {{"InstallDir", text}, {"MajorVersion", dword2}}, "C:\\V", "", false},
    };
    for (const Case& c : cases) {
        fakes::FakeRegistry registry;
        for (const auto& [name, value] : c.values) registry.setValue(kKey, name, value);
        const auto key = registry.openLocalMachine(kKey);
        ASSERT_TRUE(key);
        const InstalledRecord record = readInstallationRecord(**key);
        EXPECT_EQ(record.installDir, c.installDir) << c.what;
        EXPECT_EQ(record.currentVersion, c.currentVersion) << c.what;
        EXPECT_EQ(record.version.has_value(), c.versionRead) << c.what;
        if (c.versionRead) {
            EXPECT_EQ(*record.version, (VersionParts{2, 2, 2, 2})) << c.what;
        }
    }
}

// A run that left parts out marks the record; a whole run removes the mark, whether or not one
// was there. The mark is read on its own: a record whose version cannot be read still tells it.
TEST(InstallationRecord, TheMarkOfAnIncompleteRunIsWrittenRemovedAndReadOnItsOwn) {
    fakes::FakeRegistry registry;
    EXPECT_EQ(markInstallationRecord(true, registry), os_error::kFileNotFound) << "no record, no mark";
    registry.setValue(kKey, "InstallDir", {reg_type::kDword, {}, 1});  // stops the reading at once
    const auto read = [&] { return readInstallationRecord(**registry.openLocalMachine(kKey)); };
    EXPECT_FALSE(read().incomplete);

    EXPECT_EQ(markInstallationRecord(true, registry), os_error::kSuccess);
    const RegistryValue& mark = registry.key(kKey)->values.at("INSTALLATIONINCOMPLETE");
    EXPECT_EQ(mark.type, reg_type::kDword);
    EXPECT_EQ(mark.number, 1u);
    EXPECT_TRUE(read().incomplete);
    EXPECT_FALSE(read().version.has_value());

    for (int removal = 0; removal < 2; ++removal) {  // the second finds nothing to remove
        EXPECT_EQ(markInstallationRecord(false, registry), os_error::kSuccess) << removal;
        EXPECT_FALSE(read().incomplete) << removal;
    }
    for (const RegistryValue& other :
         {RegistryValue{reg_type::kDword, {}, 0}, RegistryValue{reg_type::kString, "1", 0}}) {
        registry.setValue(kKey, kIncompleteMark, other);
        EXPECT_FALSE(read().incomplete) << "a mark of 0, or of another type, marks nothing";
    }
    registry.failWritesFrom = registry.writes + 1;
    EXPECT_EQ(markInstallationRecord(false, registry), os_error::kAccessDenied) << "a removal that fails is told";
}

}  // namespace
}  // namespace velmora
