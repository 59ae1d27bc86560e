// An in-memory HKEY_LOCAL_MACHINE.
#include "platform/fakes/fake_registry.h"

#include "common/ascii.h"

namespace velmora::fakes {

namespace {

class FakeKey : public RegistryKey {
public:
    // The key reference survives later insertions, since std::map does not move its elements.
    FakeKey(FakeRegistry& registry, FakeRegistry::Key& key) : registry_(registry), key_(key) {}

    OsResult<RegistryValue> read(const std::string& name) override {
        auto it = key_.values.find(ascii::toUpper(name));
        if (it == key_.values.end()) return osFailure(os_error::kFileNotFound);
        return it->second;
    }
    OsError writeString(const std::string& name, const std::string& value) override {
        return store(name, {reg_type::kString, value, 0});
    }
    OsError writeDword(const std::string& name, std::uint32_t value) override {
        return store(name, {reg_type::kDword, {}, value});
    }
    OsError deleteValue(const std::string& name) override {
        ++registry_.writes;
        if (registry_.failWritesFrom > 0 && registry_.writes >= registry_.failWritesFrom)
            return os_error::kAccessDenied;
        return key_.values.erase(ascii::toUpper(name)) ? os_error::kSuccess : os_error::kFileNotFound;
    }

private:
    OsError store(const std::string& name, RegistryValue value) {
        // Counted before the test, so refused writes count too: with failWritesFrom at 3, two
        // writes are stored and the third and later ones fail.
        ++registry_.writes;
        if (registry_.failWritesFrom > 0 && registry_.writes >= registry_.failWritesFrom)
            return os_error::kAccessDenied;
        key_.values[ascii::toUpper(name)] = std::move(value);
        // Keeps the caller's spelling, and a name written twice appears twice.
        key_.writeOrder.push_back(name);
        return 0;
    }
    FakeRegistry& registry_;
    FakeRegistry::Key& key_;
};

}  // namespace

FakeRegistry::Key* FakeRegistry::key(const std::string& path) {
    auto it = keys_.find(ascii::toUpper(path));
    return it == keys_.end() ? nullptr : &it->second;
}

FakeRegistry::Key& FakeRegistry::ensureKey(const std::string& path) { return keys_[ascii::toUpper(path)]; }

OsResult<std::unique_ptr<RegistryKey>> FakeRegistry::openLocalMachine(const std::string& path) {
    Key* found = key(path);
    const bool refused = denyOpen || (denyOpenAfter >= 0 && opens >= denyOpenAfter);
    // A missing key is reported as not found even while opening is refused.
    if (!found) return osFailure(os_error::kFileNotFound);
    if (refused) return osFailure(os_error::kAccessDenied);
    ++opens;
    return std::make_unique<FakeKey>(*this, *found);
}

void FakeRegistry::setValue(const std::string& path, const std::string& name, RegistryValue value) {
    // Bypasses store, so neither the write count, the write order nor failWritesFrom is involved.
    ensureKey(path).values[ascii::toUpper(name)] = std::move(value);
}

OsResult<std::unique_ptr<RegistryKey>> FakeRegistry::createLocalMachine(const std::string& path) {
    // An existing key obeys the open switches and counts as an open; denyCreate affects missing
    // keys only.
    if (key(path)) return openLocalMachine(path);
    if (denyCreate) return osFailure(os_error::kAccessDenied);
    return std::make_unique<FakeKey>(*this, ensureKey(path));
}

}  // namespace velmora::fakes
