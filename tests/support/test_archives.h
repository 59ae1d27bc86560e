// Archives the tests make themselves, each showing one kind of fault the reader must handle:
// written by the unit tests into the in-memory file system, by make_test_archives into a folder
// for zipcheck's test and as the ZIP fuzz target's seeds.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace velmora::testing::archives {

// The password of password() and encryptedStored().
inline constexpr const char* kPassword = "S3cret pw";

// good1.txt ("good one\n"), then entries that each fail in their own way (a stored and a
// deflated one with a wrong CRC, a damaged and a cut-off Deflate stream, and sub/good1.txt,
// whose flat name is good1.txt's, with a wrong CRC), then good2.txt.
std::string badEntries();

// Encrypted with kPassword the way Info-ZIP `zip -P` writes on Unix: flag bit 3 (so the check
// byte is the DOS time's), no DOS attribute bits but read-only, folder entries. Entries:
// Docs/, Docs/README.TXT (read-only), Docs/a.txt, readme.txt, a.txt, empty.txt, bin/,
// bin/random.bin (deflated), text/lorem.cpp (deflated).
std::string password();
// The content of each file entry of password(), by stored name.
std::map<std::string, std::string> passwordSources();

// a.txt, encrypted with kPassword and stored.
std::string encryptedStored();

// Two names on one local header, as a damaged directory has them.
std::string overlapSharedHeader();
// A zip bomb's form: a stored entry whose data quotes a whole second entry, whose central record
// points into that data.
std::string overlapQuoted();
// An entry whose declared compressed size runs into the next entry's local header.
std::string overlapRunningOn();

// Plain text that has no end record.
std::string notAnArchive();

// One small stored file, readme.txt.
std::string plain();

// Every archive above by file name ("bad-entries.zip", ...).
std::vector<std::pair<std::string, std::string>> all();

}  // namespace velmora::testing::archives
