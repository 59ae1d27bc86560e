// The base database connection.
#include "database/connection.h"

#include <algorithm>

#include "common/error.h"

namespace velmora::db {

namespace {
// ADO's own text for a change that an open connection refuses.
constexpr const char* kNotAllowedWhenOpen = "Operation is not allowed when the object is open";
}  // namespace

// Clients still registered are called back from here, so each must outlive the connection or have
// removed itself.
Connection::~Connection() { setConnected(false); }

void Connection::setConnectionString(const std::string& connectionString) {
    // Compared before the connected check, so writing the same text again is accepted while open.
    if (connectionString == connectionString_) return;
    if (Connected()) throw Error(kNotAllowedWhenOpen);
    connectionString_ = connectionString;
}

void Connection::setMode(ConnectMode mode) {
    if (mode == mode_) return;
    if (Connected()) throw Error(kNotAllowedWhenOpen);
    mode_ = mode;
}

// Closing loops over a copy of the client list, so a client may call removeClient from
// connectionClosing without upsetting the loop. The session still exists during those calls.
void Connection::setConnected(bool connected) {
    if (connected == Connected()) return;
    if (connected) {
        DoConnect();
        return;
    }
    // Tables go first: their cursors belong to the session.
    for (ConnectionClient* client : std::vector<ConnectionClient*>(clients_)) client->connectionClosing();
    session_.reset();
}

DatabaseSession& Connection::session() {
    if (!session_) throw Error("Connection is closed");
    return *session_;
}

void Connection::addClient(ConnectionClient& client) { clients_.push_back(&client); }

void Connection::removeClient(ConnectionClient& client) {
    // Removes every entry for this client; one that was never added changes nothing.
    clients_.erase(std::remove(clients_.begin(), clients_.end(), &client), clients_.end());
}

void Connection::DoConnect() {
    if (!engine_) throw Error("No database engine is available to open the database");
    // If connect throws, session_ stays null and Connected() remains false.
    session_ = engine_->connect(connectionString_, mode_);
}

}  // namespace velmora::db
