// The unzipper's overwrite question: an existing file is always replaced.
#include "install/overwrite.h"

namespace velmora::install {

void uzSetupConfirmOverwrite(FileSystem& fileSystem, std::string& path, bool& confirm) {
    // A folder of that name is no file: the answer is left to the unzipper.
    if (fileSystem.isFile(path)) confirm = true;
}

}  // namespace velmora::install
