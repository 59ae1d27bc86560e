// The ADO double's Connection, its Errors collection and Error objects.
#include <algorithm>

#include "common/ascii.h"
#include "database/connection_string.h"
#include "platform/win32/text.h"
#include "win32/database/ado_double/ado_errors.h"
#include "win32/database/ado_double/objects.h"

namespace velmora::testing::ado_double {

namespace {

// The interface by which the double knows its own connection when a recordset is given one.
// {6B0C5E3A-2F47-4B8E-9D1A-5C3E7F20A941}
constexpr GUID kConnectionIdentity = {0x6b0c5e3a, 0x2f47, 0x4b8e, {0x9d, 0x1a, 0x5c, 0x3e, 0x7f, 0x20, 0xa9, 0x41}};

// The provider's text for a Data Source it cannot open.
constexpr HRESULT kProviderFailure = E_FAIL;

// Ids start at 1 because 0 is DISPID_VALUE, automation's default member, which a Connection here
// does not offer.
enum : DISPID { kOpen = 1, kClose, kState, kMode, kCursorLocation, kConnectionString, kErrorsMember };
// The last two numbers are the required and accepted argument counts that DispatchObject::Invoke
// enforces. Open takes none to four, of which open() reads only the first.
constexpr Member kConnectionMembers[] = {
    {L"Open", kOpen, true, false, 0, 4},
    {L"Close", kClose, true, false},
    {L"State", kState, false, false},
    {L"Mode", kMode, false, true},
    {L"CursorLocation", kCursorLocation, false, true},
    {L"ConnectionString", kConnectionString, false, true},
    {L"Errors", kErrorsMember, false, false},
};

// Compares whole values and not bits: 3 passes, while 5 is refused although 4 and 1 are both
// listed. The -1 that callers use for a missing argument is refused too.
bool validMode(std::int32_t mode) {
    // ConnectModeEnum: unknown, read, write, read-write, and the share modes.
    for (std::int32_t valid : {0, 1, 2, 3, 4, 8, 12, 16, 0x400000})
        if (mode == valid) return true;
    return false;
}

class ConnectionObject : public DispatchObject {
public:
    explicit ConnectionObject(std::shared_ptr<World> world)
        : DispatchObject(kConnectionMembers),
          state_(std::make_shared<ConnectionState>(std::move(world))) {}

    std::shared_ptr<ConnectionState> state() const { return state_; }

protected:
    // The pointer leaves here as a ConnectionObject* turned into void*, so connectionOf must cast
    // it back to exactly that type. QueryInterface adds the reference.
    void* privateInterface(REFIID iid) override { return iid == kConnectionIdentity ? this : nullptr; }

    void invoke(DISPID id, Call call, const Arguments& arguments, VARIANT& result) override {
        ConnectionState& s = *state_;
        switch (id) {
            case kOpen: return open(arguments);
            case kClose:
                // Only the open flag and the data source are reset. The connection string stays,
                // so a later Open without arguments uses it again, and Errors is not touched.
                if (!s.open) ado_error::objectClosed(kConnectionSource);
                s.open = false;
                s.dataSource.clear();
                return;
            case kState: return setInteger(result, s.open ? 1 : 0);
            case kMode:
                if (call == Call::Get) return setInteger(result, s.mode);
                // The open check comes before the value check, so a bad mode on an open connection
                // reports that the object is open.
                if (s.open) ado_error::objectOpen(kConnectionSource);
                if (!validMode(arguments.integer(0, -1))) ado_error::invalidArgument(kConnectionSource);
                s.mode = arguments.integer(0, -1);
                return;
            case kCursorLocation:
                if (call == Call::Get) return setInteger(result, s.cursorLocation);
                {
                    const std::int32_t location = arguments.integer(0, -1);
                    if (location != kUseServer && location != kUseClient) ado_error::invalidArgument(kConnectionSource);
                    s.cursorLocation = location;  // a connection may change it while open
                }
                return;
            case kConnectionString:
                if (call == Call::Get) return setText(result, s.connectionString);
                if (s.open) ado_error::objectOpen(kConnectionSource);
                s.connectionString = arguments.text(0);
                return;
            // Each get makes a new Errors object over the same state, so two of them show the same
            // entries.
            case kErrorsMember: return setObject(result, newErrors(state_));
        }
        // Each case above returns, so this is reached only by an id that has a table entry but no
        // case.
        ado_error::illegalOperation(kConnectionSource);
    }

private:
    void open(const Arguments& arguments) {
        ConnectionState& s = *state_;
        if (s.open) ado_error::objectOpen(kConnectionSource);
        if (arguments.at(0)) s.connectionString = arguments.text(0);
        const std::string text = win32::narrow(s.connectionString);
        const std::string provider = db::connectionStringValue(text, db::connection_key::kProvider);
        const auto& providers = s.world->providers;
        if (std::none_of(providers.begin(), providers.end(),
                         [&](const std::string& p) { return ascii::equalIgnoringCase(p, provider); }))
            ado_error::providerNotFound();
        const std::string dataSource = db::connectionStringValue(text, db::connection_key::kDataSource);
        if (!s.world->databases.count(dataSourceKey(dataSource)))
            s.providerFailure(kProviderFailure, L"Could not find file '" + win32::widen(dataSource) + L"'.",
                              kJetSource);
        s.succeeded();
        s.dataSource = dataSourceKey(dataSource);
        s.open = true;
    }

