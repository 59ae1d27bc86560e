// The installation record.
#include "host/installation_record.h"

#include <cstdint>

#include "common/error.h"
#include "common/product.h"

namespace velmora {

bool InstallationRecordExists(Registry& registry) {
    return registry.openLocalMachine(kRecordKeyPath).ok();
}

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

OsError MarkInstallationRecord(bool incomplete, Registry& registry) {
    const auto key = registry.openLocalMachine(kRecordKeyPath);
    if (!key) return key.error();
    if (incomplete) return (*key)->writeDword(kIncompleteMark, 1);
    const OsError removed = (*key)->deleteValue(kIncompleteMark);
    return removed == os_error::kFileNotFound ? os_error::kSuccess : removed;
}

namespace {

// A text value: false ends the reading. A missing value is no failure: it reads as empty.
bool readText(RegistryKey& key, const char* name, std::string& into) {
    const auto value = key.read(name);
    if (!value) {
        if (value.error() != os_error::kFileNotFound) return false;
        into.clear();
        return true;
    }
    if (value->type != reg_type::kString && value->type != reg_type::kExpandString) return false;
    into = value->text;  // REG_EXPAND_SZ as stored: nothing is expanded
    return true;
}

// A number: false ends the reading, for a missing value as for one of another type.
bool readNumber(RegistryKey& key, const char* name, std::uint32_t& into) {
    const auto value = key.read(name);
    if (!value || value->type != reg_type::kDword) return false;
    into = value->number;
    return true;
}

}  // namespace

InstalledRecord ReadInstallationRecord(RegistryKey& key) {
    InstalledRecord record;
    std::uint32_t mark = 0;
    record.incomplete = readNumber(key, kIncompleteMark, mark) && mark != 0;
    if (!readText(key, "InstallDir", record.installDir)) return record;
    if (!readText(key, "CurrentVersion", record.currentVersion)) return record;
    VersionParts version;
    if (readNumber(key, "MajorVersion", version.major) && readNumber(key, "MinorVersion", version.minor) &&
        readNumber(key, "ReleaseNumber", version.release) && readNumber(key, "BuildNumber", version.build))
        record.version = version;
    return record;
}

}  // namespace velmora
