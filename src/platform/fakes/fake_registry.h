// An in-memory HKEY_LOCAL_MACHINE with Win32 error numbers and fault switches.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace velmora::fakes {

class FakeRegistry : public Registry {
public:
    struct Key {
        std::map<std::string, RegistryValue> values;  // by upper-case name
        std::vector<std::string> writeOrder;          // names in the order written
    };

    // Switches for failures: opening with full access refused (5), creation refused (5), and
    // value writes (deletions included) failing from the n-th one on (counted from 1; 0 = never).
    bool denyOpen = false;
    bool denyCreate = false;
    int failWritesFrom = 0;
    // Opens of an existing key that succeed before every later one is refused (5); -1 = no limit.
    // With 1, the first look at the key finds it and the second cannot open it.
    int denyOpenAfter = -1;

    Key* key(const std::string& path);  // nullptr when missing
    Key& ensureKey(const std::string& path);
    // Stores a value of any type directly (set-up of records this program would never write).
    void setValue(const std::string& path, const std::string& name, RegistryValue value);
    int writes = 0;
    int opens = 0;  // successful opens (creation of a missing key not counted)

    OsResult<std::unique_ptr<RegistryKey>> openLocalMachine(const std::string& path) override;
    OsResult<std::unique_ptr<RegistryKey>> createLocalMachine(const std::string& path) override;

private:
    std::map<std::string, Key> keys_;  // by upper-case path
};

}  // namespace velmora::fakes
