// KPL_ADO: the Jet connection component's property reads and writes and its connect step.
#include "database/kpl_ado.h"

#include "database/connection_string.h"
#include "database/delimited_text.h"

namespace velmora {

namespace key = db::connection_key;

namespace {
constexpr char kDelimiter = ';';
constexpr const char* kEncryptOn = "Jet OLEDB:Encrypt Database=True";
}  // namespace

TKPL_ADOConnection::TKPL_ADOConnection(db::DatabaseEngine* engine, FileSystem& fileSystem)
    : db::Connection(engine),
      fileSystem_(fileSystem) {
    setProvider(db::kJetProvider);
    setLoginPrompt(false);
    setCheckReadOnly(false);
    setISAM(kAccessIsam);
}

std::string TKPL_ADOConnection::readKey(const char* key) {
    // An empty connection string reads as empty and leaves the list alone.
    if (ConnectionString().empty()) return {};
    db::SplitDelimited(ConnectionString(), FConnectionItems.items(), kDelimiter);
    return FConnectionItems.valueOf(key);
}

void TKPL_ADOConnection::refreshItems() {
    db::SplitDelimited(ConnectionString(), FConnectionItems.items(), kDelimiter);
}

void TKPL_ADOConnection::putKeyItem(const char* key, const std::string& value) {
    auto& items = FConnectionItems.items();
    const auto index = FConnectionItems.indexOfName(key);
    // Quoted when needed, so that a value holding ";" stays one item and cannot add keys.
    const std::string item = std::string(key) + "=" + db::quoteConnectionValue(value);
    if (!index) {
        items.push_back(item);  // also for an empty value
    } else if (value.empty()) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(*index));
    } else {
        items[*index] = item;  // spelled as the component spells the key
    }
}

void TKPL_ADOConnection::writeItemsBack() {
    setConnectionString(db::JoinDelimited(FConnectionItems.items(), kDelimiter, false));
}

void TKPL_ADOConnection::writeKey(const char* key, const std::string& value) {
    refreshItems();
    putKeyItem(key, value);
    writeItemsBack();
}

std::string TKPL_ADOConnection::Database() { return readKey(key::kDataSource); }
void TKPL_ADOConnection::setDatabase(const std::string& value) { writeKey(key::kDataSource, value); }
std::string TKPL_ADOConnection::Password() { return readKey(key::kPassword); }
void TKPL_ADOConnection::setPassword(const std::string& value) { writeKey(key::kPassword, value); }
std::string TKPL_ADOConnection::Provider() { return readKey(key::kProvider); }
void TKPL_ADOConnection::setProvider(const std::string& value) { writeKey(key::kProvider, value); }
void TKPL_ADOConnection::SetModeKey(const std::string& value) { writeKey(key::kMode, value); }

bool TKPL_ADOConnection::Encrypt() { return readKey(key::kEncryptDatabase) == "True"; }

void TKPL_ADOConnection::setEncrypt(bool value) {
    refreshItems();
    auto& items = FConnectionItems.items();
    const auto index = FConnectionItems.indexOfName(key::kEncryptDatabase);
    // False is never written: the provider's default is no encryption.
    if (index && value) items[*index] = kEncryptOn;
    else if (index) items.erase(items.begin() + static_cast<std::ptrdiff_t>(*index));
    else if (value) items.push_back(kEncryptOn);
    writeItemsBack();
}

std::string TKPL_ADOConnection::ISAM() {
    const std::string value = readKey(key::kExtendedProperties);
    return value.empty() || value == "\"\"" ? kAccessIsam : value;
}

void TKPL_ADOConnection::setISAM(const std::string& value) {
    refreshItems();
    if (value == kAccessIsam) {
        // Access is the provider's own format: no extended properties.
        if (const auto index = FConnectionItems.indexOfName(key::kExtendedProperties))
            FConnectionItems.items().erase(FConnectionItems.items().begin() + static_cast<std::ptrdiff_t>(*index));
    } else {
        // Another ISAM is reached through the Jet provider.
        putKeyItem(key::kExtendedProperties, value);
        putKeyItem(key::kProvider, db::kJetProvider);
    }
    writeItemsBack();
}

void TKPL_ADOConnection::DoConnect() {
    if (FCheckReadOnly) {
        // The file the engine will open: the value without the quotes a key write may add.
        const std::string path = db::unquoteConnectionValue(Database());
        if (!path.empty()) {
            const auto attributes = fileSystem_.attributes(path);
            if (attributes && (*attributes & file_attr::kReadOnly)) {
                setMode(db::ConnectMode::ShareDenyWrite);
                SetModeKey("Share Deny Write");
            }
        }
    }
    db::Connection::DoConnect();
}

}  // namespace velmora
