// The default-therapist steps: open a Therapists record for the name, and store it.
#pragma once

#include <string>

#include "database/kpl_ado.h"
#include "database/table.h"

namespace velmora {

// Connects `connection` to the practice database in `installDir` unless it is connected already
// (then it keeps its database), opens `table`, and puts its first record in edit, or a new one in
// insert when the table is empty; a record already being edited or inserted stays as it is. Then
// sets Clinic_Id to 1 and Record_Type to "T". Database errors propagate to the caller.
void OpenTherapistRecord(TKPL_ADOConnection& connection, db::Table& table, const std::string& installDir);

// Posts the record when it is being edited or inserted; otherwise does nothing.
void PostTherapistRecord(db::Table& table);

}  // namespace velmora
