// The install run's tally worded as a list of the missing parts.
#include "install/install_tally.h"

#include <vector>

namespace velmora::install {

namespace {

// A count with its noun in the list; nothing for none.
void addCount(std::vector<std::string>& parts, int count, const char* singular, const char* plural) {
    if (count > 0) parts.push_back(countOf(static_cast<std::size_t>(count), singular, plural));
}

}  // namespace

std::string countOf(std::size_t count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string describeMissingParts(const InstallTally& tally) {
    std::vector<std::string> parts;
    addCount(parts, tally.filesNotInstalled, "file", "files");
    addCount(parts, tally.linksNotMade, "link", "links");
    addCount(parts, tally.componentsNotRegistered, "component", "components");
    if (tally.databaseNotCopied) parts.push_back("the database");
    if (tally.recordIncomplete) parts.push_back("the installation record");
    if (tally.uninstallEntryIncomplete) parts.push_back("the uninstall entry");

    std::string list;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) list += i + 1 == parts.size() ? " and " : ", ";
        list += parts[i];
    }
    return list;
}

}  // namespace velmora::install
