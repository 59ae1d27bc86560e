// Placeholder until the reader lands: no archive ever opens.
#include "zip/unzipper.h"

#include "common/error.h"

namespace velmora::zip {

// Even an empty definition completes the type, which the unique_ptr member needs where the
// constructor and destructor are defined: deleting an incomplete type would not compile.
class Archive {};

Unzipper::Unzipper(FileSystem& fileSystem) : fileSystem_(fileSystem) {}
Unzipper::~Unzipper() = default;
void Unzipper::setFileName(const std::string& path) { fileName_ = path; }
bool Unzipper::isOpen() const { return archive_ != nullptr; }
void Unzipper::setBaseDirectory(const std::string& folder) { baseDirectory_ = folder; }
void Unzipper::extractFiles(const std::string&) { throw Error("Archive does not exist - Filename is blank"); }

}  // namespace velmora::zip
