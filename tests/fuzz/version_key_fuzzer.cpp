// Fuzz target: the installation record as a later run reads it, and the version key made from
// it. The input fills the record's six values with any types and contents. Checks: the reading
// never fails; a version is read only from four REG_DWORD numbers; its key is digits only, at
// least nine long, and, for parts that fit their slots, orders exactly as the versions do.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "host/installation_record.h"
#include "host/version_key.h"
#include "platform/fakes/fake_registry.h"

namespace {

constexpr const char* kKeyPath = velmora::kRecordKeyPath;
constexpr const char* kValueNames[] = {"InstallDir",   "CurrentVersion", "MajorVersion",
                                       "MinorVersion", "ReleaseNumber",  "BuildNumber"};
constexpr std::uint32_t kTypes[] = {
    0, velmora::reg_type::kString, velmora::reg_type::kExpandString, 3 /* REG_BINARY */, velmora::reg_type::kDword,
    7 /* REG_MULTI_SZ */};

bool digitsOnly(const std::string& text) { return text.find_first_not_of("0123456789") == std::string::npos; }

bool fitsSlots(const velmora::VersionParts& v) {
    return v.major < 100 && v.minor < 100 && v.release < 100 && v.build < 1000;
}

velmora::VersionParts consumeVersion(FuzzedDataProvider& input) {
    auto part = [&](std::uint32_t limit) {
        return input.ConsumeBool() ? input.ConsumeIntegral<std::uint32_t>()
                                   : input.ConsumeIntegralInRange<std::uint32_t>(0, limit);
    };
    return {part(99), part(99), part(99), part(999)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    velmora::fakes::FakeRegistry registry;
    registry.ensureKey(kKeyPath);
    for (const char* name : kValueNames) {
        const std::uint32_t type = kTypes[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kTypes) - 1)];
        if (type == 0) continue;  // the value is missing
        velmora::RegistryValue value;
        value.type = type;
        value.text = input.ConsumeRandomLengthString(64);
        value.number = input.ConsumeIntegral<std::uint32_t>();
        registry.setValue(kKeyPath, name, value);
    }

    const auto opened = registry.openLocalMachine(kKeyPath);
    FUZZ_CHECK(opened.ok(), "the record key did not open");
    velmora::RegistryKey& key = **opened;
    const velmora::InstalledRecord record = velmora::readInstallationRecord(key);
    if (record.version) {
        for (int i = 2; i < 6; ++i) {
            const auto number = key.read(kValueNames[i]);
            FUZZ_CHECK(number && number->type == velmora::reg_type::kDword,
                       "a version was read from a value that is not a REG_DWORD");
        }
        const std::string versionKey = velmora::FormatVersionKey(*record.version);
        FUZZ_CHECK(digitsOnly(versionKey) && versionKey.size() >= 9, "the version key is not nine digits or more");
    }

    // Ordering: two versions' keys compare as the versions do while every part fits its slot.
    const velmora::VersionParts a = consumeVersion(input);
    const velmora::VersionParts b = consumeVersion(input);
    const std::string keyA = velmora::FormatVersionKey(a);
    const std::string keyB = velmora::FormatVersionKey(b);
    if (fitsSlots(a) && fitsSlots(b)) {
        FUZZ_CHECK(keyA.size() == 9 && keyB.size() == 9, "a key of parts within their slots is not nine digits");
        FUZZ_CHECK((keyA <=> keyB) == (a <=> b), "keys and versions order differently");
    }
    FUZZ_CHECK(
        velmora::FormatVersionKey(static_cast<std::int32_t>(a.major), static_cast<std::int32_t>(a.minor),
                                  static_cast<std::int32_t>(a.release), static_cast<std::int32_t>(a.build)) == keyA,
        "signed and unsigned parts give different keys");
    return 0;
}
