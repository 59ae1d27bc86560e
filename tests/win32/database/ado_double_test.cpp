// The ADO double holds to ADO's documented object model: calls that ADO documents as failing
// fail here too, with ADO's numbers, so that the engine cannot come to rely on a laxer double.
#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/com_dispatch.h"
#include "win32/database/ado_double/ado_double.h"
#include "win32/database/ado_double/jet_therapists.h"

namespace velmora::testing::ado_double {
namespace {

using win32::AutomationError;
using win32::Dispatch;
using win32::Variant;

constexpr std::int32_t kUseServer = 2, kUseClient = 3, kOpenKeyset = 1, kLockReadOnly = 1, kLockOptimistic = 3,
                       kCmdText = 1, kCmdTable = 2;

// ADO's numbers become failure codes in the 0x800A facility: 3021 is 0xBCD, so adoNumber(3021) is
// 0x800A0BCD. The sum is made unsigned and cast afterwards, because the result does not fit a
// positive HRESULT.
HRESULT adoNumber(unsigned number) { return static_cast<HRESULT>(0x800A0000u + number); }

// A connection and a recordset of the double, opened as the engine opens them.
struct Bench {
    explicit Bench(const std::vector<std::string>& names = {"Ann", "Bob"}, std::int32_t lockType = kLockOptimistic,
                   std::int32_t cursorLocation = kUseClient) {
        table = &addJetTherapists(ado, kClinicDatabase, names);
        connection = ado.create(L"ADODB.Connection");
        connection.call(L"Open",
                        {Variant::text(kClinicConnection), Variant::text(""), Variant::text(""), Variant::integer(-1)});
        recordset = ado.create(L"ADODB.Recordset");
        recordset.put(L"CursorLocation", Variant::integer(cursorLocation));
        recordset.call(L"Open",
                       {Variant::text("Therapists"), Variant::object(connection.raw()), Variant::integer(kOpenKeyset),
                        Variant::integer(lockType), Variant::integer(kCmdTable)});
    }
    Dispatch field(const char* name) const {
        return recordset.getObject(L"Fields").getObject(L"Item", {Variant::text(name)});
    }
    Variant property(const char* field, const char* name) const {
        return this->field(field).getObject(L"Properties").getObject(L"Item", {Variant::text(name)}).get(L"Value");
    }
    std::string lastProviderError() const {
        const Dispatch errors = connection.getObject(L"Errors");
        const std::int32_t count = errors.get(L"Count").toInteger();
        if (count == 0) return "(none)";
        return errors.getObject(L"Item", {Variant::integer(count - 1)}).get(L"Description").toText();
    }

    // Declared first and therefore destroyed last: the recordset and the connection are released
    // while the double that created them still exists.
    AdoDouble ado;
    // The stored rows, reached without going through the recordset. Tests use it to check what
    // really arrived in the database and to change rows as another program would.
    Table* table = nullptr;
    Dispatch connection;
    Dispatch recordset;
};

// Turns a thrown AutomationError into its code, so that success and failure compare in the same
// way. An exception of another type passes through and fails the test.
HRESULT failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AutomationError& error) {
        return error.code();
    }
    return S_OK;
}

