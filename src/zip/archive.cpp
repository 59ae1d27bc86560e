// Opening an archive and reading its directory, with the errors the user sees.
#include "zip/archive.h"

#include "common/error.h"
#include "zip/archive_error.h"

namespace velmora::zip {

Archive::Archive(std::unique_ptr<InputFile> file, std::vector<CentralEntry> entries)
    : file_(std::move(file)),
      entries_(std::move(entries)) {}

std::unique_ptr<Archive> Archive::open(FileSystem& fileSystem, const std::string& path) {
    // Held against writers while open: the bytes every extraction reads are the ones the program
    // checked against its binding as it started, however long the run.
    auto opened = fileSystem.openForReadingDenyingWrites(path);
    if (!opened) throw Error("Cannot open the archive " + path + ": " + fileSystem.describeError(opened.error()));
    std::unique_ptr<InputFile> file = std::move(opened).value();
    const std::uint64_t size = file->size();
    if (size == 0) throw Error("The archive " + path + " is empty");
    try {
        FileWindow window(*file, size);
        std::vector<CentralEntry> entries = readCentralDirectory(window);
        return std::unique_ptr<Archive>(new Archive(std::move(file), std::move(entries)));
    } catch (const ArchiveError& problem) {
        if (problem.osError())
            throw Error("Cannot read the archive " + path + ": " + fileSystem.describeError(problem.osError()));
        throw Error("The file " + path + " is not a ZIP archive that can be read: " + problem.what());
    }
}

}  // namespace velmora::zip
