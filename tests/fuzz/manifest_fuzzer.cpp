// Fuzz target: the install manifest's bytes. Checks that the reading never fails and that what
// it gives back is consistent: every line counted, entries only from lines with a tab, folders
// trimmed, and no line end left inside a field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "install/manifest.h"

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
    return 0;
}