TEST(AdoDouble, DocumentedFailures) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::function<void(Bench&)> call;
        HRESULT code;
    };
    const Case cases[] = {
        {"field read at EOF", {}, [](Bench& b) { b.field("Therapist_Name").get(L"Value"); }, adoNumber(3021)},
        {"field read past the last row",
         {"Ann"},
         [](Bench& b) {
             b.recordset.call(L"MoveNext");
             b.field("Therapist_Name").get(L"Value");
         },
         adoNumber(3021)},
        {"field written without a current record",
         {},
         [](Bench& b) { b.field("Therapist_Name").put(L"Value", Variant::text("x")); },
         adoNumber(3021)},
        {"EditMode without a current record", {}, [](Bench& b) { b.recordset.get(L"EditMode"); }, adoNumber(3021)},
        {"MoveFirst on an empty recordset", {}, [](Bench& b) { b.recordset.call(L"MoveFirst"); }, adoNumber(3021)},
        {"MoveNext at EOF", {}, [](Bench& b) { b.recordset.call(L"MoveNext"); }, adoNumber(3021)},
        {"Update with nothing pending", {"Ann"}, [](Bench& b) { b.recordset.call(L"Update"); }, adoNumber(3219)},
        {"CancelUpdate with nothing pending",
         {"Ann"},
         [](Bench& b) { b.recordset.call(L"CancelUpdate"); },
         adoNumber(3219)},
        {"Resync without a current record",
         {},
         [](Bench& b) { b.recordset.call(L"Resync", {Variant::integer(1)}); },
         adoNumber(3021)},
        {"Close with an edit pending",
         {"Ann"},
         [](Bench& b) {
             b.field("Therapist_Name").put(L"Value", Variant::text("x"));
             b.recordset.call(L"Close");
         },
         adoNumber(3219)},
        {"Close twice",
         {"Ann"},
         [](Bench& b) {
             b.recordset.call(L"Close");
             b.recordset.call(L"Close");
         },
         adoNumber(3704)},
        {"CursorLocation of an open recordset",
         {},
         [](Bench& b) { b.recordset.put(L"CursorLocation", Variant::integer(2)); },
         adoNumber(3705)},
        {"Mode of an open connection",
         {},
         [](Bench& b) { b.connection.put(L"Mode", Variant::integer(16)); },
         adoNumber(3705)},
        {"open twice",
         {},
         [](Bench& b) { b.connection.call(L"Open", {Variant::text(kClinicConnection)}); },
         adoNumber(3705)},
        {"a field that is not there", {}, [](Bench& b) { b.field("Nickname"); }, adoNumber(3265)},
        {"a property that is not there",
         {},
         [](Bench& b) { b.field("Therapist_Id").getObject(L"Properties").getObject(L"Item", {Variant::text("NOPE")}); },
         adoNumber(3265)},
        {"the counter written",
         {"Ann"},
         [](Bench& b) { b.field("Therapist_Id").put(L"Value", Variant::integer(9)); },
         static_cast<HRESULT>(0x80040E21)},
        {"text longer than its column",
         {"Ann"},
         [](Bench& b) { b.field("Record_Type").put(L"Value", Variant::text("TT")); },
         static_cast<HRESULT>(0x80040E21)},
        {"text into a number",
         {"Ann"},
         [](Bench& b) { b.field("Clinic_Id").put(L"Value", Variant::text("one")); },
         static_cast<HRESULT>(0x80040E21)},
        {"a required column left null",
         {"Ann"},
         [](Bench& b) {
             b.field("Therapist_Active").put(L"Value", Variant::null());
             b.recordset.call(L"Update");
         },
         E_FAIL},
    };
    for (const Case& c : cases) {
        Bench b(c.names);
        EXPECT_EQ(failureOf([&] { c.call(b); }), c.code) << c.what;
    }
}

// As an IDispatch built from a type library: too many arguments, or too few of those required,
// never reach the member, and optional arguments may be left out.
TEST(AdoDouble, ArgumentCountsAreChecked) {
    const std::pair<const char*, std::function<void(Bench&)>> cases[] = {
        {"Fields.Item without an index", [](Bench& b) { b.recordset.getObject(L"Fields").get(L"Item"); }},
        {"Fields.Item with two",
         [](Bench& b) {
             b.recordset.getObject(L"Fields").get(L"Item", {Variant::integer(0), Variant::integer(1)});
         }},
        {"Fields.Count with an index",
         [](Bench& b) { b.recordset.getObject(L"Fields").get(L"Count", {Variant::integer(0)}); }},
        {"Field.Value read with an index",
         [](Bench& b) { b.field("Therapist_Name").get(L"Value", {Variant::integer(0)}); }},
        {"Properties.Item without a name",
         [](Bench& b) { b.field("Therapist_Id").getObject(L"Properties").get(L"Item"); }},
        {"EOF with an argument", [](Bench& b) { b.recordset.get(L"EOF", {Variant::integer(0)}); }},
        {"MoveNext with an argument", [](Bench& b) { b.recordset.call(L"MoveNext", {Variant::integer(1)}); }},
        {"Resync with three",
         [](Bench& b) {
             b.recordset.call(L"Resync", {Variant::integer(1), Variant::integer(2), Variant::integer(3)});
         }},
        {"Recordset.Open with six",
         [](Bench& b) {
             b.recordset.call(L"Open",
                              {Variant::text("Therapists"), Variant::object(b.connection.raw()), Variant::integer(1),
                               Variant::integer(3), Variant::integer(2), Variant::integer(0)});
         }},
        {"Connection.Open with five",
         [](Bench& b) {
             b.connection.call(L"Open", {Variant::text(kClinicConnection), Variant::text(""), Variant::text(""),
                                         Variant::integer(-1), Variant::integer(0)});
         }},
        {"Errors.Item without an index", [](Bench& b) { b.connection.getObject(L"Errors").get(L"Item"); }},
        {"Errors.Clear with an argument",
         [](Bench& b) { b.connection.getObject(L"Errors").call(L"Clear", {Variant::integer(0)}); }},
    };
    for (const auto& [what, call] : cases) {
        Bench b;
        EXPECT_EQ(failureOf([&] { call(b); }), DISP_E_BADPARAMCOUNT) << what;
    }
    Bench b;
    EXPECT_EQ(failureOf([&] { b.recordset.call(L"Resync"); }), S_OK);
    EXPECT_EQ(failureOf([&] { b.recordset.call(L"Resync", {Variant::integer(1)}); }), S_OK);
}

