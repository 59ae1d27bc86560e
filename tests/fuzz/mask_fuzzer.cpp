// Fuzz target: mask matching. The first line is a mask text, every further line a stored name.
// Besides the sanitizers and libFuzzer's time limit (runaway wildcard matching) it checks the
// properties every caller relies on: the list and the one-shot form agree, letter case and the
// kind of slash in a name never change the answer, and "*.*" selects every non-empty file name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "zip/mask.h"

namespace {

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return upper;
}

std::string slashesFlipped(std::string_view text) {
    std::string flipped(text);
    for (char& c : flipped) c = c == '/' ? '\\' : c == '\\' ? '/' : c;
    return flipped;
}

bool hasFileNamePart(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? !name.empty() : slash + 1 < name.size();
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
        FUZZ_CHECK(selected == masks.selects(upperAscii(name)), "letter case changed the answer");
        FUZZ_CHECK(selected == masks.selects(slashesFlipped(name)), "the kind of slash changed the answer");
        FUZZ_CHECK(everything.selects(name) == hasFileNamePart(name), "\"*.*\" and a file-name part disagree");
        if (masks.empty()) FUZZ_CHECK(!selected, "an empty mask selected a name");
    }
    return 0;
}
