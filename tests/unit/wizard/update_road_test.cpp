// The show handler's choice between a new installation and the update roads, by record.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "common/error.h"
#include "support/wizard_harness.h"

namespace velmora {
namespace {

using testing::WizardHarness;

// Writes an installation record into the fake registry, runs the show handler and checks which
// road it takes: new installation, update, or nothing to update. The record helpers build a
// complete record and then bend one value of it, so each table row differs in a single respect.
// Each row runs on its own harness and is checked for page, buttons, texts, temp folder and, where
// there is nothing to update, what Finish starts. A last test lets the record vanish between two
// openings and expects the program to end.
constexpr const char* kKey = "Software\\Velmora";
constexpr const char* kSame = "Your installed version and Setup version are the same.";
constexpr const char* kNewer = "Your installed version is more up to date then the Setup version.";

// RegistryValue is filled by position as type, text and number; each helper leaves the slot its
// type does not use empty or zero.
RegistryValue text(const char* value) { return {reg_type::kString, value, 0}; }
RegistryValue number(std::uint32_t value) { return {reg_type::kDword, {}, value}; }

std::map<std::string, RegistryValue> record(std::uint32_t major, std::uint32_t minor, std::uint32_t release,
                                            std::uint32_t build, const char* installDir = "C:\\Apps\\Velmora") {
    return {{"InstallDir", text(installDir)}, {"CurrentVersion", text("x")},      {"MajorVersion", number(major)},
            {"MinorVersion", number(minor)},  {"ReleaseNumber", number(release)}, {"BuildNumber", number(build)}};
}

// Takes the map by value, so the edit changes its own copy and a whole case fits into one table
// row.
template <typename Edit>
std::map<std::string, RegistryValue> edited(std::map<std::string, RegistryValue> values, Edit edit) {
    edit(values);
    return values;
}

std::map<std::string, RegistryValue> marked(std::map<std::string, RegistryValue> values, std::uint32_t mark) {
    values["InstallationIncomplete"] = number(mark);
    return values;
}

// Same and Newer both end on the completion page and differ there in the details text alone.
enum class Road { NewInstall, Update, Same, Newer };

struct Case {
    const char* what;
    std::optional<std::map<std::string, RegistryValue>> values;  // nullopt: no record
    Road road;
    // The directory expected in FInstallDir after the handler, which is not always what the record
    // holds: one of the wrong type gives "".
    const char* installDir;
};

TEST(UpdateRoad, EachRecordLeadsToItsFirstPage) {
    const std::vector<Case> cases = {
        {"no record", std::nullopt, Road::NewInstall, ""},
        {"2.0.1.23, this version", record(2, 0, 1, 23), Road::Same, "C:\\Apps\\Velmora"},
        {"2.0.1.5, older", record(2, 0, 1, 5), Road::Update, "C:\\Apps\\Velmora"},
        {"2.0.1.100, newer", record(2, 0, 1, 100), Road::Newer, "C:\\Apps\\Velmora"},
        {"2.0.2.0, newer", record(2, 0, 2, 0), Road::Newer, "C:\\Apps\\Velmora"},
        {"1.9.9.999, older", record(1, 9, 9, 999), Road::Update, "C:\\Apps\\Velmora"},
        {"InstallDir without CurrentVersion still reads the numbers",
         edited(record(2, 0, 1, 23), [](auto& v) { v.erase("CurrentVersion"); }), Road::Same, "C:\\Apps\\Velmora"},
        {"CurrentVersion as REG_EXPAND_SZ",
         edited(record(2, 0, 1, 23),
                [](auto& v) {
                    v["CurrentVersion"] = {reg_type::kExpandString, "%x%", 0};
                }),
         Road::Same, "C:\\Apps\\Velmora"},
        {"MajorVersion of the wrong type: unreadable version",
         edited(record(2, 0, 1, 23), [](auto& v) { v["MajorVersion"] = text("2"); }), Road::Update,
         "C:\\Apps\\Velmora"},
        {"InstallDir of the wrong type: nothing read",
         edited(record(2, 0, 1, 23), [](auto& v) { v["InstallDir"] = number(1); }), Road::Update, ""},
        {"BuildNumber missing: unreadable version", edited(record(9, 0, 0, 0), [](auto& v) { v.erase("BuildNumber"); }),
         Road::Update, "C:\\Apps\\Velmora"},
        {"a build wider than its slot", record(2, 0, 1, 1000), Road::Newer, "C:\\Apps\\Velmora"},
        {"a build that is -1 as a signed number", record(2, 0, 1, 0xFFFFFFFFu), Road::Newer, "C:\\Apps\\Velmora"},
        {"a key beyond 2^31", record(3000, 0, 0, 0), Road::Newer, "C:\\Apps\\Velmora"},
        {"a longer key of an older version", record(1, 100, 0, 0), Road::Update, "C:\\Apps\\Velmora"},
        {"an empty InstallDir", record(2, 0, 1, 23, ""), Road::Same, ""},
        {"no InstallDir", edited(record(2, 0, 1, 23), [](auto& v) { v.erase("InstallDir"); }), Road::Same, ""},
        // A run that left parts out marked its record: this version installs again, into the
        // recorded directory; other versions take their roads as before.
        {"this version, marked incomplete", marked(record(2, 0, 1, 23), 1), Road::NewInstall, "C:\\Apps\\Velmora"},
        {"this version, marked incomplete, without InstallDir",
         marked(edited(record(2, 0, 1, 23), [](auto& v) { v.erase("InstallDir"); }), 1), Road::NewInstall, ""},
        {"an older version, marked incomplete", marked(record(2, 0, 1, 5), 1), Road::Update, "C:\\Apps\\Velmora"},
        {"a newer version, marked incomplete", marked(record(2, 0, 1, 100), 1), Road::Newer, "C:\\Apps\\Velmora"},
        {"this version, a mark of 0", marked(record(2, 0, 1, 23), 0), Road::Same, "C:\\Apps\\Velmora"},
    };
    for (const Case& c : cases) {
        WizardHarness h;
        if (c.values)
            for (const auto& [name, value] : *c.values) h.registry.setValue(kKey, name, value);
        h.fileSystem.writeFile("C:\\Apps\\Velmora\\temp\\MainProgramList.txt", "manifest");
        h.fileSystem.writeFile("C:\\temp\\unrelated.txt", "not the setup's");  // the current drive's \temp
        TfmMain& form = h.create();  // the creation handler's archive message is not this test's
        const std::size_t dialogsBefore = h.driver.dialogs().size();
        h.application.runHandler([&form] { form.FormShow(); });

        const bool nothingToUpdate = c.road == Road::Same || c.road == Road::Newer;
        const char* page = c.road == Road::NewInstall ? "tsIntro"
                           : c.road == Road::Update   ? "tsUpdateOptions"
                                                      : "tsSetupComplete";
        EXPECT_EQ(form.pcSetup.activePage()->name(), page) << c.what;
        EXPECT_EQ(form.FNewInstall, c.road == Road::NewInstall) << c.what;
        EXPECT_EQ(form.FUpdateInstall, c.road != Road::NewInstall) << c.what;
        EXPECT_EQ(form.FInstallDir, c.installDir) << c.what;
        // A new installation proposes the recorded directory when there is one.
        const std::string proposed = c.road == Road::NewInstall && *c.installDir ? c.installDir
                                                                                 : "C:\\Program Files\\Velmora";
        EXPECT_EQ(form.edInstallDir.text(), proposed) << c.what;
        EXPECT_EQ(form.FDefaultInstallDir, proposed) << c.what;
        EXPECT_EQ(form.btNext.visible(), !nothingToUpdate) << c.what;
        EXPECT_EQ(form.btNext.enabled(), c.road == Road::NewInstall) << c.what;
        EXPECT_EQ(form.btNext.caption(), "Next >") << c.what;
        EXPECT_FALSE(form.btBack.visible()) << c.what;
        EXPECT_EQ(form.btCancel.caption(), nothingToUpdate ? "Finish" : "Cancel") << c.what;
        EXPECT_EQ(form.FNextPage, c.road == Road::NewInstall ? kLicenseAgreementPage
                                  : c.road == Road::Update   ? kUpdateOptionsPage
                                                             : kIntroPage)
            << c.what;
        if (c.road == Road::NewInstall) {
            EXPECT_EQ(form.laIntro.caption(), "Click the 'Next >' button to continue the installation.") << c.what;
        }
        if (c.road == Road::Update) {
            EXPECT_EQ(form.Label6.caption(), "Update Options") << c.what;
            EXPECT_EQ(form.Label2.caption(), "Click the [Next >] button to update your system to version ") << c.what;
        }
        if (nothingToUpdate) {
            EXPECT_EQ(form.laSetupCompleteTitle.caption(), "Nothing to Update") << c.what;
            EXPECT_EQ(form.laSetupCompleteDetails.caption(), c.road == Road::Same ? kSame : kNewer) << c.what;
            EXPECT_TRUE(form.cbRunVL.visible()) << c.what;
            EXPECT_FALSE(form.cbRunVL.checked()) << c.what;
        }
        // Only "Nothing to Update" with a known install directory clears its temp folder.
        const bool cleared = nothingToUpdate && std::string(c.installDir) == "C:\\Apps\\Velmora";
        EXPECT_EQ(h.fileSystem.exists("C:\\Apps\\Velmora\\temp"), !cleared) << c.what;
        EXPECT_TRUE(h.fileSystem.exists("C:\\temp\\unrelated.txt")) << c.what;
        EXPECT_EQ(h.driver.dialogs().size(), dialogsBefore) << c.what;

        // Finish with "Run Velmora now?" starts the product from the recorded directory, and from
        // nowhere when that directory is unknown.
        if (nothingToUpdate) {
            h.driver.click("cbRunVL");
            h.driver.click("btCancel");
            EXPECT_TRUE(h.driver.closed()) << c.what;
            if (*c.installDir) {
                ASSERT_EQ(h.launcher.starts.size(), 1u) << c.what;
                EXPECT_EQ(h.launcher.starts[0].fileName, std::string(c.installDir) + "\\Velmora.exe") << c.what;
                EXPECT_EQ(h.launcher.starts[0].startDir, c.installDir) << c.what;
            } else {
                EXPECT_TRUE(h.launcher.starts.empty()) << c.what;
            }
        }
    }
}

TEST(UpdateRoad, ARecordThatCannotBeOpenedAgainEndsTheProgramAfterTheBox) {
    WizardHarness h;
    for (const auto& [name, value] : record(2, 0, 1, 23)) h.registry.setValue(kKey, name, value);
    h.fileSystem.writeFile("C:\\Apps\\Velmora\\temp\\MainProgramList.txt", "manifest");
    h.registry.denyOpenAfter = 1;  // found by the first look, refused by the second opening
    TfmMain& form = h.create();
    const std::size_t dialogsBefore = h.driver.dialogs().size();
    try {
        h.application.runHandler([&form] { form.FormShow(); });
        ADD_FAILURE() << "the program went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.exitCode, kExitFatal);
    }
    // The box was shown (and answered) before the end: the driver recorded it.
    ASSERT_EQ(h.driver.dialogs().size(), dialogsBefore + 1);
    const testing::ShownDialog& box = h.driver.dialogs().back();
    EXPECT_EQ(box.kind, DialogKind::Error);
    EXPECT_EQ(box.caption, "Error");  // a message dialog of the error kind, not the default error handler's box
    EXPECT_EQ(box.text, "System Settings Are Missing. Error 231");
    // Nothing was changed: no directory taken, no temp folder cleared.
    EXPECT_EQ(h.form->FInstallDir, "");
    EXPECT_TRUE(h.fileSystem.exists("C:\\Apps\\Velmora\\temp\\MainProgramList.txt"));
    EXPECT_EQ(h.form->pcSetup.activePage()->name(), "tsIntro");
}

}  // namespace
}  // namespace velmora
