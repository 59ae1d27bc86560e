// The install manifest MainProgramList.txt: from the file's bytes to its lines and entries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::install {

// The folder field that names the Windows folder (compared with case, after trimming).
inline constexpr std::string_view kWindowsFolderToken = "<Windows>";

// One line of the manifest that holds a tab.
struct ManifestEntry {
    std::string folder;  // the text before the first tab, trimmed of characters 0 to 32
    std::string mask;    // everything after the first tab, as it stands
    bool windowsFolder() const { return folder == kWindowsFolderToken; }
};

struct Manifest {
    // Every line, the empty ones and those without a tab included: the progress plan counts them.
    std::size_t lineCount = 0;
    // The lines that hold a tab, in the file's order.
    std::vector<ManifestEntry> entries;
};

// Splits text into lines: a line ends at CR LF, a lone LF or a lone CR; a NUL ends the text; a
// line end at the very end adds no empty line.
std::vector<std::string_view> splitManifestLines(std::string_view text);

// Reads the manifest from the file's bytes. Never fails: a line without a tab is skipped.
Manifest readManifest(std::string_view bytes);

}  // namespace velmora::install
