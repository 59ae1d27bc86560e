// The registry port over the Win32 registry (HKEY_LOCAL_MACHINE, full access).
#pragma once

#include <memory>
#include <string>

#include "platform/registry.h"

namespace velmora::win32 {

// Keys are opened and created with KEY_ALL_ACCESS and closed when their object goes. Values are
// read with RegQueryValueExW, which does no type checking: the type is reported as stored and
// the reader decides what it accepts.
class Win32Registry : public Registry {
public:
    OsResult<std::unique_ptr<RegistryKey>> openLocalMachine(const std::string& path) override;
    OsResult<std::unique_ptr<RegistryKey>> createLocalMachine(const std::string& path) override;
    // The system's own text (FormatMessage).
    std::string describeError(OsError code) const override;
};

}  // namespace velmora::win32