// ISAUTOINCREMENT and KEYCOLUMN as the provider fills them, or as the cursor engine lists them
// where the provider filled none.
TEST(AdoDouble, ProviderFilledFieldProperties) {
    struct Case {
        FieldProperties properties;
        VARTYPE type;
        HRESULT code;
    };
    const Case cases[] = {{FieldProperties::Filled, VT_BOOL, S_OK},
                          {FieldProperties::Missing, VT_EMPTY, adoNumber(3265)},
                          {FieldProperties::Null, VT_NULL, S_OK},
                          {FieldProperties::Empty, VT_EMPTY, S_OK}};
    for (const Case& c : cases) {
        Bench b({"Ann"});
        b.ado.world().fieldProperties = c.properties;
        for (const char* name : {"ISAUTOINCREMENT", "KEYCOLUMN"}) {
            VARTYPE type = VT_ILLEGAL;
            EXPECT_EQ(failureOf([&] { type = b.property("Therapist_Id", name).type(); }), c.code) << name;
            if (c.code == S_OK) {
                EXPECT_EQ(type, c.type) << name;
            }
        }
    }
    Bench b({"Ann"});
    EXPECT_TRUE(b.property("Therapist_Id", "ISAUTOINCREMENT").toBool());
    EXPECT_TRUE(b.property("Therapist_Id", "KEYCOLUMN").toBool());
    EXPECT_FALSE(b.property("Therapist_Name", "ISAUTOINCREMENT").toBool());
    EXPECT_FALSE(b.property("Therapist_Name", "KEYCOLUMN").toBool());
}

TEST(AdoDouble, ClientCursorNeedsAKeyServerCursorDoesNot) {
    const std::string refusal = "Insufficient key column information for updating or refreshing.";
    Bench client({"Ann"});
    client.ado.world().noPrimaryKey = true;
    EXPECT_FALSE(client.property("Therapist_Id", "KEYCOLUMN").toBool());
    EXPECT_EQ(client.field("Therapist_Id").get(L"Attributes").toInteger() & attr::kKeyColumn, 0);
    client.field("Therapist_Name").put(L"Value", Variant::text("Ann Lee"));
    EXPECT_EQ(failureOf([&] { client.recordset.call(L"Update"); }), E_FAIL);
    EXPECT_EQ(client.lastProviderError(), refusal);
    client.recordset.call(L"CancelUpdate");
    EXPECT_EQ(failureOf([&] { client.recordset.call(L"Resync", {Variant::integer(1)}); }), E_FAIL);
    client.recordset.call(L"AddNew");  // an insert needs no key
    client.field("Therapist_Name").put(L"Value", Variant::text("Eve"));
    client.recordset.call(L"Update");
    EXPECT_EQ(client.table->rowCount(), 2u);
    EXPECT_EQ(std::get<std::string>(client.table->value(0, "Therapist_Name")), "Ann");

    Bench server({"Ann"}, kLockOptimistic, kUseServer);
    server.ado.world().noPrimaryKey = true;
    server.table->write(0, "Therapist_Phone", std::string("555"));
    server.recordset.call(L"Resync", {Variant::integer(1)});
    EXPECT_EQ(server.field("Therapist_Phone").get(L"Value").toText(), "555");
    server.field("Therapist_Name").put(L"Value", Variant::text("Ann Lee"));
    server.recordset.call(L"Update");
    EXPECT_EQ(std::get<std::string>(server.table->value(0, "Therapist_Name")), "Ann Lee");
}

