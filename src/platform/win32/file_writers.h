// The two ways the Win32 adapter writes a new file (see StagedFile).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/win32/file_system_calls.h"
#include "platform/win32/scoped_handle.h"

namespace velmora::win32 {

// Both make their calls through `calls`.
// Written under `temporary` (open as `file`) beside `target`, moved over the target on commit.
std::unique_ptr<StagedFile> makeTemporaryThenMovedFile(const FileSystemCalls& calls, std::wstring target,
                                                       std::wstring temporary, ScopedKernelHandle file);

// Written under its own name `target`, which was free: `file` is the file just created there.
// A failed commit, or destroying it uncommitted, deletes it again, and `onDiscarded` hears that
// the name is free. The file is not marked to be deleted on close until the commit, although
// that would cover a program killed half-way too: under Wine the mark and its removal are extra
// round trips to the Wine server for every file, a large share of an install run there (figures
// in docs/performance.md), while a killed install run is simply run again and replaces the file.
std::unique_ptr<StagedFile> makeInPlaceNewFile(const FileSystemCalls& calls, std::wstring target,
                                               ScopedKernelHandle file, std::function<void()> onDiscarded);

}  // namespace velmora::win32
