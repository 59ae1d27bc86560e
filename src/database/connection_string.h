// Values inside an OLE DB connection string: quoting a value so that it stays one item, and
// reading a key's value the way a provider does.
#pragma once

#include <string>

namespace velmora::db {

// The connection-string keys the program uses.
namespace connection_key {
inline constexpr const char* kProvider = "Provider";
inline constexpr const char* kDataSource = "Data Source";
inline constexpr const char* kPassword = "Password";
inline constexpr const char* kExtendedProperties = "Extended Properties";
inline constexpr const char* kEncryptDatabase = "Jet OLEDB:Encrypt Database";
inline constexpr const char* kMode = "Mode";
}  // namespace connection_key

inline constexpr const char* kJetProvider = "Microsoft.Jet.OLEDB.4.0";
// The provider of Access 2007 and later files (ACE); it opens Jet files too.
inline constexpr const char* kAceProvider = "Microsoft.ACE.OLEDB.12.0";

// The value as it must be written after "key=" so that the next split gives it back as one
// item: unchanged when every ";" in it lies inside a closed double-quoted stretch; otherwise
// wrapped in double quotes with each double quote inside doubled (the OLE DB quoting rule).
std::string quoteConnectionValue(const std::string& value);

// A value as a provider reads it: surrounding spaces trimmed, and a value wrapped in double
// quotes unwrapped with doubled quotes made single. Anything else is returned as it stands.
std::string unquoteConnectionValue(const std::string& value);

// The value of `key` in a connection string, as a provider reads it: items split at ";"
// outside double quotes, names compared without regard to case or surrounding spaces, the
// first item with the key wins, and its value unquoted. Empty when the key is absent.
std::string connectionStringValue(const std::string& connectionString, const std::string& key);

// The connection string with `key` set to `value` (quoted where it must be): the key's first
// item rewritten in place, or, without one, the item put first; every other item as it stands.
std::string withConnectionValue(const std::string& connectionString, const std::string& key, const std::string& value);

}  // namespace velmora::db