// A provider failure fills the collection; a call that succeeds clears it, or, as ADO
// documents, leaves it alone; Clear empties it; ADO's own failures never touch it.
TEST(AdoDouble, ErrorsCollectionAcrossCalls) {
    for (const bool kept : {false, true}) {
        Bench b(std::vector<std::string>{});
        b.ado.world().errorsKeptOnSuccess = kept;
        Dispatch other = b.ado.create(L"ADODB.Recordset");
        EXPECT_EQ(failureOf([&] {
                      other.call(L"Open", {Variant::text("Patients"), Variant::object(b.connection.raw()),
                                           Variant::integer(kOpenKeyset), Variant::integer(kLockOptimistic),
                                           Variant::integer(kCmdTable)});
                  }),
                  static_cast<HRESULT>(0x80040E37));
        const std::string patients = b.lastProviderError();
        EXPECT_EQ(failureOf([&] { b.recordset.call(L"MoveFirst"); }), adoNumber(3021));  // ADO's own
        EXPECT_EQ(b.lastProviderError(), patients) << kept;
        other.call(L"Open",
                   {Variant::text("Therapists"), Variant::object(b.connection.raw()), Variant::integer(kOpenKeyset),
                    Variant::integer(kLockOptimistic), Variant::integer(kCmdTable)});
        EXPECT_EQ(b.lastProviderError(), kept ? patients : "(none)") << kept;
        b.connection.getObject(L"Errors").call(L"Clear");
        EXPECT_EQ(b.lastProviderError(), "(none)") << kept;
    }
}

TEST(AdoDouble, ReadOnlyLockRefusesChanges) {
    // The same table and rows as elsewhere, with only the lock type changed, so the refusals below
    // come from the lock and not from the data.
    Bench b({"Ann"}, kLockReadOnly);
    EXPECT_EQ(failureOf([&] { b.field("Therapist_Name").put(L"Value", Variant::text("x")); }), adoNumber(3251));
    EXPECT_EQ(failureOf([&] { b.recordset.call(L"AddNew"); }), adoNumber(3251));
    // Resync changes no stored data, yet it is refused too: ADO does not offer it on a read-only
    // client cursor. Code that rereads rows therefore needs an updatable lock.
    EXPECT_EQ(failureOf([&] { b.recordset.call(L"Resync", {Variant::integer(1)}); }), adoNumber(3251));
    // Looks in the table itself, since a refused write must not have reached the database either.
    EXPECT_EQ(std::get<std::string>(b.table->value(0, "Therapist_Name")), "Ann");
}

TEST(AdoDouble, CommandTypeIsHonoured) {
    AdoDouble ado;
    addJetTherapists(ado, kClinicDatabase, {"Ann"});
    Dispatch connection = ado.create(L"ADODB.Connection");
    connection.call(L"Open", {Variant::text(kClinicConnection)});
    auto openAs = [&](const char* source, std::int32_t options) {
        Dispatch recordset = ado.create(L"ADODB.Recordset");
        return failureOf([&] {
            recordset.call(L"Open",
                           {Variant::text(source), Variant::object(connection.raw()), Variant::integer(kOpenKeyset),
                            Variant::integer(kLockOptimistic), Variant::integer(options)});
        });
    };
    EXPECT_EQ(openAs("Therapists", kCmdTable), S_OK);
    EXPECT_EQ(openAs("Therapists", kCmdText), static_cast<HRESULT>(0x80040E14));  // a name is no SQL statement
    EXPECT_EQ(openAs("Patients", kCmdTable), static_cast<HRESULT>(0x80040E37));
    EXPECT_EQ(connection.getObject(L"Errors").get(L"Count").toInteger(), 1);
    EXPECT_NE(connection.getObject(L"Errors")
                  .getObject(L"Item", {Variant::integer(0)})
                  .get(L"Description")
                  .toText()
                  .find("cannot find the input table or query 'Patients'"),
              std::string::npos);
}

TEST(AdoDouble, ClientCursorIsStaticAndHoldsItsRows) {
    Bench b({"Ann"});
    EXPECT_EQ(b.recordset.get(L"CursorType").toInteger(), 3);  // adOpenStatic, whatever was asked
    EXPECT_EQ(b.recordset.get(L"RecordCount").toInteger(), 1);
    b.table->write(0, "Therapist_Name", std::string("Ann Lee"));         // another program
    EXPECT_EQ(b.field("Therapist_Name").get(L"Value").toText(), "Ann");  // the row as fetched
    b.recordset.call(L"Resync", {Variant::integer(1), Variant::integer(2)});
    EXPECT_EQ(b.field("Therapist_Name").get(L"Value").toText(), "Ann Lee");
}

