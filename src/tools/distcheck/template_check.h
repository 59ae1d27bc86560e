// Whether a database template would serve the therapist step: the engine opens it and the
// step's table binds to its Therapists table.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace velmora::distcheck {

struct TemplateVerdict {
    enum class State { fits, fails, notChecked };
    State state = State::fits;
    std::string text;  // why it fails, or why it was not checked
};

// Writes `data` to `scratchPath` (through `fileSystem`), opens it as the install run's database
// would be opened, and binds the therapist table's 17 field objects to it. The file is deleted
// afterwards. Every field that cannot bind is told.
TemplateVerdict checkTemplate(FileSystem& fileSystem, const std::string& scratchPath, const std::string& data);

}  // namespace velmora::distcheck
