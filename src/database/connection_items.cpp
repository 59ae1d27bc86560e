// The working list of a connection string and its name lookup.
#include "database/connection_items.h"

#include "common/ascii.h"

namespace velmora::db {

// Only the part before the first "=" is compared, so an item "Mode=Read" answers to "mode", while
// "Mode =Read" does not.
std::optional<std::size_t> ConnectionItems::indexOfName(const std::string& key) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::size_t equals = items_[i].find('=');
        if (equals != std::string::npos && ascii::equalIgnoringCase(items_[i].substr(0, equals), key)) return i;
    }
    return std::nullopt;
}

// A missing key and a key with an empty value both give an empty text; indexOfName tells them
// apart.
std::string ConnectionItems::valueOf(const std::string& key) const {
    const auto index = indexOfName(key);
    return index ? valueOfItem(items_[*index]) : std::string();
}

std::string valueOfItem(const std::string& item) {
    // Later "=" signs belong to the value: "A=b=c" gives "b=c".
    const std::size_t equals = item.find('=');
    return equals == std::string::npos ? std::string() : item.substr(equals + 1);
}

}  // namespace velmora::db
