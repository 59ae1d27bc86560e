// Writing the product's entry in Windows' list of installed programs.
#include "host/uninstall_entry.h"

namespace velmora {

UninstallEntryOutcome writeUninstallEntry(const uninstall_entry::Facts& facts, Registry& registry) {
    UninstallEntryOutcome outcome;
    const auto key = registry.createLocalMachine(uninstall_entry::kKeyPath);
    if (!key) {
        outcome.error = key.error();
        return outcome;
    }
    outcome.keyMade = true;
    outcome.removerUnknown = facts.windowsFolder.empty();
    for (const uninstall_entry::Value& value : uninstall_entry::valuesOf(facts)) {
        outcome.error = value.isNumber ? (*key)->writeDword(value.name, value.number)
                                       : (*key)->writeString(value.name, value.text);
        if (outcome.error != os_error::kSuccess) {
            outcome.failedValue = value.name;
            break;
        }
    }
    return outcome;
}

}  // namespace velmora
