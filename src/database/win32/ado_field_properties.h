// What an ADO field says of itself through the Boolean properties its provider fills
// (ISAUTOINCREMENT, KEYCOLUMN), and through its attributes where those say nothing.
#pragma once

#include <optional>
#include <string>

#include "platform/win32/com_dispatch.h"

namespace velmora::win32 {

// The field's property `name` where it holds a Boolean; nullopt where the field has no such
// property or it holds anything else. The client cursor engine lists these properties for every
// field, with a Null or Empty value where the provider filled none: that says nothing either.
std::optional<bool> booleanFieldProperty(const Dispatch& field, const std::string& name);

// Whether some field of the recordset is one of its table's key columns: its KEYCOLUMN property
// where that is a Boolean, else adFldKeyColumn among its attributes.
bool hasKeyColumn(const Dispatch& recordset);

}  // namespace velmora::win32
