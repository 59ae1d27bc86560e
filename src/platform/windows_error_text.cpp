// The texts an English Windows gives for the error numbers the ports meet, for a port with no
// system to ask.
#include "platform/windows_error_text.h"

namespace velmora {

std::string windowsErrorText(OsError code) {
    switch (code.code()) {
        case 0: return "The operation completed successfully.";
        case 2: return "The system cannot find the file specified.";
        case 3: return "The system cannot find the path specified.";
        case 5: return "Access is denied.";
        case 6: return "The handle is invalid.";
        case 8: return "Not enough memory resources are available to process this command.";
        case 15: return "The system cannot find the drive specified.";
        case 29: return "The system cannot write to the specified device.";
        case 30: return "The system cannot read from the specified device.";
        case 32: return "The process cannot access the file because it is being used by another process.";
        case 38: return "Reached the end of the file.";
        case 80: return "The file exists.";
        case 87: return "The parameter is incorrect.";
        case 112: return "There is not enough space on the disk.";
        case 123: return "The filename, directory name, or volume label syntax is incorrect.";
        case 145: return "The directory is not empty.";
        case 183: return "Cannot create a file when that file already exists.";
        case 206: return "The filename or extension is too long.";
        case 267: return "The directory name is invalid.";
        case 1113: return "No mapping for the Unicode character exists in the target multi-byte code page.";
        case 1175: return "Unable to remove the file to be replaced.";
        case 1176:
            return "Unable to move the replacement file to the file to be replaced. The file to be replaced has "
                   "retained its original name.";
        case 1177:
            return "Unable to move the replacement file to the file to be replaced. The file to be replaced has "
                   "been renamed using the backup name.";
        case 1921: return "The name of the file cannot be resolved by the system.";
        case 4395: return "The object manager encountered a reparse point while retrieving an object.";
        default: return "System error " + std::to_string(code.code()) + ".";
    }
}

}  // namespace velmora
