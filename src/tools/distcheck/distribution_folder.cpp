// The distribution folder's own listing and the files in it that are no part of a distribution.
#include "tools/distcheck/distribution_folder.h"

#include "common/ascii.h"

namespace velmora::distcheck {

namespace {

// Lists what lies in a distribution folder besides its three own files and turns each such name
// into a warning. namesBesideTheDistribution does the listing and filters it, returning either the
// names or a failure text; reportStrayNames takes such names and uses isDll to pick the wording.
// Both tests look at names alone, ignoring case, and no file is opened.
bool isPartOfTheDistribution(const std::string& name) {
    for (const char* part : {kProgramName, kArchiveName, kSettingsName})
        if (ascii::equalIgnoringCase(name, part)) return true;
    return false;
}

bool isDll(const std::string& name) {
    // The size must exceed the extension's, which also keeps the substr start from wrapping below
    // zero: "a.DLL" is a DLL by this test, a file named just ".dll" is not.
    constexpr std::string_view kExtension = ".dll";
    return name.size() > kExtension.size() &&
           ascii::equalIgnoringCase(std::string_view(name).substr(name.size() - kExtension.size()), kExtension);
}

}  // namespace

TextResult<std::vector<std::string>> namesBesideTheDistribution(FileSystem& fileSystem, const std::string& folder,
                                                                char separator) {
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '/' && pattern.back() != '\\') pattern += separator;
    const OsResult<std::vector<DirectoryEntry>> listing = fileSystem.list(pattern + "*");
    if (!listing)
        return textFailure("cannot read the distribution folder " + folder + ": " +
                           fileSystem.describeError(listing.error()) + " (" + std::to_string(listing.error().code()) +
                           ")");
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : *listing)
        if (entry.name != "." && entry.name != ".." && !isPartOfTheDistribution(entry.name))
            names.push_back(entry.name);
    return names;
}

void reportStrayNames(const std::vector<std::string>& names, Report& report) {
    for (const std::string& name : names) {
        if (isDll(name))
            report.warning("dll-beside-setup", 0,
                           "\"" + name + "\" lies beside " + kProgramName +
                               ": Windows looks for a DLL in the program's folder first, so a DLL shipped there "
                               "can be loaded into the elevated setup program in place of the system's own; "
                               "remove it");
        else
            report.warning("stray-file", 0,
                           "\"" + name + "\" is no part of a distribution (" + kProgramName + ", " + kArchiveName +
                               ", " + kSettingsName + ") and would ship with it");
    }
}

}  // namespace velmora::distcheck
