// ADO's enumeration values that the ADO engine passes and reads (as msado15 defines them).
#pragma once

#include <cstdint>

#include <windows.h>

namespace velmora::win32::ado {

// CursorLocationEnum
inline constexpr std::int32_t kUseClient = 3;
// CursorTypeEnum
inline constexpr std::int32_t kOpenKeyset = 1;
// LockTypeEnum
inline constexpr std::int32_t kLockOptimistic = 3;
// CommandTypeEnum
inline constexpr std::int32_t kCmdTable = 2;
// ConnectOptionEnum
inline constexpr std::int32_t kOptionUnspecified = -1;
// ObjectStateEnum
inline constexpr std::int32_t kStateOpen = 1;
// EditModeEnum
inline constexpr std::int32_t kEditNone = 0;
// AffectEnum and ResyncEnum
inline constexpr std::int32_t kAffectCurrent = 1;
inline constexpr std::int32_t kResyncAllValues = 2;

// FieldAttributeEnum
inline constexpr std::int32_t kFldUpdatable = 0x4;
inline constexpr std::int32_t kFldUnknownUpdatable = 0x8;
inline constexpr std::int32_t kFldIsNullable = 0x20;
inline constexpr std::int32_t kFldLong = 0x80;
inline constexpr std::int32_t kFldRowID = 0x100;

// DataTypeEnum
inline constexpr std::int32_t kSmallInt = 2, kInteger = 3, kSingle = 4, kDouble = 5, kCurrency = 6, kDate = 7,
                              kBoolean = 11, kDecimal = 14, kTinyInt = 16, kUnsignedTinyInt = 17, kBigInt = 20,
                              kBinary = 128, kChar = 129, kWChar = 130, kNumeric = 131, kDBDate = 133, kDBTime = 134,
                              kDBTimeStamp = 135, kVarChar = 200, kLongVarChar = 201, kVarWChar = 202,
                              kLongVarWChar = 203, kVarBinary = 204, kLongVarBinary = 205;

// ErrorValueEnum as an HRESULT: the item asked for is not in the collection (adErrItemNotFound).
inline constexpr HRESULT kErrItemNotFound = static_cast<HRESULT>(0x800A0CC1);

}  // namespace velmora::win32::ado
