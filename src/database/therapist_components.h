// The stored settings of the main window's database components: the connection adoCon and
// the table tblTherapist with its 17 field objects.
#pragma once

#include "database/kpl_ado.h"
#include "database/table.h"

namespace velmora {

// Applies adoCon's stored properties in their stored order, through the property writes.
void loadConnectionSettings(TKPL_ADOConnection& connection);

// Names the table "Therapists" and declares its field objects, in column order.
void declareTherapistFields(db::Table& table);

}  // namespace velmora
