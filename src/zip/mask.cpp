// Mask matching by the seven rules in mask.h.
#include "zip/mask.h"

#include <algorithm>
#include <cstring>

#include "common/ascii.h"
#include "common/wildcard.h"

namespace velmora::zip {

namespace {

bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

// "/" as "\" and ASCII letters in upper case (rules 2 and 3).
std::string normalized(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = (c == '/') ? '\\' : ascii::toUpper(c);
    return result;
}

// Drops "X:" or "\\server\share" from the front of a normalized piece (rule 2).
std::string_view withoutDrive(std::string_view piece) {
    if (piece.size() >= 2 && piece[1] == ':' && piece[0] >= 'A' && piece[0] <= 'Z') return piece.substr(2);
    if (piece.size() >= 2 && piece[0] == '\\' && piece[1] == '\\') {
        const std::size_t serverEnd = piece.find('\\', 2);
        if (serverEnd == std::string_view::npos) return {};
        const std::size_t shareEnd = piece.find('\\', serverEnd + 1);
        return shareEnd == std::string_view::npos ? std::string_view{} : piece.substr(shareEnd);
    }
    return piece;
}

}  // namespace

bool patternMatches(std::string_view pattern, std::string_view text) {
    if (text.empty()) return pattern.empty();
    if (pattern == "*" || pattern == "*.*") return true;
    return wildcardMatches(pattern, text);
}

MatchName::MatchName(std::string_view storedName) : text_(normalized(storedName)) {
    const std::size_t slash = text_.find_last_of('\\');
    fileNameStart_ = slash == std::string::npos ? 0 : slash + 1;
}

MaskList::Pattern::Pattern(std::string patternText) : text(std::move(patternText)) {
    literalHead = std::min(text.find_first_of("*?"), text.size());
    const std::size_t lastStar = text.find_last_of('*');
    if (lastStar != std::string::npos && text.find('?', lastStar) == std::string::npos)
        literalTail = text.size() - lastStar - 1;
}

bool MaskList::Pattern::matches(std::string_view name) const {
    // Necessary conditions first; only a name that meets them needs the full match.
    if (name.size() < literalHead + literalTail) return false;
    if (literalHead != 0 && (name[0] != text[0] || std::memcmp(name.data(), text.data(), literalHead) != 0))
        return false;
    if (literalTail != 0 &&
        (name.back() != text.back() || std::memcmp(name.data() + name.size() - literalTail,
                                                   text.data() + text.size() - literalTail, literalTail) != 0))
        return false;
    return patternMatches(text, name);
}

std::vector<std::string_view> maskPieces(std::string_view maskText) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= maskText.size()) {
        std::size_t end = maskText.find(';', start);
        if (end == std::string_view::npos) end = maskText.size();
        const std::string_view piece = trim(maskText.substr(start, end - start));
        if (!piece.empty()) pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

MaskList::MaskList(std::string_view maskText) {
    for (const std::string_view piece : maskPieces(maskText)) {
        const std::string upper = normalized(piece);
        const std::string_view rest = withoutDrive(upper);
        const std::size_t slash = rest.find_last_of('\\');
        Piece parsed;
        if (slash == std::string_view::npos) {
            parsed.namePattern = Pattern(std::string(rest));
        } else {
            parsed.hasFolderPart = true;
            parsed.folderPattern = Pattern(std::string(rest.substr(0, slash + 1)));
            parsed.namePattern = Pattern(std::string(rest.substr(slash + 1)));
        }
        pieces_.push_back(std::move(parsed));
    }
}

bool MaskList::selects(const MatchName& name) const {
    const std::string_view folder = name.folder();
    const std::string_view fileName = name.fileName();
    for (const Piece& piece : pieces_) {
        // Both parts must match; the file-name part, whose literal ends tell most names apart
        // at once, is asked first.
        if (!piece.namePattern.matches(fileName)) continue;
        if (!piece.hasFolderPart || (!folder.empty() && piece.folderPattern.matches(folder))) return true;
    }
    return false;
}

bool maskSelects(std::string_view maskText, std::string_view storedName) {
    return MaskList(maskText).selects(storedName);
}

}  // namespace velmora::zip
