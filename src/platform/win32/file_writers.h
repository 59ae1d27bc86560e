// The two ways the Win32 adapter writes a new file (see StagedFile).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace velmora::win32 {

// Written under `temporary` (open as `handle`) beside `target`, moved over the target on commit.
std::unique_ptr<StagedFile> makeTemporaryThenMovedFile(std::wstring target, std::wstring temporary, HANDLE handle);

// Written under its own name `target`, which was free: `handle` is the file just created there.
// A failed commit, or destroying it uncommitted, deletes it again, and `onDiscarded` hears that
// the name is free. (Marking it to be deleted on close until the commit, which would cover a
// program killed half-way too, costs two more round trips to the Wine server per file: a fifth
// of an install run's time there. A killed install run is run again, which replaces the file.)
std::unique_ptr<StagedFile> makeInPlaceNewFile(std::wstring target, HANDLE handle, std::function<void()> onDiscarded);

}  // namespace velmora::win32
