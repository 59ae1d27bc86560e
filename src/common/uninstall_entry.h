// The product's entry in Windows' list of installed programs ("Apps & features", the list
// deployment tools read): the standard Uninstall key and every value the install run writes there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::uninstall_entry {

// Below HKEY_LOCAL_MACHINE, in the program's own registry view: a 32-bit Setup.exe on 64-bit
// Windows writes under Wow6432Node, where the list reads the entries of 32-bit programs. The
// key's name stays the same from version to version, so that a later version replaces the entry.
inline constexpr const char* kKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora";

// The value that starts the remover; it needs the Windows folder.
inline constexpr const char* kUninstallString = "UninstallString";

// One value: a REG_SZ text, or a REG_DWORD number.
struct Value {
    const char* name;
    bool isNumber;
    std::string text;
    std::uint32_t number;
};

// What the run knows when it writes the entry.
struct Facts {
    std::string installDir;            // as settled
    std::string windowsFolder;         // as the host reported it; empty when it did not
    std::uint64_t installedBytes = 0;  // the files this run installed
};

// Every value in the order written: DisplayName, DisplayVersion, Publisher, InstallLocation,
// DisplayIcon (the product's program), UninstallString (the remover in the Windows folder,
// quoted as a command line; left out when the Windows folder is unknown), EstimatedSize (in KB,
// rounded up), NoModify and NoRepair (the remover is the only action the setup offers).
std::vector<Value> valuesOf(const Facts& facts);

}  // namespace velmora::uninstall_entry
