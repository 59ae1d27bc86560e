// KPL_ADO: TKPL_ADOConnection, the Jet connection component. Five of its properties read and
// write one key of the connection string each, through a working list of name=value items.
//
// Texts: the connection string and every property value are UTF-8 here, end to end. No
// conversion to a narrow code page happens between the connection string and the working list,
// so a path with any characters survives a property read and write unchanged; engines convert
// to UTF-16 only where they call Windows.
#pragma once

#include <string>

#include "database/connection.h"
#include "database/connection_items.h"
#include "platform/file_system.h"

namespace velmora {

class TKPL_ADOConnection : public db::Connection {
public:
    // The ISAM of the provider's own format, Access: no extended properties.
    static constexpr const char* kAccessIsam = "(Access)";
    // The component's version text, the same for every connection.
    static constexpr const char* kVersion = "KPL Ver 3.0";

    // The construction rules: Provider is the Jet provider, no login prompt, CheckReadOnly
    // false, ISAM "(Access)"; the connection string is "Provider=Microsoft.Jet.OLEDB.4.0".
    TKPL_ADOConnection(db::DatabaseEngine* engine, FileSystem& fileSystem);

    bool CheckReadOnly() const { return FCheckReadOnly; }
    void setCheckReadOnly(bool checkReadOnly) { FCheckReadOnly = checkReadOnly; }

    std::string Database();  // "Data Source"
    void setDatabase(const std::string& value);
    bool Encrypt();  // "Jet OLEDB:Encrypt Database" is exactly "True"
    void setEncrypt(bool value);
    std::string ISAM();  // "Extended Properties"; "(Access)" when empty or ""
    void setISAM(const std::string& value);
    std::string Password();
    void setPassword(const std::string& value);
    std::string Provider();
    void setProvider(const std::string& value);
    std::string Version() const { return kVersion; }
    void setVersion(const std::string&) {}  // the version is fixed

    // Writes the key "Mode" by the key-write rule. DoConnect uses it.
    void SetModeKey(const std::string& value);

    // The working list as the last property read or write left it.
    const db::ConnectionItems& connectionItems() const { return FConnectionItems; }

protected:
    // With CheckReadOnly, a read-only database file is opened share-deny-write; then connects.
    void DoConnect() override;

private:
    std::string readKey(const char* key);
    // A property write starts from the connection string as it is now, so that a direct write
    // of ConnectionString since the last property access is not lost.
    void refreshItems();
    // Replaces the key's first item in place, removes it for an empty value, or appends it.
    void putKeyItem(const char* key, const std::string& value);
    void writeItemsBack();
    void writeKey(const char* key, const std::string& value);

    bool FCheckReadOnly = false;
    db::ConnectionItems FConnectionItems;
    FileSystem& fileSystem_;
};

}  // namespace velmora
