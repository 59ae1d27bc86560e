// Names of the entry problem kinds.
#include "zip/entry_problem.h"

namespace velmora::zip {

const char* problemName(EntryProblem problem) {
    switch (problem) {
        case EntryProblem::none: return "none";
        case EntryProblem::directory: return "directory";
        case EntryProblem::overwriteDeclined: return "overwrite declined";
        case EntryProblem::unsafeName: return "unsafe name";
        case EntryProblem::unsupported: return "unsupported";
        case EntryProblem::wrongPassword: return "wrong password";
        case EntryProblem::format: return "format";
        case EntryProblem::crc: return "CRC";
        case EntryProblem::io: return "I/O";
    }
    return "unknown";
}

}  // namespace velmora::zip
