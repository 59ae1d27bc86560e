// Operating-system error numbers as Windows defines them, shared by adapters and fakes.
#pragma once

#include <cstdint>

namespace velmora {

// Results of host calls carry the Windows error number; 0 is success. The fakes use the same
// numbers as Windows (and Wine) so that one contract test holds for both.
using OsError = std::uint32_t;

namespace os_error {
inline constexpr OsError kSuccess = 0;
inline constexpr OsError kFileNotFound = 2;
inline constexpr OsError kPathNotFound = 3;
inline constexpr OsError kAccessDenied = 5;
inline constexpr OsError kInvalidHandle = 6;
inline constexpr OsError kNotEnoughMemory = 8;
inline constexpr OsError kWriteFault = 29;
inline constexpr OsError kReadFault = 30;
inline constexpr OsError kSharingViolation = 32;
inline constexpr OsError kFileExists = 80;
inline constexpr OsError kInvalidParameter = 87;
inline constexpr OsError kDiskFull = 112;
inline constexpr OsError kInvalidName = 123;
inline constexpr OsError kDirNotEmpty = 145;
inline constexpr OsError kFileNameTooLong = 206;  // a path beyond the length its form allows
inline constexpr OsError kAlreadyExists = 183;
inline constexpr OsError kDirectory = 267;
inline constexpr OsError kNoUnicodeTranslation = 1113;
inline constexpr OsError kCantResolveFilename = 1921;  // links that lead round in a loop
// What a step that does not go through a link (a junction, symbolic link or mount point) gives
// for a path that is one, as Windows does for a caller that asks not to follow them.
inline constexpr OsError kReparsePointEncountered = 4395;
// ReplaceFile's partial outcomes: the file to be replaced could not be removed, or the
// replacement could not take its name (with the replaced file back under its own name, or left
// under the backup name).
inline constexpr OsError kUnableToRemoveReplaced = 1175;
inline constexpr OsError kUnableToMoveReplacement = 1176;
inline constexpr OsError kUnableToMoveReplacement2 = 1177;
}  // namespace os_error

}  // namespace velmora
