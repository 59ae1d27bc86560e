// The command-line switches of unattended installs.
#include <gtest/gtest.h>

#include "unattended/switches.h"

namespace velmora::unattended {
namespace {

TEST(Switches, AFullUnattendedCommandLine) {
    const ParsedSwitches parsed = parseSwitches({"/verysilent", "/SUPPRESSMSGBOXES", "/DIR=D:\\My Apps\\Velmora",
                                                 "/TASKS= desktopicon , DemoData", "/CurrentUser",
                                                 "/THERAPIST=Dr Ann O'Neil; MD", "/RUN", "/LOG=C:\\setup.log",
                                                 "/closeApplications"});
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
    EXPECT_TRUE(s.closeApplications);
}

TEST(Switches, NoSwitchesIsTheWizardAsDesigned) {
    const ParsedSwitches parsed = parseSwitches({});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.switches.mode, RunMode::Interactive);
    EXPECT_FALSE(parsed.switches.tasks);
    EXPECT_EQ(parsed.switches.scope, Scope::AsDesigned);
    EXPECT_FALSE(parsed.switches.suppressMessageBoxes);
    EXPECT_FALSE(parsed.switches.closeApplications);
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

// One rule for every box: the box that reports a bad command line is skipped by it, so a roll-out
// with a typo next to -VERYSILENT ends with its exit code instead of waiting at a box, and a good
// command line carries its answer to the run's dialogs: /VERYSILENT alone shows no box either.
TEST(Switches, NoBoxesIsAskedForInEitherFormEvenBesideABadSwitch) {
    struct Case {
        std::vector<std::string> arguments;
        bool noBoxes;
    };
    const Case cases[] = {
        {{"/VERYSILENT", "/DIR=C:\\NewDir\\Sub"}, true},
        {{"-silent", "-suppressmsgboxes"}, true},
        {{"/SILENT", "/DIR=C:\\NewDir\\Sub"}, false},
        {{"-VERYSILENT", "-typo"}, true},
        {{"/verysilent", "/typo"}, true},
        {{"-SuppressMsgBoxes", "/DIR"}, true},
        {{"/SILENT", "-typo"}, false},
        {{"VERYSILENT"}, false},             // not a switch: the box explains that
        {{"/VERYSILENTLY"}, false},          // another name
        {{"/VERYSILENT=yes", "/x"}, true},   // a value does not change what was asked for
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asksForNoMessageBoxes(c.arguments), c.noBoxes) << c.arguments[0];
        const ParsedSwitches parsed = parseSwitches(c.arguments);
        if (parsed.error.empty()) {
            EXPECT_EQ(parsed.switches.suppressMessageBoxes, c.noBoxes) << c.arguments[0];
        }
        // Whatever the parse says, the form of the switch never decides: both marks parse alike.
        EXPECT_EQ(parseSwitches({c.arguments[0]}).switches.mode,
                  parseSwitches({"/" + c.arguments[0].substr(1)}).switches.mode) << c.arguments[0];
    }
}

// The help that answers a bad command line lists every switch the parser knows, each as it is
// typed: with its quotes gone, as the shell takes them, every item is a good command line.
TEST(Switches, TheHelpListsEverySwitchAsItIsTyped) {
    const std::string help = switchesHelp();
    EXPECT_EQ(help, "Switches: /SILENT, /VERYSILENT, /SUPPRESSMSGBOXES, /DIR=\"folder\", "
                    "/TASKS=\"desktopicon,startmenu,demodata\", /CURRENTUSER, /ALLUSERS, "
                    "/THERAPIST=\"name\", /RUN, /LOG=\"file\", /CLOSEAPPLICATIONS");
    std::vector<std::string> items = splitAtBlanks(help);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "Switches:");
    items.erase(items.begin());
    for (std::string& item : items) {
        if (item.back() == ',') item.pop_back();
        EXPECT_EQ(parseSwitches({item}).error, "") << item;
    }
}

TEST(Switches, TheRawCommandLineIsSplitAtBlanksWithoutQuotes) {
    EXPECT_EQ(splitAtBlanks("\"C:\\Setup Folder\\Setup.exe\"  -VERYSILENT\t/LOG=\"a b.log\""),
              (std::vector<std::string>{"C:\\Setup", "Folder\\Setup.exe", "-VERYSILENT", "/LOG=a", "b.log"}));
    EXPECT_TRUE(asksForNoMessageBoxes(splitAtBlanks("Setup.exe \"-VERYSILENT\" -typo")));
    EXPECT_TRUE(splitAtBlanks("").empty());
}

}  // namespace
}  // namespace velmora::unattended
