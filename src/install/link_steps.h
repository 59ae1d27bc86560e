// The install run's link steps and component registration.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/shell_links.h"

namespace velmora {

class TfmMain;

// Writes one shell link: the target, the target as description, and the target's folder part
// (with its trailing backslash) as working directory. Never raises.
void MakeShortcut(ShellLinks& links, const std::string& linkPath, const std::string& targetPath);

// The start-up link in the all-users Startup folder (always made).
void MakeStartupLink(TfmMain& form);
// The two desktop links, when the option asks for them, in the chosen scope.
void MakeDesktopLinks(TfmMain& form);
// The start-menu program group, when the option asks for it; raises "I/O error %d" when an
// existing group folder cannot be made the current directory.
void MakeProgramGroup(TfmMain& form);
// Empties an existing program group folder as the hidden file list does: the folder becomes the
// current directory (raises "I/O error %d" when it cannot), then its plain files (read-only and
// archive ones included; hidden, system and subfolders not) are deleted by name, from the last
// to the first in sorted order. Failed deletions are ignored. Leaves the group folder current.
void ClearProgramGroup(FileSystem& fileSystem, const std::string& groupFolder);

// regsvr32 for the two components, waited, one after the other; raises "I/O error %d" when the
// install directory cannot be made current afterwards.
void RegisterComponents(TfmMain& form);

}  // namespace velmora
