// Chooses the engine for each connect: the provider's own (through ADO) where the connection
// string's provider is registered on the host, else the embedded engine standing in for Jet.
#pragma once

#include <functional>
#include <string>

#include "database/database_engine.h"

namespace velmora::db {

class EngineChooser : public DatabaseEngine {
public:
    // `providerRegistered` tells whether a provider name (a ProgID) is registered on the host.
    EngineChooser(std::function<bool(const std::string& provider)> providerRegistered, DatabaseEngine& providerEngine,
                  DatabaseEngine& embeddedEngine)
        : providerRegistered_(std::move(providerRegistered)),
          providerEngine_(providerEngine),
          embeddedEngine_(embeddedEngine) {}

    // A registered provider: the provider engine. The Jet provider unregistered: the embedded
    // engine. Any other unregistered provider: ADO's error that the provider cannot be found.
    std::unique_ptr<DatabaseSession> connect(const std::string& connectionString, ConnectMode mode) override;

private:
    std::function<bool(const std::string&)> providerRegistered_;
    DatabaseEngine& providerEngine_;
    DatabaseEngine& embeddedEngine_;
};

}  // namespace velmora::db
