// Fuzz target: the install manifest's bytes. Checks that the reading never fails and that what
// it gives back is consistent: every line counted, entries only from lines with a tab, folders
// trimmed, and no line end left inside a field; read in code page 1252 it is always UTF-8 text
// with the same lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "install/manifest.h"
#include "platform/memory/code_page_1252.h"
#include "zip/entry_names.h"

namespace {

bool isTrimmed(const std::string& text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    return text.empty() || (!blank(text.front()) && !blank(text.back()));
}

bool holdsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = velmora::install::splitManifestLines(bytes);
    const velmora::install::Manifest manifest = velmora::install::readManifest(bytes);

    FUZZ_CHECK(manifest.lineCount == lines.size(), "line count differs from the split");
    std::size_t linesWithTab = 0;
    for (std::string_view line : lines) {
        FUZZ_CHECK(!holdsLineEnd(line), "a line holds a line end");
        FUZZ_CHECK(line.find('\0') == std::string_view::npos, "a line reaches past a NUL");
        if (line.find('\t') != std::string_view::npos) ++linesWithTab;
    }
    FUZZ_CHECK(manifest.entries.size() == linesWithTab, "entries are not the lines with a tab");
    for (const auto& entry : manifest.entries) {
        FUZZ_CHECK(isTrimmed(entry.folder), "a folder field is not trimmed");
        FUZZ_CHECK(entry.folder.find('\t') == std::string::npos, "a folder field holds a tab");
        FUZZ_CHECK(!holdsLineEnd(entry.folder) && !holdsLineEnd(entry.mask), "a field holds a line end");
    }

    // Code page 1252 has a character for every byte: only a byte-order mark before bytes that are
    // not UTF-8 is refused, and whatever is read is UTF-8 with the line ends where they were.
    const velmora::memory::CodePage1252 cp1252;
    const auto text = velmora::install::decodeManifest(bytes, cp1252);
    const std::string_view beforeNul = bytes.substr(0, bytes.find('\0'));
    const bool marked = beforeNul.substr(0, 3) == "\xEF\xBB\xBF";
    FUZZ_CHECK(text || marked, "bytes without a byte-order mark were refused in code page 1252");
    if (text) {
        FUZZ_CHECK(velmora::zip::isValidUtf8(text->utf8), "the decoded manifest is not UTF-8");
        FUZZ_CHECK(text->utf8.find('\0') == std::string::npos, "the decoded manifest reaches past a NUL");
        if (!marked)
            FUZZ_CHECK(velmora::install::splitManifestLines(text->utf8).size() == lines.size(),
                       "decoding moved a line end");
    }
    return 0;
}
