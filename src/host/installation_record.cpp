// The installation record.
#include "host/installation_record.h"

namespace velmora {

bool InstallationRecordExists(Registry& registry) {
    OsError error = 0;
    return registry.openLocalMachine(kRecordKeyPath, error) != nullptr;
}

}  // namespace velmora

namespace velmora {

// TODO(host issue): not built yet.
void WriteInstallationRecord(const SetupState&, Registry&) {}

}  // namespace velmora
