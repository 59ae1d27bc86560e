// The command-line switches of unattended installs.
#include <gtest/gtest.h>

#include "unattended/switches.h"

namespace velmora::unattended {
namespace {

TEST(Switches, AFullUnattendedCommandLine) {
    const ParsedSwitches parsed = parseSwitches({"/verysilent", "/SUPPRESSMSGBOXES", "/DIR=D:\\My Apps\\Velmora",
                                                 "/TASKS= desktopicon , DemoData", "/CurrentUser",
                                                 "/THERAPIST=Dr Ann O'Neil; MD", "/RUN", "/LOG=C:\\setup.log"});
    ASSERT_EQ(parsed.error, "");
    const Switches& s = parsed.switches;
    EXPECT_EQ(s.mode, RunMode::VerySilent);
    EXPECT_TRUE(s.suppressMessageBoxes);
    EXPECT_EQ(s.installDir, "D:\\My Apps\\Velmora");
    ASSERT_TRUE(s.tasks);
    EXPECT_TRUE(s.tasks->desktopIcon);
    EXPECT_FALSE(s.tasks->startMenu);
    EXPECT_TRUE(s.tasks->demoData);
    EXPECT_EQ(s.scope, Scope::CurrentUser);
    EXPECT_EQ(s.therapist, "Dr Ann O'Neil; MD");
    EXPECT_TRUE(s.runProduct);
    EXPECT_EQ(s.logFile, "C:\\setup.log");
}

TEST(Switches, NoSwitchesIsTheWizardAsDesigned) {
    const ParsedSwitches parsed = parseSwitches({});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.switches.mode, RunMode::Interactive);
    EXPECT_FALSE(parsed.switches.tasks);
    EXPECT_EQ(parsed.switches.scope, Scope::AsDesigned);
    EXPECT_FALSE(parsed.switches.suppressMessageBoxes);
}

TEST(Switches, ModesAndEmptyTaskList) {
    EXPECT_EQ(parseSwitches({"/SILENT"}).switches.mode, RunMode::Silent);
    EXPECT_EQ(parseSwitches({"/SILENT", "/VERYSILENT"}).switches.mode, RunMode::VerySilent);
    EXPECT_EQ(parseSwitches({"/VERYSILENT", "/SILENT"}).switches.mode, RunMode::VerySilent);
    const ParsedSwitches none = parseSwitches({"/TASKS="});
    ASSERT_TRUE(none.switches.tasks);
    EXPECT_FALSE(none.switches.tasks->desktopIcon || none.switches.tasks->startMenu || none.switches.tasks->demoData);
    EXPECT_EQ(parseSwitches({"/ALLUSERS"}).switches.scope, Scope::AllUsers);
}

TEST(Switches, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"/QUIET"}, "Unknown switch \"/QUIET\""},
        {{"install"}, "Unexpected argument \"install\""},
        {{"/DIR"}, "The switch /DIR needs a value (/DIR=...)"},
        {{"/SILENT=yes"}, "The switch /SILENT takes no value"},
        {{"/TASKS=desktopicon,icons"}, "Unknown task \"icons\" (known: desktopicon, startmenu, demodata)"},
        {{"/CURRENTUSER", "/ALLUSERS"}, "The switches /CURRENTUSER and /ALLUSERS exclude each other"},
        {{"/LOG="}, "The switch /LOG needs a file name"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseSwitches(c.arguments).error, c.error) << c.arguments[0];
}

}  // namespace
}  // namespace velmora::unattended
