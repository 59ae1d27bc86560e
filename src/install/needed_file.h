// A file that a step after the extraction opens by name, so that the manifest must place it.
#pragma once

#include <string>

namespace velmora::install {

// The folder a step looks for a file in.
enum class FileFolder {
    installDir,  // the install directory itself
    windows,     // the Windows folder the host reported
};

// Each step that opens files of the payload lists them (linkTargets, registeredComponents,
// databaseTemplates) from the table it works from, so that the release checker asks for exactly
// the files the steps open.
struct NeededFile {
    std::string name;  // the file's name, without a folder
    FileFolder folder;
    std::string neededBy;  // what needs it, e.g. "the component registration registers it"
};

}  // namespace velmora::install
