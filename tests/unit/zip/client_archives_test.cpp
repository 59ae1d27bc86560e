// Archives made on the spot by real clients (Info-ZIP zip, 7-Zip, Python's zipfile) read back
// through the reader. Needs the tools on this machine; skipped where they are missing (and in
// Windows builds, whose tests cannot start Linux programs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "support/temp_folder.h"
#include "unit/zip/corpus_expectations.h"
#include "unit/zip/unzipper_test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::UnzipRig;

constexpr const char* kPassword = "pw with spaces";

bool canRunHostTools() {
#if defined(_WIN32)
    return false;
#else
    return true;
#endif
}

bool toolAvailable(const std::string& tool) {
    return canRunHostTools() && std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Why a client's test is skipped, as the test run lists it.
std::string missing(const std::string& client) {
    return canRunHostTools() ? client + " is not installed" : "a Windows build cannot start the host's programs";
}

// The files every client packs: stored name -> content.
std::map<std::string, std::string> sourceFiles() {
    std::mt19937 random(1234);
    std::string noise(200000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string lorem;
    while (lorem.size() < 300000) lorem += "Lorem ipsum dolor sit amet, consectetur adipiscing elit. ";
    return {{"Docs/README.TXT", "read me first\r\n"},
            {"Docs/Old/notes.txt", "old notes"},
            {"bin/random.bin", noise},
            {"text/lorem.txt", lorem},
            {"empty.txt", ""},
            {"caf\xC3\xA9.txt", "accent"}};
}

class ClientArchives : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(work_ / "src");
        for (const auto& [name, content] : sourceFiles()) {
            const fs::path file = work_ / "src" / name;
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << content;
        }
        fs::permissions(work_ / "src" / "Docs" / "README.TXT", fs::perms::owner_write, fs::perm_options::remove);
    }

    // Runs `command` in the source folder; the archive it writes is ../out.zip.
    std::string make(const std::string& command) {
        const std::string line = "cd '" + (work_ / "src").string() + "' && " + command + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(line.c_str()), 0) << line;
        return testing::readWholeFile((work_ / "out.zip").string());
    }

    // Every source file comes out flat with its content; the read-only one keeps its bit where
    // the client stores DOS attributes (Python's zipfile on Linux stores only the Unix mode).
    void expectAllFiles(const std::string& archive, const std::string& password, const std::string& client,
                        bool storesDosAttributes = true) {
        ASSERT_FALSE(archive.empty()) << client;
        UnzipRig rig;
        rig.open(archive, password);
        for (const auto& outcome : rig.extract("*.*"))
            EXPECT_TRUE(outcome.extracted) << client << " " << outcome.storedName << ": " << outcome.reason;
        for (const auto& [name, content] : sourceFiles()) {
            const std::string flat = name.substr(name.find_last_of('/') + 1);
            EXPECT_TRUE(rig.fs.readFile(rig.target(flat)) == content) << client << " " << name;
        }
        EXPECT_EQ((*rig.fs.attributes(rig.target("README.TXT")) & file_attr::kReadOnly) != 0, storesDosAttributes)
            << client;
    }

    const testing::TempFolder folder_{"zip-clients"};
    const fs::path work_ = folder_.location();
};

TEST_F(ClientArchives, InfoZipWithPassword) {
    if (!toolAvailable("zip")) GTEST_SKIP() << missing("Info-ZIP zip");
    expectAllFiles(make(std::string("zip -q -r -P '") + kPassword + "' ../out.zip ."), kPassword, "zip -P");
}

TEST_F(ClientArchives, InfoZipStoredWithPassword) {
    if (!toolAvailable("zip")) GTEST_SKIP() << missing("Info-ZIP zip");
    expectAllFiles(make(std::string("zip -q -0 -r -P '") + kPassword + "' ../out.zip ."), kPassword, "zip -0 -P");
}

TEST_F(ClientArchives, SevenZipZipCrypto) {
    if (!toolAvailable("7z")) GTEST_SKIP() << missing("7-Zip");
    expectAllFiles(make(std::string("7z a -tzip -mem=ZipCrypto '-p") + kPassword + "' ../out.zip ."), kPassword,
                   "7z ZipCrypto");
}

TEST_F(ClientArchives, PythonZipfileStoredAndDeflated) {
    if (!toolAvailable("python3")) GTEST_SKIP() << missing("Python 3");
    const std::string script =
        "import os, zipfile\n"
        "with zipfile.ZipFile('../out.zip', 'w') as z:\n"
        "    for folder, _, files in os.walk('.'):\n"
        "        for name in sorted(files):\n"
        "            path = os.path.join(folder, name)[2:]\n"
        "            z.write(path, path, zipfile.ZIP_DEFLATED if name.endswith('.txt') else zipfile.ZIP_STORED)\n";
    std::ofstream(work_ / "make.py") << script;
    expectAllFiles(make("python3 ../make.py"), "", "python zipfile", false);
}

}  // namespace
}  // namespace velmora
