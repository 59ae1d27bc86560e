// The stored settings of adoCon and tblTherapist.
#include "database/therapist_components.h"

#include "database/connection_string.h"

namespace velmora {

// Gives the connection and table objects their fixed settings before use. No database path is set
// here: OpenTherapistRecord supplies it just before connecting, then opens the table and fills in
// Clinic_Id and Record_Type by name. Both functions belong before that step, which works with
// whatever settings the objects then hold.
void loadConnectionSettings(TKPL_ADOConnection& connection) {
    connection.setConnectionString(std::string("Provider=") + db::kJetProvider);
    connection.setLoginPrompt(false);
    // Other programs may read and write the database while the wizard holds it.
    connection.setMode(db::ConnectMode::ShareDenyNone);
    // The same constant went into the connection string above, so the two places cannot name
    // different providers.
    connection.setProvider(db::kJetProvider);
    connection.setCheckReadOnly(false);
    connection.setEncrypt(false);
    connection.setISAM(TKPL_ADOConnection::kAccessIsam);
    connection.setVersion(TKPL_ADOConnection::kVersion);
}

void declareTherapistFields(db::Table& table) {
    table.setTableName("Therapists");
    table.addField<db::TAutoIncField>("Therapist_Id");
    table.addField<db::TIntegerField>("Clinic_Id");
    table.addField<db::TWideStringField>("Therapist_Name", 50);
    table.addField<db::TWideStringField>("Therapist_Phone", 12);
    table.addField<db::TWideStringField>("Therapist_Mobile", 12);
    table.addField<db::TWideStringField>("Therapist_ABN");
    table.addField<db::TBooleanField>("Therapist_Active");
    table.addField<db::TIntegerField>("TitleColor");
    table.addField<db::TSmallintField>("ImageIndex");
    table.addField<db::TMemoField>("TimeBlocks");
    // One character is enough for the "T" that OpenTherapistRecord writes here; a longer code
    // would need a larger size.
    table.addField<db::TWideStringField>("Record_Type", 1);
    table.addField<db::TWideStringField>("Qualifications");
    table.addField<db::TDateTimeField>("DeactivatedOn");
    table.addField<db::TWideStringField>("Email_Address", 50);
    table.addField<db::TWideStringField>("Therapist_AAMT", 25);
    table.addField<db::TIntegerField>("TherapistBookingColor");
    table.addField<db::TIntegerField>("TherapistNameColor");
}

}  // namespace velmora
