// Quoting and reading values of an OLE DB connection string.
#include "database/connection_string.h"

#include <vector>

#include "common/ascii.h"
#include "database/delimited_text.h"

namespace velmora::db {

namespace {

constexpr char kDelimiter = ';';

std::string trimSpaces(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether the split would keep "key=value" whole: no delimiter outside quotes, no quote left open.
bool staysOneItem(const std::string& value) {
    bool inQuotes = false;
    for (char c : value) {
        if (c == kQuoteChar) inQuotes = !inQuotes;
        else if (c == kDelimiter && !inQuotes) return false;
    }
    return !inQuotes;
}

}  // namespace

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
    if (trimmed.size() < 2 || trimmed.front() != kQuoteChar || trimmed.back() != kQuoteChar) return trimmed;
    std::string result;
    for (std::size_t i = 1; i + 1 < trimmed.size(); ++i) {
        result += trimmed[i];
        if (trimmed[i] == kQuoteChar && trimmed[i + 1] == kQuoteChar && i + 2 < trimmed.size()) ++i;
    }
    return result;
}

std::string connectionStringValue(const std::string& connectionString, const std::string& key) {
    std::vector<std::string> items;
    SplitDelimited(connectionString, items, kDelimiter);
    for (const std::string& item : items) {
        const std::size_t equals = item.find('=');
        if (equals != std::string::npos && ascii::equalIgnoringCase(trimSpaces(item.substr(0, equals)), key))
            return unquoteConnectionValue(item.substr(equals + 1));
    }
    return {};
}

}  // namespace velmora::db
