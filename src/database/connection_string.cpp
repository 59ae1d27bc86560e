// Quoting and reading values of an OLE DB connection string.
#include "database/connection_string.h"

#include <algorithm>
#include <vector>

#include "common/ascii.h"
#include "database/delimited_text.h"

namespace velmora::db {

namespace {

// Splitting, joining and the quoting test all use this one character, so they agree on where an
// item ends.
constexpr char kDelimiter = ';';

std::string trimSpaces(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether the split would keep "key=value" whole: no delimiter outside quotes, no quote left open.
bool staysOneItem(const std::string& value) {
    // A doubled quote flips this twice and so leaves the state as it was.
    bool inQuotes = false;
    for (char c : value) {
        if (c == kQuoteChar) inQuotes = !inQuotes;
        else if (c == kDelimiter && !inQuotes) return false;
    }
    return !inQuotes;
}

// Whether an item (as split, verbatim) is "key=...", its name compared as a provider does.
bool hasKey(const std::string& item, const std::string& key) {
    const std::size_t equals = item.find('=');
    return equals != std::string::npos && ascii::equalIgnoringCase(trimSpaces(item.substr(0, equals)), key);
}

}  // namespace

// A value that would survive the split is returned as written, so one already enclosed in quotes
// isn't quoted again. Otherwise it is enclosed and its inner quotes are doubled: with q for the
// quote character, a;b becomes qa;bq and aqb becomes qaqqbq.
std::string quoteConnectionValue(const std::string& value) {
    if (staysOneItem(value)) return value;
    std::string quoted(1, kQuoteChar);
    for (char c : value) {
        if (c == kQuoteChar) quoted += kQuoteChar;
        quoted += c;
    }
    quoted += kQuoteChar;
    return quoted;
}

std::string unquoteConnectionValue(const std::string& value) {
    const std::string trimmed = trimSpaces(value);
    // A value not enclosed in quotes is returned with only its outer spaces removed; a lone quote
    // character is too short to be a pair.
    if (trimmed.size() < 2 || trimmed.front() != kQuoteChar || trimmed.back() != kQuoteChar) return trimmed;
    std::string result;
    for (std::size_t i = 1; i + 1 < trimmed.size(); ++i) {
        result += trimmed[i];
        // Skips the second quote of a doubled pair, so qaqqbq gives aqb. The bound on i + 2 keeps
        // the closing quote from being taken as half of a pair.
        if (trimmed[i] == kQuoteChar && trimmed[i + 1] == kQuoteChar && i + 2 < trimmed.size()) ++i;
    }
    return result;
}

// The first item with the key wins, and a missing key gives the same empty text as an empty value.
std::string connectionStringValue(const std::string& connectionString, const std::string& key) {
    std::vector<std::string> items;
    SplitDelimited(connectionString, items, kDelimiter);
    for (const std::string& item : items)
        if (hasKey(item, key)) return unquoteConnectionValue(item.substr(item.find('=') + 1));
    return {};
}

std::string withConnectionValue(const std::string& connectionString, const std::string& key, const std::string& value) {
    std::vector<std::string> items;
    SplitDelimited(connectionString, items, kDelimiter);
    const std::string item = key + "=" + quoteConnectionValue(value);
    const auto first = std::find_if(items.begin(), items.end(), [&](const std::string& i) { return hasKey(i, key); });
    // Replaces only the first match, in its place and with the caller's spelling of the key. Later
    // duplicates stay, but connectionStringValue reads the first and so sees the new value. A key
    // not found goes to the front.
    if (first != items.end()) *first = item;
    else items.insert(items.begin(), item);
    return JoinDelimited(items, kDelimiter, false);
}

}  // namespace velmora::db
