// zipcheck's entry point on POSIX systems: native paths, the POSIX file system adapter.
#include <cstdlib>
#include <iostream>

#include "platform/posix/posix_file_system.h"
#include "tools/zipcheck/zipcheck.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    velmora::posix::PosixFileSystem fileSystem;
    const auto environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    return velmora::tools::runZipCheck(arguments, fileSystem, environment, std::cout, std::cerr);
}
