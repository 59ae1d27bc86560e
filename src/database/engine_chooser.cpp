// The choice of engine by the database file's header, then by provider.
#include "database/engine_chooser.h"

#include <array>
#include <cstring>

#include "common/ascii.h"
#include "common/error.h"
#include "database/connection_string.h"

namespace velmora::db {

namespace {

// Picks an engine for a connection from the first bytes of the database file, and falls back on
// the provider's name when those bytes settle nothing. A connect takes the path from the
// connection string, classifies the header, settles the provider, and then hands over to one of
// two engines or raises an error. The format is known before the provider is settled, because an
// ACE file can replace the provider named.
constexpr char kSqliteSignature[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
constexpr std::size_t kJetSignatureOffset = 4;
constexpr char kJetSignature[] = "Standard Jet DB";
constexpr char kAceSignature[] = "Standard ACE DB";
// 4 + 16 - 1 = 19 bytes, enough for both Access signatures and for the 16 bytes of the SQLite one.
constexpr std::size_t kHeaderBytes = kJetSignatureOffset + sizeof kJetSignature - 1;

bool startsWith(const std::array<char, kHeaderBytes>& header, std::size_t have, std::size_t offset,
                const char* signature, std::size_t length) {
    // The length test keeps a short file from matching: the buffer is zero-filled, so bytes past
    // the end of the file would otherwise be compared as if read.
    return have >= offset + length && std::memcmp(header.data() + offset, signature, length) == 0;
}

const char* formatName(DatabaseFileFormat format) {
    return format == DatabaseFileFormat::Ace ? "an Access (ACE)" : "an Access (Jet)";
}

// Only the ACE provider opens an ACE file (the Jet provider calls it an unrecognized format): the
// one the connection string names where it names an ACE provider, else the ACE provider.
std::string aceProviderFor(const std::string& named) {
    constexpr char kAceFamily[] = "Microsoft.ACE.OLEDB.";
    // The prefix is 20 characters and the name must be longer, so "Microsoft.ACE.OLEDB.16.0" is
    // kept while the bare prefix gets the default provider.
    const bool namesAce = named.size() > sizeof kAceFamily - 1 &&
                          ascii::equalIgnoringCase(named.substr(0, sizeof kAceFamily - 1), kAceFamily);
    return namesAce ? named : kAceProvider;
}

}  // namespace

DatabaseFileFormat detectDatabaseFileFormat(FileSystem& fileSystem, const std::string& path) {
    if (path.empty()) return DatabaseFileFormat::Unknown;
    const auto file = fileSystem.openForReading(path);
    if (!file) return DatabaseFileFormat::Unknown;
    std::array<char, kHeaderBytes> header{};
    const auto read = (*file)->readAt(0, header.data(), header.size());
    if (!read) return DatabaseFileFormat::Unknown;
    if (startsWith(header, *read, 0, kSqliteSignature, sizeof kSqliteSignature)) return DatabaseFileFormat::Sqlite;
    if (startsWith(header, *read, kJetSignatureOffset, kJetSignature, sizeof kJetSignature - 1))
        return DatabaseFileFormat::Jet;
    if (startsWith(header, *read, kJetSignatureOffset, kAceSignature, sizeof kAceSignature - 1))
        return DatabaseFileFormat::Ace;
    return DatabaseFileFormat::Unknown;
}

std::unique_ptr<DatabaseSession> EngineChooser::connect(const std::string& givenConnectionString, ConnectMode mode) {
    const std::string path = connectionStringValue(givenConnectionString, connection_key::kDataSource);
    const DatabaseFileFormat format = detectDatabaseFileFormat(fileSystem_, path);
    const std::string named = connectionStringValue(givenConnectionString, connection_key::kProvider);
    const std::string provider = format == DatabaseFileFormat::Ace ? aceProviderFor(named) : named;
    const std::string connectionString = provider == named ? givenConnectionString
                                                           : withConnectionValue(givenConnectionString,
                                                                                 connection_key::kProvider, provider);
    const bool registered = !provider.empty() && providerRegistered_(provider);

    if (format == DatabaseFileFormat::Sqlite) return embeddedEngine_.connect(connectionString, mode);
    if (format == DatabaseFileFormat::Jet || format == DatabaseFileFormat::Ace) {
        if (registered) return providerEngine_.connect(connectionString, mode);
        if (provider.empty())
            throw Error("The database '" + path + "' is " + formatName(format) +
                        " database, and the connection names no provider to open it.");
        throw Error("The database '" + path + "' is " + formatName(format) + " database, but its provider " + provider +
                    " is not installed on this computer.");
    }
    if (registered) return providerEngine_.connect(connectionString, mode);
    if (ascii::equalIgnoringCase(provider, kJetProvider)) return embeddedEngine_.connect(connectionString, mode);
    throw Error("Provider cannot be found. It may not be properly installed");
}

}  // namespace velmora::db
