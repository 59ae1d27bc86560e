// The product's entry in Windows' list of installed programs, written on the fake registry.
#include <gtest/gtest.h>

#include "host/uninstall_entry.h"
#include "platform/fakes/fake_registry.h"

namespace velmora {
namespace {

constexpr const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora";

RegistryValue text(const char* value) { return {reg_type::kString, value, 0}; }
RegistryValue number(std::uint32_t value) { return {reg_type::kDword, {}, value}; }

void expectValue(fakes::FakeRegistry::Key& key, const std::string& name, const RegistryValue& expected) {
    ASSERT_TRUE(key.values.count(name)) << name;
    const RegistryValue& value = key.values.at(name);
    EXPECT_EQ(value.type, expected.type) << name;
    EXPECT_EQ(value.text, expected.text) << name;
    EXPECT_EQ(value.number, expected.number) << name;
}

TEST(UninstallEntry, WritesEveryValueOfWindowsListInOrder) {
    fakes::FakeRegistry registry;
    registry.setValue(kKey, "DisplayName", text("an older name"));  // an earlier version's entry
    const UninstallEntryOutcome outcome = writeUninstallEntry({"C:\\Program Files\\Velmora", "C:\\windows", 1025},
                                                              registry);
    EXPECT_TRUE(outcome.complete());
    fakes::FakeRegistry::Key& key = *registry.key(kKey);
    EXPECT_EQ(key.writeOrder,
              (std::vector<std::string>{"DisplayName", "DisplayVersion", "Publisher", "InstallLocation", "DisplayIcon",
                                        "UninstallString", "EstimatedSize", "NoModify", "NoRepair"}));
    expectValue(key, "DISPLAYNAME", text("Velmora 2006 Standard Edition"));
    expectValue(key, "DISPLAYVERSION", text("2.0.1.023"));
    expectValue(key, "PUBLISHER", text("Velmora Software"));
    expectValue(key, "INSTALLLOCATION", text("C:\\Program Files\\Velmora"));
    expectValue(key, "DISPLAYICON", text("C:\\Program Files\\Velmora\\Velmora.exe"));
    expectValue(key, "UNINSTALLSTRING", text("\"C:\\windows\\VLRemove.exe\""));
    expectValue(key, "ESTIMATEDSIZE", number(2));  // kilobytes, rounded up
    expectValue(key, "NOMODIFY", number(1));
    expectValue(key, "NOREPAIR", number(1));
}

TEST(UninstallEntry, EachWayItFallsShortIsTold) {
    struct Case {
        const char* what;
        std::string windowsFolder;
        bool denyCreate;
        int failWritesFrom;
        bool keyMade;
        const char* failedValue;
        bool removerUnknown;
    };
    for (const Case& c : {Case{"the key cannot be created", "C:\\windows", true, 0, false, "", false},
                          Case{"the third value cannot be written", "C:\\windows", false, 3, true, "Publisher", false},
                          Case{"no Windows folder: no remover to start", "", false, 0, true, "", true}}) {
        fakes::FakeRegistry registry;
        registry.denyCreate = c.denyCreate;
        registry.failWritesFrom = c.failWritesFrom;
        const UninstallEntryOutcome outcome = writeUninstallEntry({"C:\\V", c.windowsFolder, 0}, registry);
        EXPECT_FALSE(outcome.complete()) << c.what;
        EXPECT_EQ(outcome.keyMade, c.keyMade) << c.what;
        EXPECT_EQ(outcome.failedValue, c.failedValue) << c.what;
        EXPECT_EQ(outcome.removerUnknown, c.removerUnknown) << c.what;
        if (c.removerUnknown) {
            EXPECT_EQ(registry.key(kKey)->values.count("UNINSTALLSTRING"), 0u) << c.what;
            EXPECT_EQ(registry.key(kKey)->values.size(), 8u) << c.what << ": every other value is written";
        }
    }
}

}  // namespace
}  // namespace velmora
