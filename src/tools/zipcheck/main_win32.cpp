// zipcheck's entry point on Windows: UTF-16 arguments and environment, the Win32 file system adapter.
#include <cstdlib>
#include <iostream>

#include "platform/win32/file_system.h"
#include "platform/win32/text.h"
#include "platform/win32/processors.h"
#include "tools/zipcheck/zipcheck.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(velmora::win32::narrow(argv[i]));
    velmora::win32::Win32FileSystem fileSystem;
    const auto environment = [](const std::string& name) -> std::optional<std::string> {
        const wchar_t* value = _wgetenv(velmora::win32::widen(name).c_str());
        return value ? std::optional<std::string>(velmora::win32::narrow(value)) : std::nullopt;
    };
    // With a second processor the entries are decoded on a worker while this thread writes them.
    const bool decodeAhead = velmora::win32::processorsThisProcessMayUse() > 1;
    return velmora::tools::runZipCheck(arguments, fileSystem, environment, decodeAhead, std::cout, std::cerr);
}
