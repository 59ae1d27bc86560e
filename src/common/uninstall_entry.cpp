// The values of the product's entry in Windows' list of installed programs.
#include "common/uninstall_entry.h"

#include <algorithm>

#include "common/product.h"

namespace velmora::uninstall_entry {

namespace {

Value text(const char* name, std::string value) { return {name, false, std::move(value), 0}; }
Value number(const char* name, std::uint32_t value) { return {name, true, {}, value}; }

// Whole kilobytes, rounded up, as far as a REG_DWORD holds them.
std::uint32_t kilobytesOf(std::uint64_t bytes) {
    const std::uint64_t kilobytes = bytes / 1024 + (bytes % 1024 != 0);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(kilobytes, UINT32_MAX));
}

}  // namespace

std::vector<Value> valuesOf(const Facts& facts) {
    std::vector<Value> values{text("DisplayName", product::kProductName), text("DisplayVersion", product::kVersionText),
                              text("Publisher", product::kPublisher), text("InstallLocation", facts.installDir),
                              text("DisplayIcon", facts.installDir + product::kProgramFile)};
    // A command line, as Windows starts it: quoted, since the path may hold spaces.
    if (!facts.windowsFolder.empty())
        values.push_back(text(kUninstallString, "\"" + facts.windowsFolder + product::kRemoverFile + "\""));
    values.push_back(number("EstimatedSize", kilobytesOf(facts.installedBytes)));
    values.push_back(number("NoModify", 1));
    values.push_back(number("NoRepair", 1));
    return values;
}

}  // namespace velmora::uninstall_entry
