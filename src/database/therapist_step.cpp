// The default-therapist steps on the practice database's Therapists table.
#include "database/therapist_step.h"

#include "common/product.h"

namespace velmora {

void OpenTherapistRecord(TKPL_ADOConnection& connection, db::Table& table, const std::string& installDir) {
    if (!connection.Connected()) {
        connection.setDatabase(installDir + product::kDatabaseFile);
        connection.setConnected(true);
    }
    table.Open();
    // Entered again with the record still being edited: no second record, only the defaults.
    const db::DataSetState state = table.State();
    if (state != db::DataSetState::Edit && state != db::DataSetState::Insert) {
        // The first record, right after the open; -1 (not counted) is a table with records.
        if (table.RecordCount() != 0) table.Edit();
        else table.Insert();
    }
    table.fieldByName("Clinic_Id").setAsInteger(1);
    table.fieldByName("Record_Type").setAsWideString("T");
}

void PostTherapistRecord(db::Table& table) {
    const db::DataSetState state = table.State();
    if (state == db::DataSetState::Edit || state == db::DataSetState::Insert) table.Post();
}

}  // namespace velmora
