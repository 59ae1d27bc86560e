// zipcheck's entry point on POSIX systems: native paths, the POSIX file system adapter.
#include <cstdlib>
#include <iostream>

#include "platform/posix/posix_file_system.h"
#include "platform/posix/processors.h"
#include "tools/zipcheck/zipcheck.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    velmora::posix::PosixFileSystem fileSystem;
    const auto environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // With a second processor the entries are decoded on a worker while this thread writes them.
    const bool decodeAhead = velmora::posix::processorsThisProcessMayUse() > 1;
    return velmora::tools::runZipCheck(arguments, fileSystem, environment, decodeAhead, std::cout, std::cerr);
}
