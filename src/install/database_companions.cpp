// The companion files of a database: their names and which of them lie beside it.
#include "install/database_companions.h"

namespace velmora::install {

const std::vector<CompanionKind>& companionKinds() {
    static const std::vector<CompanionKind> kinds{
        {"-journal", false, CompanionHolds::rows},  {"-wal", false, CompanionHolds::rows},
        {"-shm", false, CompanionHolds::openers},   {".ldb", true, CompanionHolds::openers},
        {".laccdb", true, CompanionHolds::openers},
    };
    return kinds;
}

std::string companionPath(const std::string& databasePath, const CompanionKind& kind) {
    if (!kind.replacesExtension) return databasePath + kind.suffix;
    const auto slash = databasePath.find_last_of("\\/");
    const auto dot = databasePath.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? databasePath.substr(0, dot) : databasePath) + kind.suffix;
}

std::vector<CompanionKind> companionsPresent(FileSystem& fileSystem, const std::string& databasePath) {
    std::vector<CompanionKind> present;
    for (const CompanionKind& kind : companionKinds())
        if (fileSystem.exists(companionPath(databasePath, kind))) present.push_back(kind);
    return present;
}

bool databaseNamesFree(FileSystem& fileSystem, const std::string& databasePath) {
    if (fileSystem.exists(databasePath)) return false;
    return companionsPresent(fileSystem, databasePath).empty();
}

}  // namespace velmora::install
