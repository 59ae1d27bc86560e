// The command-line switches of unattended installs.
#include "unattended/switches.h"

#include <algorithm>

#include "common/ascii.h"

namespace velmora::unattended {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "desktopicon,startmenu,demodata": exactly the listed boxes are checked.
std::optional<Tasks> parseTasks(const std::string& list, std::string& error) {
    Tasks tasks;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string task = ascii::toUpper(trimmed(list.substr(start, end - start)));
        if (task == "DESKTOPICON") tasks.desktopIcon = true;
        else if (task == "STARTMENU") tasks.startMenu = true;
        else if (task == "DEMODATA") tasks.demoData = true;
        else if (!task.empty()) {
            error = "Unknown task \"" + trimmed(list.substr(start, end - start)) +
                    "\" (known: desktopicon, startmenu, demodata)";
            return std::nullopt;
        }
        start = end + 1;
    }
    return tasks;
}

}  // namespace

std::string switchName(std::string_view argument) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return {};
    const std::string_view afterMark = argument.substr(1);
    return ascii::toUpper(afterMark.substr(0, afterMark.find('=')));
}

bool asksForNoMessageBoxes(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        const std::string name = switchName(argument);
        return name == "VERYSILENT" || name == "SUPPRESSMSGBOXES";
    });
}

std::vector<std::string> splitAtBlanks(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : commandLine) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else if (c != '"') {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

ParsedSwitches parseSwitches(const std::vector<std::string>& arguments) {
    ParsedSwitches parsed;
    Switches& s = parsed.switches;
    s.suppressMessageBoxes = asksForNoMessageBoxes(arguments);
    bool currentUser = false;
    bool allUsers = false;
    for (const std::string& argument : arguments) {
        const std::string name = switchName(argument);
        if (name.empty()) {
            parsed.error = "Unexpected argument \"" + argument + "\"";
            return parsed;
        }
        const auto equals = argument.find('=');
        const std::optional<std::string> value =
            equals == std::string::npos ? std::nullopt : std::optional<std::string>(argument.substr(equals + 1));
        static const char* const kFlags[] = {"SILENT",   "VERYSILENT", "SUPPRESSMSGBOXES", "CURRENTUSER",
                                              "ALLUSERS", "RUN",        "CLOSEAPPLICATIONS"};
        static const char* const kValued[] = {"DIR", "TASKS", "THERAPIST", "LOG"};
        const bool isFlag = std::find(std::begin(kFlags), std::end(kFlags), name) != std::end(kFlags);
        const bool isValued = std::find(std::begin(kValued), std::end(kValued), name) != std::end(kValued);
        if (!isFlag && !isValued) {
            parsed.error = "Unknown switch \"" + argument + "\"";
            return parsed;
        }
        if (isValued != value.has_value()) {
            parsed.error = isValued ? "The switch /" + name + " needs a value (/" + name + "=...)"
                                    : "The switch /" + name + " takes no value";
            return parsed;
        }
        if (name == "SILENT") {
            if (s.mode != RunMode::VerySilent) s.mode = RunMode::Silent;
        } else if (name == "VERYSILENT") {
            s.mode = RunMode::VerySilent;
        } else if (name == "SUPPRESSMSGBOXES") {
            // Read with VERYSILENT by the one rule above.
        } else if (name == "DIR") {
            s.installDir = *value;
        } else if (name == "TASKS") {
            s.tasks = parseTasks(*value, parsed.error);
            if (!parsed.error.empty()) return parsed;
        } else if (name == "CURRENTUSER") {
            currentUser = true;
        } else if (name == "ALLUSERS") {
            allUsers = true;
        } else if (name == "THERAPIST") {
            s.therapist = *value;
        } else if (name == "RUN") {
            s.runProduct = true;
        } else if (name == "CLOSEAPPLICATIONS") {
            s.closeApplications = true;
        } else {  // LOG
            if (value->empty()) {
                parsed.error = "The switch /LOG needs a file name";
                return parsed;
            }
            s.logFile = *value;
        }
    }
    if (currentUser && allUsers) {
        parsed.error = "The switches /CURRENTUSER and /ALLUSERS exclude each other";
        return parsed;
    }
    s.scope = currentUser ? Scope::CurrentUser : allUsers ? Scope::AllUsers : Scope::AsDesigned;
    return parsed;
}

}  // namespace velmora::unattended
