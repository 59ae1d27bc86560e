// The command-line switches of unattended installs.
#include <gtest/gtest.h>

#include "unattended/switches.h"

namespace velmora::unattended {
namespace {

TEST(Switches, AFullUnattendedCommandLine) {
    const std::vector<std::string> arguments = {"/verysilent",
                                                "/SUPPRESSMSGBOXES",
                                                "/DIR=D:\\My Apps\\Velmora",
                                                "/TASKS= desktopicon , DemoData",
                                                "/CurrentUser",
                                                "/THERAPIST=Dr Ann O'Neil; MD",
                                                "/RUN",
                                                "/LOG=C:\\setup.log",
                                                "/closeApplications"};
    const TextResult<Switches> parsed = parseSwitches(arguments);
    ASSERT_TRUE(parsed) << parsed.failure();
    const Switches& s = *parsed;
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
    EXPECT_EQ(logFileAskedFor(arguments), "C:\\setup.log");
    EXPECT_TRUE(s.closeApplications);
}

TEST(Switches, NoSwitchesIsTheWizardAsDesigned) {
    const TextResult<Switches> parsed = parseSwitches({});
    ASSERT_TRUE(parsed) << parsed.failure();
    EXPECT_EQ(parsed->mode, RunMode::Interactive);
    EXPECT_FALSE(parsed->tasks);
    EXPECT_EQ(parsed->scope, Scope::AsDesigned);
    EXPECT_FALSE(parsed->suppressMessageBoxes);
    EXPECT_FALSE(parsed->closeApplications);
    EXPECT_FALSE(logFileAskedFor({}));
}

TEST(Switches, ModesAndEmptyTaskList) {
    EXPECT_EQ(parseSwitches({"/SILENT"})->mode, RunMode::Silent);
    EXPECT_EQ(parseSwitches({"/SILENT", "/VERYSILENT"})->mode, RunMode::VerySilent);
    EXPECT_EQ(parseSwitches({"/VERYSILENT", "/SILENT"})->mode, RunMode::VerySilent);
    const TextResult<Switches> none = parseSwitches({"/TASKS="});
    ASSERT_TRUE(none && none->tasks);
    EXPECT_FALSE(none->tasks->desktopIcon || none->tasks->startMenu || none->tasks->demoData);
    EXPECT_EQ(parseSwitches({"/ALLUSERS"})->scope, Scope::AllUsers);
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
    for (const Case& c : cases) {
        const TextResult<Switches> parsed = parseSwitches(c.arguments);
        ASSERT_FALSE(parsed) << c.arguments[0];
        EXPECT_EQ(parsed.failure(), c.error) << c.arguments[0];
    }
}

// A bad command line is still logged where it asks: the log's file is read before the parse judges
// the command line, whatever stands before or after its /LOG; the last /LOG that names a file wins.
TEST(Switches, TheLogGoesWhereTheCommandLineAsksEvenBesideAMistake) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> logFile;
    };
    const Case cases[] = {
        {{"/typo", "/LOG=C:\\after.log"}, "C:\\after.log"},
        {{"-log=C:\\before.log", "install"}, "C:\\before.log"},
        {{"/LOG=C:\\first.log", "/SILENT", "/Log=C:\\second.log"}, "C:\\second.log"},
        {{"/LOG=C:\\named.log", "/LOG="}, "C:\\named.log"},
        {{"/LOG"}, std::nullopt},
        {{"/LOG="}, std::nullopt},
        {{"LOG=C:\\not-a-switch.log"}, std::nullopt},
        {{"/LOGFILE=C:\\another-name.log"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(logFileAskedFor(c.arguments), c.logFile) << c.arguments[0];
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
        {{"VERYSILENT"}, false},            // not a switch: the box explains that
        {{"/VERYSILENTLY"}, false},         // another name
        {{"/VERYSILENT=yes", "/x"}, true},  // a value does not change what was asked for
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asksForNoMessageBoxes(c.arguments), c.noBoxes) << c.arguments[0];
        const TextResult<Switches> parsed = parseSwitches(c.arguments);
        if (parsed) {
            EXPECT_EQ(parsed->suppressMessageBoxes, c.noBoxes) << c.arguments[0];
        }
        // Whatever the parse says, the form of the switch never decides: both marks parse alike.
        const TextResult<Switches> dash = parseSwitches({c.arguments[0]});
        const TextResult<Switches> slash = parseSwitches({"/" + c.arguments[0].substr(1)});
        ASSERT_EQ(dash.ok(), slash.ok()) << c.arguments[0];
        if (dash) {
            EXPECT_EQ(dash->mode, slash->mode) << c.arguments[0];
        }
    }
}

// The help that answers a bad command line lists every switch the parser knows, each as it is
// typed: with its quotes gone, as the shell takes them, every item is a good command line.
TEST(Switches, TheHelpListsEverySwitchAsItIsTyped) {
    const std::string help = switchesHelp();
    EXPECT_EQ(help,
              "Switches: /SILENT, /VERYSILENT, /SUPPRESSMSGBOXES, /DIR=\"folder\", "
              "/TASKS=\"desktopicon,startmenu,demodata\", /CURRENTUSER, /ALLUSERS, "
              "/THERAPIST=\"name\", /RUN, /LOG=\"file\", /CLOSEAPPLICATIONS");
    std::vector<std::string> items = splitAtBlanks(help);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "Switches:");
    items.erase(items.begin());
    for (std::string& item : items) {
        if (item.back() == ',') item.pop_back();
        const TextResult<Switches> parsed = parseSwitches({item});
        EXPECT_TRUE(parsed) << item << ": " << parsed.failure();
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
