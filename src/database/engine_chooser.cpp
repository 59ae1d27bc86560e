// The choice of engine by provider.
#include "database/engine_chooser.h"

#include "common/error.h"
#include "database/connection_items.h"
#include "database/connection_string.h"

namespace velmora::db {

std::unique_ptr<DatabaseSession> EngineChooser::connect(const std::string& connectionString, ConnectMode mode) {
    const std::string provider = connectionStringValue(connectionString, connection_key::kProvider);
    if (!provider.empty() && providerRegistered_(provider)) return providerEngine_.connect(connectionString, mode);
    if (equalIgnoringCase(provider, kJetProvider)) return embeddedEngine_.connect(connectionString, mode);
    throw Error("Provider cannot be found. It may not be properly installed");
}

}  // namespace velmora::db
