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
    // value writes failing from the n-th one on (counted from 1; 0 = never).
    bool denyOpen = false;
    bool denyCreate = false;
    int failWritesFrom = 0;

    Key* key(const std::string& path);  // nullptr when missing
    Key& ensureKey(const std::string& path);
    int writes = 0;

    std::unique_ptr<RegistryKey> openLocalMachine(const std::string& path, OsError& error) override;
    std::unique_ptr<RegistryKey> createLocalMachine(const std::string& path, OsError& error) override;

private:
    std::map<std::string, Key> keys_;  // by upper-case path
};

}  // namespace velmora::fakes