    std::shared_ptr<ConnectionState> state_;
};

// Item has id 0, DISPID_VALUE, which makes it the default member of the collection.
enum : DISPID { kItem = 0, kCount = 1, kClear = 2 };
constexpr Member kErrorsMembers[] = {
    {L"Item", kItem, false, false, 1, 1}, {L"Count", kCount, false, false}, {L"Clear", kClear, true, false}};

enum : DISPID { kDescription = 1, kNumber, kSource };
constexpr Member kErrorMembers[] = {{L"Description", kDescription, false, false},
                                    {L"Number", kNumber, false, false},
                                    {L"Source", kSource, false, false}};

// Holds a copy of its entry, so it still answers after the collection is cleared or refilled by a
// later failure.
class ErrorObject : public DispatchObject {
public:
    explicit ErrorObject(ConnectionState::ErrorEntry entry) : DispatchObject(kErrorMembers), entry_(std::move(entry)) {}

protected:
    void invoke(DISPID id, Call, const Arguments&, VARIANT& result) override {
        switch (id) {
            case kDescription: return setText(result, entry_.description);
            case kNumber: return setInteger(result, static_cast<std::int32_t>(entry_.number));
            case kSource: return setText(result, entry_.source);
        }
    }

private:
    ConnectionState::ErrorEntry entry_;
};

class ErrorsObject : public DispatchObject {
public:
    explicit ErrorsObject(std::shared_ptr<ConnectionState> connection)
        : DispatchObject(kErrorsMembers),
          connection_(std::move(connection)) {}

protected:
    void invoke(DISPID id, Call, const Arguments& arguments, VARIANT& result) override {
        auto& errors = connection_->errors;
        if (id == kCount) return setInteger(result, static_cast<std::int32_t>(errors.size()));
        if (id == kClear) return errors.clear();
        // Positions count from 0. A missing argument reads as -1 and so ends as item not found.
        const std::int32_t index = arguments.integer(0, -1);
        if (index < 0 || static_cast<std::size_t>(index) >= errors.size()) ado_error::itemNotFound(L"ADODB.Errors");
        setObject(result, new ErrorObject(errors[static_cast<std::size_t>(index)]));
    }

private:
    std::shared_ptr<ConnectionState> connection_;
};

}  // namespace

// Replaces the list, then throws. With secondProviderError set, Errors holds two entries with the
// same code and source, while the exception carries the first description only.
void ConnectionState::providerFailure(HRESULT code, const std::wstring& description, const std::wstring& source) {
    errors.clear();
    errors.push_back({description, code, source});
    if (!world->secondProviderError.empty()) errors.push_back({world->secondProviderError, code, source});
    raise(code, description, source);
}

// With errorsKeptOnSuccess set, entries of an earlier failure survive a successful operation, so a
// filled Errors does not then prove that the last call failed.
void ConnectionState::succeeded() {
    if (!world->errorsKeptOnSuccess) errors.clear();
}

// Looked up afresh at each call. Null means closed or no longer in the world; the pointer leads
// into the world's map, so it must not outlive the entry.
std::vector<std::shared_ptr<Table>>* ConnectionState::database() {
    if (!open) return nullptr;
    const auto found = world->databases.find(dataSource);
    return found == world->databases.end() ? nullptr : &found->second;
}

DispatchObject* newConnection(std::shared_ptr<World> world) { return new ConnectionObject(std::move(world)); }
DispatchObject* newErrors(std::shared_ptr<ConnectionState> connection) {
    return new ErrorsObject(std::move(connection));
}

// Asks for the private interface instead of casting the IDispatch directly, because a caller may
// pass an object of another class; that one refuses the id and gives null here.
std::shared_ptr<ConnectionState> connectionOf(IDispatch* object) {
    if (!object) return nullptr;
    void* own = nullptr;
    if (FAILED(object->QueryInterface(kConnectionIdentity, &own)) || !own) return nullptr;
    auto* connection = static_cast<ConnectionObject*>(own);
    // The state is copied before the Release, which could be the last one and delete the object.
    std::shared_ptr<ConnectionState> state = connection->state();
    connection->Release();  // the reference QueryInterface gave
    return state;
}

}  // namespace velmora::testing::ado_double
