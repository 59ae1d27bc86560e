// Mask matching: which stored archive names a mask text such as "*.dll; Docs\*.txt" selects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::zip {

// A mask text split into its pieces, ready to test many names against.
//
// The rules:
// 1. The text is split at ";"; each piece is trimmed of characters with codes 0 to 32 at either
//    end. Empty pieces match nothing (so an empty text selects nothing). A name is selected when
//    any piece matches it.
// 2. In a piece "/" counts as "\" and a drive part ("C:" or "\\server\share") is dropped. In a
//    stored name "/" counts as "\" as well.
// 3. ASCII letters compare without regard to case.
// 4. The folder part of a name is everything up to and including its last "\"; the file-name
//    part is the rest.
// 5. A piece without a folder part compares file-name parts only: the entry may lie in any
//    folder of the archive.
// 6. A piece with a folder part needs the entry's folder part to match it as a whole, and the
//    file-name parts to match too; a top-level entry (empty folder part) never matches it.
// 7. A pattern that is exactly "*" or "*.*" matches every non-empty text. Otherwise "*" matches
//    any run of characters (the empty one too), "?" exactly one character, anything else only
//    itself; an empty text matches only an empty pattern, so a folder entry ("Docs/") is never
//    selected by a piece with a file-name part.
// A stored name with rules 2 and 3 applied and split by rule 4. Made once for each entry, it
// can be asked of any number of masks without preparing the name again (an install run asks
// every manifest line about every entry).
class MatchName {
public:
    explicit MatchName(std::string_view storedName);
    std::string_view folder() const { return std::string_view(text_).substr(0, fileNameStart_); }
    std::string_view fileName() const { return std::string_view(text_).substr(fileNameStart_); }

private:
    std::string text_;
    std::size_t fileNameStart_ = 0;
};

// Rule 1's split on its own: the text's pieces in order, each trimmed, the empty ones left out.
// MaskList is made of these; a tool that asks about each piece alone asks about the same ones.
std::vector<std::string_view> maskPieces(std::string_view maskText);

class MaskList {
public:
    explicit MaskList(std::string_view maskText);

    bool selects(std::string_view storedName) const { return selects(MatchName(storedName)); }
    bool selects(const MatchName& name) const;
    bool empty() const { return pieces_.empty(); }

private:
    // A pattern with what every text it matches must begin and end with: the literal text
    // before its first wildcard, and the literal text after its last "*" (when that holds no
    // "?"). Most names fail one of these at once, without the full match.
    struct Pattern {
        std::string text;  // upper-case, "\" separators
        std::size_t literalHead = 0;
        std::size_t literalTail = 0;
        explicit Pattern(std::string patternText = {});
        bool matches(std::string_view name) const;
    };
    struct Piece {
        Pattern folderPattern;  // empty when the piece has no folder part
        Pattern namePattern;
        bool hasFolderPart = false;
    };
    std::vector<Piece> pieces_;
};

// One-shot form of MaskList(maskText).selects(storedName).
bool maskSelects(std::string_view maskText, std::string_view storedName);

// Rule 7 on its own: does `pattern` match `text`? Both are compared exactly as given.
bool patternMatches(std::string_view pattern, std::string_view text);

}  // namespace velmora::zip
