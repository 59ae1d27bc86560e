// Windows' Restart Manager (rstrtmgr.dll, Windows Vista and later), through which a setup asks the
// programs that hold files open to close.
#pragma once

#include <string>
#include <vector>

#include "platform/file_holders.h"

namespace velmora::win32 {

// Registers `paths` in a session of its own, names the programs that hold them, and asks those
// programs to close (RmShutdown without force: a program that does not close stays). The DLL is
// loaded only now and only from the System folder, by its full path: it is not one of the DLLs
// Windows takes from there by itself, and a DLL of its name beside Setup.exe must never load.
// Every call's result is checked: the first failure ends the request and is its error (126 where
// the DLL is missing, as on Windows XP).
CloseRequest askHoldersToCloseThroughRestartManager(const std::vector<std::string>& paths);

}  // namespace velmora::win32
