// Distinguished names read into attribute sets: "," ";" "+" between attributes, values quoted
// ("...", "" for a quote) as Windows writes them or escaped with "\" as OpenSSL writes them.
#include "tools/distcheck/publisher_name.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/ascii.h"

namespace velmora::distcheck {

namespace {

using Attribute = std::pair<std::string, std::string>;  // type in capitals, value

std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Brings the spellings of one type together, so "s=Bavaria" and "ST=Bavaria" compare equal. A type
// with no mapping here is just trimmed and put in capitals.
std::string canonicalType(std::string_view type) {
    std::string upper = ascii::toUpper(trimmed(type));
    if (upper == "S") return "ST";
    if (upper == "E" || upper == "EMAIL") return "EMAILADDRESS";
    return upper;
}

// Reads the name character by character, into type up to the first "=" and into value after it.
// O="A, B";CN=C gives (CN; C) and (O; A, B), since a comma inside quotes does not end the
// attribute.
std::vector<Attribute> attributesOf(std::string_view name) {
    std::vector<Attribute> attributes;
    std::string type;
    std::string value;
    bool inValue = false;
    bool quoted = false;
    const auto finish = [&] {
        // Drops an empty piece, such as the one after a trailing comma, but keeps "CN=", which has
        // a type and an empty value.
        if (inValue || !trimmed(type).empty()) attributes.emplace_back(canonicalType(type), trimmed(value));
        type.clear();
        value.clear();
        inValue = false;
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (quoted) {
            if (c == '"' && i + 1 < name.size() && name[i + 1] == '"') value += name[++i];
            else if (c == '"') quoted = false;
            else value += c;
        } else if (c == '\\' && i + 1 < name.size()) {
            (inValue ? value : type) += name[++i];
        } else if (c == '"' && inValue && trimmed(value).empty()) {
            // A quote opens a quoted value while nothing but blanks precede it; later in the value
            // it is an ordinary character.
            quoted = true;
        } else if (c == ',' || c == ';' || c == '+') {
            finish();
        } else if (c == '=' && !inValue) {
            inValue = true;
        } else {
            (inValue ? value : type) += c;
        }
    }
    finish();
    // Sorting makes the written order irrelevant. Repeated attributes stay in the list, so their
    // number counts in the comparison.
    std::sort(attributes.begin(), attributes.end());
    return attributes;
}

}  // namespace

bool sameDistinguishedName(std::string_view a, std::string_view b) {
    const std::vector<Attribute> first = attributesOf(a);
    // A name that yields no attributes matches nothing, not even another empty name.
    return !first.empty() && first == attributesOf(b);
}

}  // namespace velmora::distcheck
