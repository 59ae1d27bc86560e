// The working list of a connection string: name=value items, unsorted, duplicates allowed,
// looked up by name without regard to letter case.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::db {

class ConnectionItems {
public:
    std::vector<std::string>& items() { return items_; }
    const std::vector<std::string>& items() const { return items_; }
    std::size_t count() const { return items_.size(); }

    // The index of the first item whose name (its text before the first "=") equals `key`,
    // ignoring the case of ASCII letters (connection-string keys are ASCII, so no other letter
    // can make a name equal to one of them); spaces count. An item without "=" has no name.
    std::optional<std::size_t> indexOfName(const std::string& key) const;
    // The text after the first "=" of the key's first item, verbatim; empty when there is none.
    std::string valueOf(const std::string& key) const;

private:
    std::vector<std::string> items_;
};

// The text after the first "=" of an item (verbatim); empty for an item without "=".
std::string valueOfItem(const std::string& item);

}  // namespace velmora::db
