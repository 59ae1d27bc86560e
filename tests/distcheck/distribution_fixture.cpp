// Making the tests' distributions: the sample's names and manifest, small files, real templates.
#include "distribution_fixture.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "host/archive_binding.h"
#include "platform/memory/code_page_1252.h"
#include "platform/posix/openssl_sha256.h"
#include "platform/posix/posix_file_system.h"
#include "tools/distcheck/distribution_check.h"
#include "tools/distcheck/signature.h"

namespace velmora::testing::dist {

namespace {

constexpr const char* kManifestName = "MainProgramList.txt";
// Where minimalProgram puts its binding section's data: after the headers and the code.
constexpr std::size_t kBindingBlockAt = 0x400;

// Stores the low byte first, the order PE headers use: 0x14C becomes 4C 01. Indexing does not grow
// the string, so `at + 1` must already lie inside the image.
void put16(std::string& image, std::size_t at, std::uint16_t value) {
    image[at] = static_cast<char>(value & 0xFF);
    image[at + 1] = static_cast<char>(value >> 8);
}
// Low byte first again: 0x400000 is stored as 00 00 40 00. All four bytes must already exist in
// the image.
void put32(std::string& image, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// Binary mode keeps CRLF pairs and zero bytes as they are on disk. An empty file gives an empty
// string; only a file that cannot be opened throws.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces any earlier content. The parent folder must exist, since the stream does not create it;
// a failed open leaves the stream in error, so the check after the write reports that too.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string sampleManifest() { return readFile(std::string(VELMORA_DEMO_DIR) + "/MainProgramList.txt"); }
std::string sampleSchema() { return readFile(std::string(VELMORA_DEMO_DIR) + "/templates/schema.sql"); }

// SQLite works on a real file here, and its bytes are read back once the handle is closed. `sql`
// may hold several statements; the first one that fails stops the run and throws.
std::string databaseFrom(const std::string& sql) {
    TempFolder folder;
    const std::string path = folder.path() + "/template.mdb";
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot make " + path);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The text is copied before sqlite3_free releases it; on success SQLite leaves the pointer
    // null.
    const std::string failure = message ? message : "";
    sqlite3_free(message);
    // Closed before the result is tested, so failing SQL does not leave the handle open.
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("SQL failed: " + failure);
    return readFile(path);
}

std::string minimalProgram(bool withBindingBlock) {
    constexpr std::size_t kHeaders = 0x200;
    constexpr std::size_t kPe = 0x80;
    std::string image(kBindingBlockAt + (withBindingBlock ? 0x200 : 0), '\0');
    image[0] = 'M';
    image[1] = 'Z';
    put32(image, 0x3C, kPe);
    image.replace(kPe, 4, std::string("PE\0\0", 4));
    const std::size_t coff = kPe + 4;
    put16(image, coff, 0x14C);                         // i386
    put16(image, coff + 2, withBindingBlock ? 2 : 1);  // sections
    put16(image, coff + 16, 0xE0);                     // optional header size
    put16(image, coff + 18, 0x0102);                   // executable, 32-bit
    const std::size_t opt = coff + 20;
    put16(image, opt, 0x10B);
    put32(image, opt + 4, 0x200);                                // size of code
    put32(image, opt + 16, 0x1000);                              // entry point
    put32(image, opt + 20, 0x1000);                              // base of code
    put32(image, opt + 24, 0x1000);                              // base of data
    put32(image, opt + 28, 0x400000);                            // image base
    put32(image, opt + 32, 0x1000);                              // section alignment
    put32(image, opt + 36, 0x200);                               // file alignment
    put16(image, opt + 40, 4);                                   // OS version
    put16(image, opt + 48, 4);                                   // subsystem version
    put32(image, opt + 56, withBindingBlock ? 0x3000 : 0x2000);  // size of image
    put32(image, opt + 60, kHeaders);                            // size of headers
    put16(image, opt + 68, 2);                                   // GUI subsystem
    put32(image, opt + 72, 0x100000);                            // stack reserve
    put32(image, opt + 76, 0x1000);                              // stack commit
    put32(image, opt + 80, 0x100000);                            // heap reserve
    put32(image, opt + 84, 0x1000);                              // heap commit
    put32(image, opt + 92, 16);                                  // data directories
    const std::size_t section = opt + 0xE0;
    image.replace(section, 5, ".text");
    put32(image, section + 8, 0x200);
    put32(image, section + 12, 0x1000);
    put32(image, section + 16, 0x200);
    put32(image, section + 20, kHeaders);
    put32(image, section + 36, 0x60000020);
    image[kHeaders] = static_cast<char>(0xC3);  // ret
    if (!withBindingBlock) return image;
    const std::size_t binding = section + 40;
    image.replace(binding, 7, archive_binding::kSectionName);
    put32(image, binding + 8, archive_binding::kBlockSize);
    put32(image, binding + 12, 0x2000);
    put32(image, binding + 16, 0x200);
    put32(image, binding + 20, kBindingBlockAt);
    put32(image, binding + 36, 0x40000040);  // initialised data, readable
    const archive_binding::Block block = archive_binding::unboundBlock();
    image.replace(kBindingBlockAt, block.size(), reinterpret_cast<const char*>(block.data()), block.size());
    return image;
}

std::string boundTo(std::string program, const std::string& archiveBytes) {
    if (program.compare(kBindingBlockAt, archive_binding::kMarkerSize, archive_binding::kMarker) != 0)
        throw std::runtime_error("the program has no binding block where minimalProgram puts it");
    posix::OpenSslSha256 sha256;
    sha256.add(reinterpret_cast<const std::uint8_t*>(archiveBytes.data()), archiveBytes.size());
    const TextResult<Sha256Digest> digest = sha256.finish();
    if (!digest) throw std::runtime_error(digest.failure());
    put32(program, kBindingBlockAt + archive_binding::kStateAt, archive_binding::kBoundSha256);
    program.replace(kBindingBlockAt + archive_binding::kDigestAt, digest->size(),
                    reinterpret_cast<const char*>(digest->data()), digest->size());
    return program;
}

ZipEntry Distribution::payloadEntry(const std::string& name, const std::string& content) {
    ZipEntry entry = ZipEntry::file(name, content);
    // Info-ZIP's `zip -P` streams: a data descriptor follows the data, and the password's check
    // byte is taken from the DOS time.
    entry.deflated().encrypted(kPassword).withDataDescriptor();
    return entry;
}

Distribution Distribution::sample() {
    Distribution d;
    const std::string schema = sampleSchema();
    // The INSERT for demodb.mdb is appended straight to the schema text, so the schema's last
    // statement must end with a semicolon.
    const std::vector<std::pair<std::string, std::string>> files{
        {"MainProgramList.txt", sampleManifest()},
        {"components/crystl32.ocx", "MZ crystl32"},
        {"components/esendexsdk2.dll", "MZ esendexsdk2"},
        {"data/blankdb.mdb", databaseFrom(schema)},
        {"data/demodb.mdb", databaseFrom(schema + "INSERT INTO Therapists (Clinic_Id, Therapist_Name, Record_Type) "
                                                  "VALUES (1, 'Dr Ann Lee', 'T');")},
        {"docs/Velmora Tools Users Guide.pdf", "%PDF-1.4 tools"},
        {"docs/Velmora Users Guide.pdf", "%PDF-1.4 users"},
        {"program/VLNotivo.exe", "MZ notivo"},
        {"program/VLTools.exe", "MZ tools"},
        {"program/Velmora.exe", "MZ velmora"},
        {"reports/Appointments.rpt", "appointments report"},
        {"reports/Invoices.rpt", "invoices report"},
        {"windows/VLRemove.exe", "MZ remove"},
    };
    for (const auto& [name, content] : files) d.entries.push_back(payloadEntry(name, content));
    // Names the same password that payloadEntry() encrypts with; a test that changes only one side
    // makes them disagree.
    d.settings = std::string("[Setup]\r\nArchivePassword=") + kPassword + "\r\n";
    d.program = minimalProgram();
    return d;
}

// Returns the first entry with exactly this name. The pointer goes into `entries`, so adding or
// removing entries can invalidate it.
ZipEntry* Distribution::find(const std::string& storedName) {
    for (ZipEntry& entry : entries)
        if (entry.name == storedName) return &entry;
    throw std::runtime_error("no entry " + storedName);
}

void Distribution::remove(const std::string& storedName) {
    // Called only for its exception: a misspelt name fails the test instead of removing nothing.
    find(storedName);
    std::erase_if(entries, [&](const ZipEntry& e) { return e.name == storedName; });
}

void Distribution::setManifest(const std::string& text) { find(kManifestName)->content = text; }

// Unlike setManifest(), which throws, this gives an empty string when the manifest entry is gone.
std::string Distribution::manifest() const {
    for (const ZipEntry& entry : entries)
        if (entry.name == kManifestName) return entry.content;
    return {};
}

std::string Distribution::archive(ZipLayout* layout) const {
    ZipWriter zip;
    for (const ZipEntry& entry : entries) zip.add(entry);
    return zip.bytes(layout);
}

void writeDistribution(const Distribution& distribution, const std::string& folder) {
    const std::string archive = distribution.archiveBytes ? *distribution.archiveBytes : distribution.archive();
    const bool bind = distribution.bindProgram && distribution.withArchive;
    writeFile(folder + "/Setup.exe", bind ? boundTo(distribution.program, archive) : distribution.program);
    for (const auto& [name, bytes] : distribution.filesBeside) writeFile(folder + "/" + name, bytes);
    if (distribution.settingsIsFolder) std::filesystem::create_directory(folder + "/Setup.ini");
    else if (distribution.settings) writeFile(folder + "/Setup.ini", *distribution.settings);
    if (distribution.withArchive) writeFile(folder + "/Setup.zip", archive);
}

distcheck::Report check(const std::string& folder, std::optional<std::string> passwordVariable,
                        const std::string& expectedPublisher) {
    posix::PosixFileSystem fileSystem;
    memory::CodePage1252 codePage;
    TempFolder scratch;
    TextResult<distcheck::Report> report = distcheck::checkDistribution(
        {fileSystem, folder, '/', std::move(passwordVariable), codePage, scratch.path(),
         [&](const std::string& path) { return distcheck::verifyAuthenticode(fileSystem, path); }, expectedPublisher,
         [] { return std::make_unique<posix::OpenSslSha256>(); }});
    if (!report) throw std::runtime_error("the check could not run: " + report.failure());
    return std::move(*report);
}

}  // namespace velmora::testing::dist
