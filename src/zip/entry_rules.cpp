// Entry refusal rules, the password verifier and the attributes to restore.
#include "zip/entry_rules.h"

#include <string>

#include "zip/entry_names.h"
#include "zip/zip_format.h"

namespace velmora::zip {

namespace {

constexpr std::uint32_t kDosDirectory = 0x10;
constexpr std::uint32_t kRestorableAttributes = 0x01 | 0x02 | 0x04 | 0x20;
constexpr std::uint32_t kArchive = 0x20;

std::string versionText(std::uint8_t version) {
    return std::to_string(version / 10) + "." + std::to_string(version % 10);
}

}  // namespace

bool isFolderEntry(const CentralEntry& entry) {
    return endsInSeparator(entry.name) ||
           ((entry.externalAttributes & kDosDirectory) && entry.uncompressedSize == 0 && entry.compressedSize == 0);
}

std::optional<EntryError> refusalOf(const CentralEntry& entry, bool havePassword) {
    const auto version = static_cast<std::uint8_t>(entry.versionNeeded & 0xFF);
    if (version > kHighestVersionNeeded)
        return EntryError(EntryProblem::unsupported,
                          "version needed " + versionText(version) + " > " + versionText(kHighestVersionNeeded));
    if (entry.method == entry_method::kAes) return EntryError(EntryProblem::unsupported, "method 99 (AES encryption)");
    if (entry.method != entry_method::kStored && entry.method != entry_method::kDeflated)
        return EntryError(EntryProblem::unsupported, "method " + std::to_string(entry.method));
    if (entry.zip64) return EntryError(EntryProblem::unsupported, "ZIP64 entry");
    const bool encrypted = entry.flags & entry_flag::kEncrypted;
    if (encrypted && (entry.flags & entry_flag::kStrongEncryption))
        return EntryError(EntryProblem::unsupported, "strong encryption");
    if (encrypted && !havePassword) return EntryError(EntryProblem::wrongPassword, "encrypted, no password");
    if (!entry.localHeaderFound) return EntryError(EntryProblem::format, "no local header at the recorded offset");
    if (entry.dataPastEnd) return EntryError(EntryProblem::format, "data runs past the end of the archive");
    if (entry.overlapsAnother) return EntryError(EntryProblem::format, "overlaps another entry");
    std::uint32_t dataSize = entry.compressedSize;
    if (encrypted) {
        if (dataSize < fixed_size::kEncryptionHeader)
            return EntryError(EntryProblem::format, "encrypted data shorter than its header");
        dataSize -= fixed_size::kEncryptionHeader;
    }
    if (entry.method == entry_method::kStored && dataSize != entry.uncompressedSize)
        return EntryError(EntryProblem::format, "stored size mismatch: " + std::to_string(dataSize) +
                                                    " data bytes, declared " + std::to_string(entry.uncompressedSize));
    return std::nullopt;
}

std::uint8_t passwordVerifier(const CentralEntry& entry) {
    // Writers that stream (flag bit 3) do not know the CRC when they write the header, so they
    // take the check byte from the DOS time instead (Info-ZIP `zip -P` always does).
    if (entry.flags & entry_flag::kDataDescriptor) return static_cast<std::uint8_t>(entry.dosTime >> 8);
    return static_cast<std::uint8_t>(entry.crc >> 24);
}

std::uint32_t attributesToRestore(const CentralEntry& entry) {
    // Unix zippers store no DOS bit. Giving such a file no bit at all would make it "normal"
    // (0x80) on Windows, a bit the temp cleanup leaves alone; a new file gets the archive bit.
    const std::uint32_t stored = entry.externalAttributes & kRestorableAttributes;
    return stored ? stored : kArchive;
}

}  // namespace velmora::zip
