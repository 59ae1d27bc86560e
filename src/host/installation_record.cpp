// The installation record.
#include "host/installation_record.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "common/error.h"
#include "common/product.h"

namespace velmora {

bool InstallationRecordExists(Registry& registry) { return registry.openLocalMachine(kRecordKeyPath).ok(); }

RecordWriteOutcome WriteInstallationRecord(const std::string& installDir, Registry& registry) {
    {
        auto key = registry.openLocalMachine(kRecordKeyPath);
        if (!key) key = registry.createLocalMachine(kRecordKeyPath);
        if (!key) throw Error(std::string("Failed to create key ") + kRecordKeyShownPath);
    }
    // The values are written through a second opening; from here on a failure ends the writing
    // without raising, and the outcome says where it ended.
    RecordWriteOutcome outcome;
    const auto opened = registry.openLocalMachine(kRecordKeyPath);
    if (!opened) {
        outcome.error = opened.error();
        return outcome;
    }
    RegistryKey& key = **opened;
    const struct {
        const char* name;
        const char* text;  // a REG_SZ value; nullptr for a REG_DWORD one
        std::uint32_t number;
    } values[] = {{"InstallDir", installDir.c_str(), 0},
                  {"CurrentVersion", product::kVersionText, 0},
                  {"MajorVersion", nullptr, product::kMajorVersion},
                  {"MinorVersion", nullptr, product::kMinorVersion},
                  {"ReleaseNumber", nullptr, product::kReleaseNumber},
                  {"BuildNumber", nullptr, product::kBuildNumber},
                  {"NTVCurrentVersion", "1.0.0.001", 0},
                  {"UPDCurrentVersion", "1.0.0.002", 0}};
    for (const auto& value : values) {
        outcome.error = value.text ? key.writeString(value.name, value.text) : key.writeDword(value.name, value.number);
        if (outcome.error != os_error::kSuccess) {
            outcome.failedValue = value.name;
            break;
        }
    }
    return outcome;
}

OsError markInstallationRecord(bool incomplete, Registry& registry) {
    const auto key = registry.openLocalMachine(kRecordKeyPath);
    if (!key) return key.error();
    if (incomplete) return (*key)->writeDword(kIncompleteMark, 1);
    const OsError removed = (*key)->deleteValue(kIncompleteMark);
    return removed == os_error::kFileNotFound ? os_error::kSuccess : removed;
}

namespace {

// A text value; none ends the reading. A missing value is no failure: it reads as empty.
std::optional<std::string> readText(RegistryKey& key, const char* name) {
    const auto value = key.read(name);
    if (!value) {
        if (value.error() != os_error::kFileNotFound) return std::nullopt;
        return std::string();
    }
    if (value->type != reg_type::kString && value->type != reg_type::kExpandString) return std::nullopt;
    return value->text;  // REG_EXPAND_SZ as stored: nothing is expanded
}

// A number; none ends the reading, for a missing value as for one of another type.
std::optional<std::uint32_t> readNumber(RegistryKey& key, const char* name) {
    const auto value = key.read(name);
    if (!value || value->type != reg_type::kDword) return std::nullopt;
    return value->number;
}

}  // namespace

InstalledRecord readInstallationRecord(RegistryKey& key) {
    InstalledRecord record;
    const auto mark = readNumber(key, kIncompleteMark);
    record.incomplete = mark && *mark != 0;
    const auto installDir = readText(key, "InstallDir");
    if (!installDir) return record;
    record.installDir = *installDir;
    const auto currentVersion = readText(key, "CurrentVersion");
    if (!currentVersion) return record;
    record.currentVersion = *currentVersion;
    VersionParts version;
    const std::pair<const char*, std::uint32_t*> parts[] = {{"MajorVersion", &version.major},
                                                            {"MinorVersion", &version.minor},
                                                            {"ReleaseNumber", &version.release},
                                                            {"BuildNumber", &version.build}};
    for (const auto& [name, part] : parts) {
        const auto number = readNumber(key, name);
        if (!number) return record;
        *part = *number;
    }
    record.version = version;
    return record;
}

}  // namespace velmora
