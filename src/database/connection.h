// The base database connection: connection string, mode, login prompt and the connect protocol
// that opens the database through an engine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/database_engine.h"

namespace velmora::db {

// Told when its connection closes, so that it can close what it opened over it.
class ConnectionClient {
public:
    virtual ~ConnectionClient() = default;
    virtual void connectionClosing() = 0;
};

class Connection {
public:
    // `engine` may be null: connecting then raises an error.
    explicit Connection(DatabaseEngine* engine) : engine_(engine) {}
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The connection string, kept as written. Writing another text while connected raises.
    const std::string& ConnectionString() const { return connectionString_; }
    void setConnectionString(const std::string& connectionString);

    // The access the next open asks for. Changing it while connected raises.
    ConnectMode Mode() const { return mode_; }
    void setMode(ConnectMode mode);

    // When false no login dialog is shown. No login dialog exists here: the flag is kept only.
    bool LoginPrompt() const { return loginPrompt_; }
    void setLoginPrompt(bool loginPrompt) { loginPrompt_ = loginPrompt; }

    bool Connected() const { return session_ != nullptr; }
    // True runs the connect protocol (DoConnect) unless already connected; false closes the
    // tables opened over the connection, then the database.
    void setConnected(bool connected);

    // The open database; raises when not connected.
    DatabaseSession& session();

    void addClient(ConnectionClient& client);
    void removeClient(ConnectionClient& client);

protected:
    // Opens the database with the connection string and the mode.
    virtual void DoConnect();

private:
    DatabaseEngine* engine_;
    std::string connectionString_;
    ConnectMode mode_ = ConnectMode::Unknown;
    bool loginPrompt_ = true;
    std::unique_ptr<DatabaseSession> session_;
    std::vector<ConnectionClient*> clients_;
};

}  // namespace velmora::db
