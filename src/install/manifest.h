// The install manifest MainProgramList.txt: from the file's bytes to its lines and entries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace velmora::install {

// The folder field that names the Windows folder (compared with case, after trimming).
inline constexpr std::string_view kWindowsFolderToken = "<Windows>";

// One line of the manifest that holds a tab.
struct ManifestEntry {
    std::string folder;    // the text before the first tab, trimmed of characters 0 to 32
    std::string mask;      // everything after the first tab, as it stands
    std::size_t line = 0;  // its line number, from 1, for messages about it
    bool windowsFolder() const { return folder == kWindowsFolderToken; }
};

struct Manifest {
    // Every line, the empty ones and those without a tab included: the progress plan counts them.
    std::size_t lineCount = 0;
    // The lines that hold a tab, in the file's order.
    std::vector<ManifestEntry> entries;
};

// Where a NUL byte ends the manifest's text, as it ends a string list loaded from a file:
// nothing after it is read.
struct TextCut {
    std::size_t line = 0;    // the line it lies in, from 1
    std::size_t offset = 0;  // its offset in the file's bytes, from 0
};

// "a NUL byte at line 3 (byte offset 57) ends the text", for the log and the release checker.
std::string describeTextCut(const TextCut& cut);

// The manifest's text as UTF-8, whether it was read in the system's ANSI code page, and where a
// NUL byte cut it short.
struct ManifestText {
    std::string utf8;
    bool fromAnsiCodePage = false;
    std::optional<TextCut> cut;
};

// The manifest's bytes as UTF-8 text. The text ends at the first NUL, as splitManifestLines has
// it (`cut` says where), and only the bytes before it decide. Valid UTF-8 is taken as it stands,
// a UTF-8 byte-order mark dropped (Notepad writes one); any other bytes are text in the system's
// ANSI code page, as a Windows editor saves an "ANSI" file. Nothing when neither reads them:
// bytes that the code page has no character for, a byte-order mark before bytes that are not
// UTF-8 (the mark says UTF-8; in the code page it would become the first folder's "ï»¿").
// Raises Error with the code page's words when the system fails to convert for another reason.
std::optional<ManifestText> decodeManifest(std::string_view bytes, const AnsiCodePage& ansiCodePage);

// Splits text into lines: a line ends at CR LF, a lone LF or a lone CR; a NUL ends the text; a
// line end at the very end adds no empty line.
std::vector<std::string_view> splitManifestLines(std::string_view text);

// Reads the manifest from its text (see decodeManifest). Never fails: a line without a tab is
// skipped.
Manifest readManifest(std::string_view text);

}  // namespace velmora::install
