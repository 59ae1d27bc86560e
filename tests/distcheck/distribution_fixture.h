// A distribution folder made by a test: the sample's file names and manifest, each file small,
// the templates real SQLite databases, written to a temporary folder with one fault or none.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"
#include "support/zip_writer.h"
#include "tools/distcheck/findings.h"

namespace velmora::testing::dist {

inline constexpr const char* kPassword = "hplm1993wqsdk";

// The sample's payload, as demo/CMakeLists.txt lays it out, zipped as demo/build_dist.sh does
// (Deflate, traditional encryption with kPassword, a data descriptor, the archive bit stored).
struct Distribution {
    std::vector<ZipEntry> entries;            // the manifest MainProgramList.txt among them
    std::optional<std::string> archiveBytes;  // replaces the archive made from `entries`
    bool withArchive = true;
    std::optional<std::string> settings;  // Setup.ini; nothing: none
    bool settingsIsFolder = false;        // a folder named Setup.ini in its place
    // Setup.exe; writeDistribution binds it to the archive it writes, as build_dist.sh does,
    // unless `bindProgram` is false (a program written as it is: bound and signed already, or
    // bound to no archive on purpose).
    std::string program;
    bool bindProgram = true;
    // Files beside the three, by name (any bytes a POSIX name may hold).
    std::vector<std::pair<std::string, std::string>> filesBeside;

    static Distribution sample();
    // An entry of the payload, encrypted and deflated as build_dist.sh zips it.
    static ZipEntry payloadEntry(const std::string& name, const std::string& content);
    ZipEntry* find(const std::string& storedName);
    void remove(const std::string& storedName);
    void setManifest(const std::string& text);
    std::string manifest() const;
    // The archive zipped from `entries`; `layout`, when given, receives where its parts landed.
    std::string archive(ZipLayout* layout = nullptr) const;
};

// demo/MainProgramList.txt as it stands.
std::string sampleManifest();
// A database built by SQLite from `sql` (demo/templates/schema.sql by default), as file bytes.
std::string databaseFrom(const std::string& sql);
std::string sampleSchema();
// A small valid 32-bit Windows program image (no imports), for signing: a code section and,
// unless `withBindingBlock` is false, the archive binding's section with its block as linked.
std::string minimalProgram(bool withBindingBlock = true);
// `program` (from minimalProgram) bound to the archive `archiveBytes`, as build_dist.sh binds it.
std::string boundTo(std::string program, const std::string& archiveBytes);

// Writes the distribution's three files, and any beside them, into `folder`.
void writeDistribution(const Distribution& distribution, const std::string& folder);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Runs the check as the command does natively. `passwordVariable` stands for the environment,
// `expectedPublisher` for --publisher.
distcheck::Report check(const std::string& folder, std::optional<std::string> passwordVariable = std::nullopt,
                        const std::string& expectedPublisher = "");

}  // namespace velmora::testing::dist
