// The installation record.
#include "host/installation_record.h"

namespace velmora {

bool InstallationRecordExists(Registry& registry) {
    OsError error = 0;
    return registry.openLocalMachine(kRecordKeyPath, error) != nullptr;
}

}  // namespace velmora