TEST(AdoDouble, UpdateComparesTheChangedColumnsWithTheDatabase) {
    Bench b({"Ann"});
    // The phone differs from the fetched row when Update runs, but only the name is compared and
    // written. The update succeeds and the other program's 555 survives.
    b.table->write(0, "Therapist_Phone", std::string("555"));  // not a column the edit writes
    b.field("Therapist_Name").put(L"Value", Variant::text("Ann Lee"));
    b.recordset.call(L"Update");
    EXPECT_EQ(std::get<std::string>(b.table->value(0, "Therapist_Name")), "Ann Lee");
    EXPECT_EQ(std::get<std::string>(b.table->value(0, "Therapist_Phone")), "555");

    // The recordset still holds Ann Lee from its own update while the table now has Ann B. The
    // name is a changed column, so the comparison fails and Ann C is not stored.
    b.table->write(0, "Therapist_Name", std::string("Ann B"));  // a column the edit writes
    b.field("Therapist_Name").put(L"Value", Variant::text("Ann C"));
    EXPECT_EQ(failureOf([&] { b.recordset.call(L"Update"); }), static_cast<HRESULT>(0x80040E38));
    EXPECT_EQ(b.recordset.get(L"EditMode").toInteger(), 1);  // still pending after the refusal
    // Cancelling drops Ann C and goes back to the values the recordset last held, without asking
    // the database. The field shows Ann Lee while the table has Ann B; only a Resync would bring
    // them together.
    b.recordset.call(L"CancelUpdate");
    EXPECT_EQ(b.field("Therapist_Name").get(L"Value").toText(), "Ann Lee");
    EXPECT_EQ(std::get<std::string>(b.table->value(0, "Therapist_Name")), "Ann B");
}

TEST(AdoDouble, AddNewGivesTheCounterAndCancelReturnsToTheRowBefore) {
    Bench b({"Ann"});
    b.table->setNextCounter(40);
    b.recordset.call(L"AddNew");
    EXPECT_EQ(b.recordset.get(L"EditMode").toInteger(), 2);
    EXPECT_TRUE(b.field("Therapist_Id").get(L"Value").toText().empty());  // given at the update
    // The cancelled row uses up no counter value: the row added next still gets 40. The cursor
    // also returns to Ann, the row it stood on before AddNew.
    b.recordset.call(L"CancelUpdate");
    EXPECT_EQ(b.field("Therapist_Name").get(L"Value").toText(), "Ann");

    b.recordset.call(L"AddNew");
    b.field("Therapist_Name").put(L"Value", Variant::text("Eve"));
    b.recordset.call(L"Update");
    EXPECT_EQ(b.field("Therapist_Id").get(L"Value").toInteger(), 40);
    EXPECT_EQ(b.field("Therapist_Active").get(L"Value").toText(), "");  // the default is not read back
    ASSERT_EQ(b.table->rowCount(), 2u);
    // The stored row does have the column's default, 1, although the recordset shows the field as
    // empty. A caller that needs the default has to read the row again.
    EXPECT_EQ(b.table->value(1, "Therapist_Active"), db::CellValue{std::int64_t{1}});
    EXPECT_EQ(b.recordset.get(L"RecordCount").toInteger(), 2);
}

TEST(AdoDouble, ConnectionFailures) {
    AdoDouble ado;
    addJetTherapists(ado, kClinicDatabase, {});
    // Gives a provider failure a second error, so that the count shows whether the whole
    // collection is filled and not just its first entry.
    ado.world().secondProviderError = L"Extra detail.";
    struct Case {
        const char* connectionString;
        HRESULT code;
        int errors;  // provider errors left in the collection
    };
    // An unknown provider leaves no errors, since there is no provider to report any. A missing
    // file leaves two. The last string shows that the provider's name and the path match without
    // regard to case.
    const Case cases[] = {
        {"Provider=Velmora.NoSuchProvider;Data Source=C:\\Clinic\\vl_data.mdb", adoNumber(3706), 0},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Elsewhere\\vl_data.mdb", E_FAIL, 2},
        {"Provider=microsoft.jet.oledb.4.0;Data Source=c:\\clinic\\VL_DATA.mdb", S_OK, 0},
    };
    for (const Case& c : cases) {
        Dispatch connection = ado.create(L"ADODB.Connection");
        EXPECT_EQ(failureOf([&] { connection.call(L"Open", {Variant::text(c.connectionString)}); }), c.code)
            << c.connectionString;
        // State is 1 for open and 0 for closed: a failed Open must not leave the connection half
        // open.
        EXPECT_EQ(connection.get(L"State").toInteger(), c.code == S_OK ? 1 : 0) << c.connectionString;
        EXPECT_EQ(connection.getObject(L"Errors").get(L"Count").toInteger(), c.errors) << c.connectionString;
    }
    // A class the double does not offer fails at creation with an AutomationError, so code that
    // began to use commands would be noticed at once.
    EXPECT_THROW(ado.create(L"ADODB.Command"), AutomationError);
}

}  // namespace
}  // namespace velmora::testing::ado_double
