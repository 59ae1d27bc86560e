// The command-line switches of unattended installs, on the model of the established Windows
// installers (the table in switches.cpp names each, and the help lists them from it).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_result.h"

namespace velmora::unattended {

enum class RunMode {
    Interactive,  // the wizard as a user walks it
    Silent,       // the window shows the progress; the program answers the pages itself
    VerySilent,   // no window at all
};

enum class Scope { AsDesigned, CurrentUser, AllUsers };

struct Tasks {
    bool desktopIcon = false;
    bool startMenu = false;
    bool demoData = false;
};

struct Switches {
    RunMode mode = RunMode::Interactive;
    // No message box is shown: each takes its default answer, logged (asksForNoMessageBoxes).
    bool suppressMessageBoxes = false;
    std::optional<std::string> installDir;
    std::optional<Tasks> tasks;  // unset: the boxes keep their design state
    Scope scope = Scope::AsDesigned;
    std::optional<std::string> therapist;
    bool runProduct = false;
    // Programs that hold the product's files open are asked to close before the extraction.
    bool closeApplications = false;
};

// Parses the program's arguments (without the program name), as the shell splits them: a switch
// "/DIR=C:\My Folder" arrives whole once its quotes are gone. Switch names ignore case. The
// switches, or why the command line cannot be used.
TextResult<Switches> parseSwitches(const std::vector<std::string>& arguments);

// What a bad command line is answered with: every switch the parser knows, each as it is typed
// ("Switches: /SILENT, ..., /DIR=\"folder\", ...").
std::string switchesHelp();

// The one rule for what is a switch: an argument that starts with '/' or '-'; its name is what
// follows, up to an '=', upper-cased. Empty for an argument that is not a switch.
std::string switchName(std::string_view argument);

// The one rule for whether a run shows message boxes: none with VERYSILENT or SUPPRESSMSGBOXES,
// in either form (a run without a window has nobody to answer them). Every box goes by it: the
// parse puts its answer into Switches::suppressMessageBoxes, and a bad command line, which has no
// parse, asks it directly, so that a roll-out with a mistyped switch ends with its exit code
// instead of waiting at a box.
bool asksForNoMessageBoxes(const std::vector<std::string>& arguments);

// The one rule for where the log goes: the file the last /LOG="file" names, in either form (a
// /LOG without a file is passed over). Read before the parse judges the command line, so that a
// bad one is still logged where it asks, wherever its /LOG stands.
std::optional<std::string> logFileAskedFor(const std::vector<std::string>& arguments);

// A raw command line split at blanks with its quotes dropped: enough for asksForNoMessageBoxes
// where the shell's splitting cannot be used yet.
std::vector<std::string> splitAtBlanks(std::string_view commandLine);

}  // namespace velmora::unattended
