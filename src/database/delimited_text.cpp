// The connection-string list codec.
#include "database/delimited_text.h"

namespace velmora::db {

void SplitDelimited(const std::string& text, std::vector<std::string>& items, char delimiter) {
    items.clear();
    std::size_t position = 0;
    while (position < text.size()) {
        // Every item starts outside quotes.
        bool inQuotes = false;
        std::size_t scan = position;
        while (scan < text.size() && (inQuotes || text[scan] != delimiter)) {
            if (text[scan] == kQuoteChar) inQuotes = !inQuotes;
            ++scan;
        }
        if (scan > position) items.push_back(text.substr(position, scan - position));
        position = scan + 1;  // skips the delimiter (or steps past the end)
    }
}

std::string JoinDelimited(const std::vector<std::string>& items, char delimiter, bool trailing) {
    // An empty list joins to the empty text: there is no last item to append, and a caller that
    // removed the last item must be able to write an empty connection string.
    if (items.empty()) return {};
    std::string result;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        result += items[i];
        result += delimiter;
    }
    result += items.back();
    if (trailing) result += delimiter;
    return result;
}

}  // namespace velmora::db
