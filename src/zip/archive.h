// An open archive: the file, shared for reading only, and its central directory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "zip/central_directory.h"
#include "zip/entry_data.h"

namespace velmora::zip {

class Archive {
public:
    // Opens `path` read-only, others may read it but not write, rename or delete it while it is
    // open (FileSystem::openForReadingDenyingWrites), and reads its directory. Throws
    // velmora::Error with a text that names the archive when it is missing, empty, unreadable or
    // not a ZIP archive.
    static std::unique_ptr<Archive> open(FileSystem& fileSystem, const std::string& path);

    const std::vector<CentralEntry>& entries() const { return entries_; }
    InputFile& file() { return *file_; }
    EntryDataReader& dataReader() { return dataReader_; }

private:
    Archive(std::unique_ptr<InputFile> file, std::vector<CentralEntry> entries);

    std::unique_ptr<InputFile> file_;
    std::vector<CentralEntry> entries_;
    EntryDataReader dataReader_;
};

}  // namespace velmora::zip
