// Names of the entry problem kinds, and the problem a failed read of entry data is.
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

std::optional<EntryError> dataReadProblem(const OsResult<std::size_t>& got, std::size_t wanted) {
    if (!got) return EntryError(EntryProblem::io, "the archive could not be read", got.error());
    if (*got < wanted) return EntryError(EntryProblem::format, "data runs past the end of the archive");
    return std::nullopt;
}

}  // namespace velmora::zip
