// The unzipper's overwrite question, answered for the install run.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace velmora::install {

// uzSetup's OnConfirmOverwrite handler: sets `confirm` to true when a file of that path exists,
// and otherwise leaves it as it came. The unzipper asks only about existing files and passes
// true, so every existing file is overwritten without a question.
void uzSetupConfirmOverwrite(FileSystem& fileSystem, std::string& path, bool& confirm);

}  // namespace velmora::install
