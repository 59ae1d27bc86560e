// distcheck's entry point on POSIX systems: the POSIX file system adapter, the code page of a
// Western European Windows, OpenSSL for the signature and the archive's digest.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "platform/memory/code_page_1252.h"
#include "platform/posix/openssl_sha256.h"
#include "platform/posix/posix_file_system.h"
#include "tools/distcheck/distcheck.h"
#include "tools/distcheck/signature.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    velmora::posix::PosixFileSystem fileSystem;
    // A customer's manifest falls back to the system's ANSI code page; most of the product's
    // customers run Western European Windows (1252), and this machine has no code page of its own.
    velmora::memory::CodePage1252 codePage;
    velmora::distcheck::Host host{
        fileSystem,
        '/',
        [](const std::string& name) -> std::optional<std::string> {
            const char* value = std::getenv(name.c_str());
            return value ? std::optional<std::string>(value) : std::nullopt;
        },
        codePage,
        []() -> velmora::TextResult<std::string> {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/distcheck.XXXXXX";
            if (!mkdtemp(pattern.data())) return velmora::textFailure(std::strerror(errno));
            return pattern;
        },
        [&fileSystem](const std::string& path) { return velmora::distcheck::verifyAuthenticode(fileSystem, path); },
        [] { return std::make_unique<velmora::posix::OpenSslSha256>(); },
    };
    return velmora::distcheck::runDistCheck(arguments, host, std::cout, std::cerr);
}
