// Fuzz target: mask matching. The first line is a mask text, every further line a stored name.
// Besides the sanitizers and libFuzzer's time limit (runaway wildcard matching) it checks the
// properties every caller relies on: the list and the one-shot form agree, letter case and the
// kind of slash in a name never change the answer, and "*.*" selects every non-empty file name.
// It also holds the list's shortcuts (names prepared once, literal pattern ends checked first)
// against a plain reading of the rules that asks the bare wildcard match of every piece.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <string>
#include <string_view>

#include "common/ascii.h"
#include "fuzz/fuzz_check.h"
#include "zip/mask.h"

namespace {

std::string slashesFlipped(std::string_view text) {
    std::string flipped(text);
    for (char& c : flipped) c = c == '/' ? '\\' : c == '\\' ? '/' : c;
    return flipped;
}

bool hasFileNamePart(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? !name.empty() : slash + 1 < name.size();
}

// The rules read plainly: pieces split at ";" and trimmed, "/" as "\\", upper case, the drive
// part dropped, then folder and file-name parts each asked of the bare wildcard match.
bool plainlySelects(std::string_view maskText, std::string_view storedName) {
    auto normalized = [](std::string_view text) {
        std::string result = velmora::ascii::toUpper(text);
        for (char& c : result) c = c == '/' ? '\\' : c;
        return result;
    };
    auto split = [](std::string_view path) {
        const std::size_t slash = path.find_last_of('\\');
        const std::size_t cut = slash == std::string_view::npos ? 0 : slash + 1;
        return std::pair{path.substr(0, cut), path.substr(cut)};
    };
    const std::string name = normalized(storedName);
    const auto [nameFolder, nameFile] = split(name);
    std::size_t start = 0;
    while (start <= maskText.size()) {
        const std::size_t end = std::min(maskText.find(';', start), maskText.size());
        std::string_view piece = maskText.substr(start, end - start);
        start = end + 1;
        while (!piece.empty() && static_cast<unsigned char>(piece.front()) <= 32) piece.remove_prefix(1);
        while (!piece.empty() && static_cast<unsigned char>(piece.back()) <= 32) piece.remove_suffix(1);
        if (piece.empty()) continue;
        const std::string upper = normalized(piece);
        std::string_view rest = upper;
        if (rest.size() >= 2 && rest[1] == ':' && rest[0] >= 'A' && rest[0] <= 'Z') {
            rest.remove_prefix(2);
        } else if (rest.size() >= 2 && rest[0] == '\\' && rest[1] == '\\') {
            const std::size_t serverEnd = rest.find('\\', 2);
            const std::size_t shareEnd = serverEnd == std::string_view::npos ? serverEnd
                                                                             : rest.find('\\', serverEnd + 1);
            rest = shareEnd == std::string_view::npos ? std::string_view{} : rest.substr(shareEnd);
        }
        const auto [folder, file] = split(rest);
        const bool hasFolderPart = rest.find('\\') != std::string_view::npos;
        if (hasFolderPart && (nameFolder.empty() || !velmora::zip::patternMatches(folder, nameFolder))) continue;
        if (velmora::zip::patternMatches(file, nameFile)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t firstEnd = input.find('\n');
    const std::string_view maskText = input.substr(0, firstEnd);
    std::string_view names = firstEnd == std::string_view::npos ? std::string_view{} : input.substr(firstEnd + 1);

    const velmora::zip::MaskList masks(maskText);
    const velmora::zip::MaskList everything("*.*");
    while (!names.empty()) {
        const std::size_t end = names.find('\n');
        const std::string_view name = names.substr(0, end);
        names = end == std::string_view::npos ? std::string_view{} : names.substr(end + 1);

        const bool selected = masks.selects(name);
        FUZZ_CHECK(selected == velmora::zip::maskSelects(maskText, name), "list and one-shot form differ");
        FUZZ_CHECK(selected == plainlySelects(maskText, name), "the list and a plain reading of the rules differ");
        FUZZ_CHECK(selected == masks.selects(velmora::ascii::toUpper(name)), "letter case changed the answer");
        FUZZ_CHECK(selected == masks.selects(slashesFlipped(name)), "the kind of slash changed the answer");
        FUZZ_CHECK(everything.selects(name) == hasFileNamePart(name), "\"*.*\" and a file-name part disagree");
        if (masks.empty()) FUZZ_CHECK(!selected, "an empty mask selected a name");
    }
    return 0;
}
