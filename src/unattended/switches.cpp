// The command-line switches of unattended installs: one table gives their names, what each does
// to the parse and how the help shows it.
#include "unattended/switches.h"

#include <algorithm>
#include <span>

#include "common/ascii.h"

namespace velmora::unattended {

namespace {

// Turns command-line arguments into a Switches value or the first error met. parseSwitches gets
// each name from switchName, checks it against two lists and stores the value, passing a task list
// on to parseTasks. asksForNoMessageBoxes shares switchName but validates nothing, so it also
// answers for arguments that parseSwitches rejects; splitAtBlanks can supply its words from a raw
// line.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The boxes /TASKS names, in the order the help lists them.
struct TaskDefinition {
    std::string_view name;
    bool Tasks::*box;
};
constexpr TaskDefinition kTasks[] = {
    {"desktopicon", &Tasks::desktopIcon}, {"startmenu", &Tasks::startMenu}, {"demodata", &Tasks::demoData}};

std::string taskNames(std::string_view separator) {
    std::string names;
    for (const TaskDefinition& task : kTasks) names.append(names.empty() ? "" : separator).append(task.name);
    return names;
}

// "desktopicon,startmenu,demodata": exactly the listed boxes are checked.
TextResult<Tasks> parseTasks(const std::string& list) {
    Tasks tasks;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string task = trimmed(list.substr(start, end - start));
        const auto known = std::find_if(std::begin(kTasks), std::end(kTasks), [&task](const TaskDefinition& known) {
            return ascii::equalIgnoringCase(known.name, task);
        });
        if (known != std::end(kTasks)) tasks.*known->box = true;
        else if (!task.empty()) return textFailure("Unknown task \"" + task + "\" (known: " + taskNames(", ") + ")");
        start = end + 1;
    }
    return tasks;
}

// What the switches seen so far make of the command line.
struct Parse {
    Switches switches;
    bool currentUser = false;
    bool allUsers = false;
};

struct SwitchDefinition {
    std::string_view name;  // upper case, without its mark
    // How the help shows the value ("\"folder\""); empty for a switch that takes none.
    std::string valueExample;
    // What the switch makes of the parse so far, or why its value cannot be used; `value` is
    // empty for a switch without one.
    TextResult<Parse> (*apply)(Parse parse, const std::string& value);
};

// Every switch, in the order the help lists them.
std::span<const SwitchDefinition> switchDefinitions() {
    static const SwitchDefinition definitions[] = {
        {"SILENT",
         {},
         [](Parse p, const std::string&) -> TextResult<Parse> {
             if (p.switches.mode != RunMode::VerySilent) p.switches.mode = RunMode::Silent;
             return p;
         }},
        {"VERYSILENT",
         {},
         [](Parse p, const std::string&) -> TextResult<Parse> {
             p.switches.mode = RunMode::VerySilent;
             return p;
         }},
        // Read with VERYSILENT by the one rule (asksForNoMessageBoxes).
        {"SUPPRESSMSGBOXES", {}, [](Parse p, const std::string&) -> TextResult<Parse> { return p; }},
        {"DIR", "\"folder\"",
         [](Parse p, const std::string& value) -> TextResult<Parse> {
             p.switches.installDir = value;
             return p;
         }},
        {"TASKS", std::string("\"").append(taskNames(",")).append("\""),
         [](Parse p, const std::string& value) -> TextResult<Parse> {
             TextResult<Tasks> tasks = parseTasks(value);
             if (!tasks) return textFailure(tasks.failure());
             p.switches.tasks = *tasks;
             return p;
         }},
        {"CURRENTUSER",
         {},
         [](Parse p, const std::string&) -> TextResult<Parse> {
             p.currentUser = true;
             return p;
         }},
        {"ALLUSERS",
         {},
         [](Parse p, const std::string&) -> TextResult<Parse> {
             p.allUsers = true;
             return p;
         }},
        {"THERAPIST", "\"name\"",
         [](Parse p, const std::string& value) -> TextResult<Parse> {
             p.switches.therapist = value;
             return p;
         }},
        {"RUN",
         {},
         [](Parse p, const std::string&) -> TextResult<Parse> {
             p.switches.runProduct = true;
             return p;
         }},
        // Where the log goes is read before the parse, by the one rule (logFileAskedFor).
        {"LOG", "\"file\"",
         [](Parse p, const std::string& value) -> TextResult<Parse> {
             if (value.empty()) return textFailure("The switch /LOG needs a file name");
             return p;
         }},
        {"CLOSEAPPLICATIONS",
         {},
         [](Parse p, const std::string&) -> TextResult<Parse> {
             p.switches.closeApplications = true;
             return p;
         }},
    };
    return definitions;
}

const SwitchDefinition* findSwitch(std::string_view name) {
    const std::span<const SwitchDefinition> definitions = switchDefinitions();
    const auto found = std::find_if(definitions.begin(), definitions.end(),
                                    [name](const SwitchDefinition& definition) { return definition.name == name; });
    return found == definitions.end() ? nullptr : &*found;
}

}  // namespace

std::string switchName(std::string_view argument) {
    // "-dir=C:\A" gives "DIR"; a lone "/" and "/=x" both give an empty name, so they count as no
    // switch.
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

// A blank splits even inside quotes, so "/DIR=C:\My Folder" becomes two words; runs of blanks add
// no empty ones.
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

std::optional<std::string> logFileAskedFor(const std::vector<std::string>& arguments) {
    std::optional<std::string> named;
    for (const std::string& argument : arguments) {
        if (switchName(argument) != "LOG") continue;
        const auto equals = argument.find('=');
        if (equals != std::string::npos && equals + 1 < argument.size()) named = argument.substr(equals + 1);
    }
    return named;
}

TextResult<Switches> parseSwitches(const std::vector<std::string>& arguments) {
    Parse parse;
    parse.switches.suppressMessageBoxes = asksForNoMessageBoxes(arguments);
    for (const std::string& argument : arguments) {
        const std::string name = switchName(argument);
        if (name.empty()) return textFailure("Unexpected argument \"" + argument + "\"");
        const SwitchDefinition* definition = findSwitch(name);
        if (!definition) return textFailure("Unknown switch \"" + argument + "\"");
        const bool takesValue = !definition->valueExample.empty();
        const auto equals = argument.find('=');
        if (takesValue != (equals != std::string::npos))
            return textFailure(takesValue ? "The switch /" + name + " needs a value (/" + name + "=...)"
                                          : "The switch /" + name + " takes no value");
        TextResult<Parse> applied = definition->apply(std::move(parse),
                                                      takesValue ? argument.substr(equals + 1) : std::string());
        if (!applied) return textFailure(applied.failure());
        parse = std::move(*applied);
    }
    if (parse.currentUser && parse.allUsers)
        return textFailure("The switches /CURRENTUSER and /ALLUSERS exclude each other");
    parse.switches.scope = parse.currentUser ? Scope::CurrentUser
                           : parse.allUsers  ? Scope::AllUsers
                                             : Scope::AsDesigned;
    return parse.switches;
}

std::string switchesHelp() {
    std::string help = "Switches: ";
    for (const SwitchDefinition& definition : switchDefinitions()) {
        if (&definition != &switchDefinitions().front()) help += ", ";
        help.append("/").append(definition.name);
        if (!definition.valueExample.empty()) help.append("=").append(definition.valueExample);
    }
    return help;
}

}  // namespace velmora::unattended
