// Windows' limits on the length of a path, and the forms of a path that lift them.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::long_paths {

// A plain path (the form Win32 functions take by default) fits in MAX_PATH with its terminating
// NUL: at most 259 characters. A folder being created must leave room for an 8.3 name in it: at
// most 247.
inline constexpr std::size_t kMaxPath = 260;
inline constexpr std::size_t kMaxNewFolderPath = 248;
// The current directory is kept with a trailing backslash in a MAX_PATH buffer, whatever form it
// is given in: at most 258 characters without that backslash.
inline constexpr std::size_t kMaxCurrentDirectory = kMaxPath - 2;
// The \\?\ form lifts the plain limits: up to 32,767 characters.
inline constexpr std::size_t kMaxExtendedPath = 32767;

// What the path is handed over for: a file or folder that is there or is made as a file, or a
// folder being created (which has the lower plain limit).
enum class PathUse { file, newFolder };

// A path's length as Windows counts it: in UTF-16 code units.
std::size_t utf16Length(const std::string& utf8);

// "\\?\..." (a path the system takes literally, unparsed) or "\\.\..." (a device).
bool isExtendedForm(const std::string& path);

// Whether Windows takes a full path in its plain form for this use.
bool fitsPlainForm(const std::string& fullPath, PathUse use);

// The form in which the file-system adapters hand a full path (absolute, "." and ".." resolved,
// backslashes only) to the system: as it is while it fits the plain form, else its \\?\ form
// ("C:\x" -> "\\?\C:\x", "\\server\share\x" -> "\\?\UNC\server\share\x"). A path already in an
// extended form stays as it is.
std::string systemForm(const std::string& fullPath, PathUse use);

// The plain form of a path in a \\?\ form: "\\?\C:\x" -> "C:\x", "\\?\UNC\server\share\x" ->
// "\\server\share\x". Any other path (a volume or device path included) stays as it is.
std::string plainForm(const std::string& path);

// Whether Windows can make a full path the current directory (in any form; a trailing backslash
// does not count).
bool fitsCurrentDirectory(const std::string& fullPath);

// Whether the shell (its link object, ShellExecute, a started program's LoadLibrary) can take the
// path: they know only the plain form, so this is the plain limit for a file.
bool fitsShell(const std::string& path);

}  // namespace velmora::long_paths
