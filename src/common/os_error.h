// Operating-system error numbers as Windows defines them, shared by adapters and fakes.
#pragma once

#include <cstdint>

namespace velmora {

// The result of a host call: the Windows error number, 0 on success. The fakes use the same
// numbers as Windows (and Wine) so that one contract test holds for both.
//
// A result that is dropped does not compile (the class is [[nodiscard]] and the build makes
// unused results errors): every caller either looks at it or says with ignore() that it decided
// not to, beside the reason. It converts from a bare number (Windows' own, the constants below)
// and compares with one, so `error == 5u` reads as before; it converts to bool only in a test
// (`if (error)`: it failed), never to a number, which code() gives.
class [[nodiscard]] OsError {
public:
    constexpr OsError() = default;
    constexpr OsError(std::uint32_t code) : code_(code) {}  // NOLINT: implicit by design

    constexpr std::uint32_t code() const { return code_; }
    // Whether the call failed.
    constexpr explicit operator bool() const { return code_ != 0; }
    // The caller has decided that this outcome changes nothing (its reason stands beside it).
    constexpr void ignore() const {}

    friend constexpr bool operator==(const OsError&, const OsError&) = default;
    // The number, as tests print a result that differs from the one expected.
    template <typename Stream>
    friend auto operator<<(Stream& out, const OsError& error) -> decltype(out << std::uint32_t{}) {
        return out << error.code_;
    }

private:
    std::uint32_t code_ = 0;
};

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
