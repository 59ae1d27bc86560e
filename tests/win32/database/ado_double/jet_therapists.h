// The Therapists table as the Jet provider shows it through ADO's client cursor, for tests of
// the ADO engine on the double.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/database/ado_double/ado_double.h"

namespace velmora::testing::ado_double {

// Where the tests keep the product's database, and the wizard's connection string for it.
inline constexpr const char* kClinicDatabase = "C:\\Clinic\\vl_data.mdb";
inline constexpr const char* kClinicConnection = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Clinic\\vl_data.mdb";

inline constexpr std::int32_t kWritable = attr::kUpdatable | attr::kIsNullable | attr::kMayBeNull;
inline constexpr std::int32_t kWritableFixed = kWritable | attr::kFixed;

inline Column jetText(const char* name, std::int32_t size) { return {name, type::kVarWChar, size, kWritable}; }
inline Column jetInteger(const char* name) { return {name, type::kInteger, 4, kWritableFixed}; }

// The 17 columns of the product's database. The counter is neither writable nor nullable and
// a key; a Yes/No column is required, with a default.
inline std::vector<Column> jetTherapistColumns() {
    return {
        {"Therapist_Id", type::kInteger, 4, attr::kFixed | attr::kKeyColumn, true},
        jetInteger("Clinic_Id"),
        jetText("Therapist_Name", 50),
        jetText("Therapist_Phone", 12),
        jetText("Therapist_Mobile", 12),
        jetText("Therapist_ABN", 20),
        {"Therapist_Active", type::kBoolean, 2, attr::kUpdatable | attr::kFixed, false, db::CellValue{std::int64_t{1}}},
        jetInteger("TitleColor"),
        {"ImageIndex", type::kSmallInt, 2, kWritableFixed},
        {"TimeBlocks", type::kLongVarWChar, 536870910, kWritable | attr::kLong | attr::kMayDefer},
        jetText("Record_Type", 1),
        jetText("Qualifications", 20),
        {"DeactivatedOn", type::kDate, 8, kWritableFixed},
        jetText("Email_Address", 50),
        jetText("Therapist_AAMT", 25),
        jetInteger("TherapistBookingColor"),
        jetInteger("TherapistNameColor")};
}

// The columns with one of them replaced (another kind) or, given no replacement, left out.
inline std::vector<Column> jetTherapistColumnsWith(const std::string& name, std::optional<Column> replacement) {
    std::vector<Column> columns;
    for (const Column& column : jetTherapistColumns()) {
        if (column.name != name) columns.push_back(column);
        else if (replacement) columns.push_back(*replacement);
    }
    return columns;
}

// A Therapists table in the database `dataSource` with one row per name (clinic 7, type "X"),
// as the product's template holds sample therapists.
inline Table& addJetTherapists(AdoDouble& ado, const std::string& dataSource, const std::vector<std::string>& names,
                               std::vector<Column> columns = jetTherapistColumns()) {
    Table& table = ado.addTable(dataSource, "Therapists", std::move(columns));
    for (const std::string& name : names) {
        std::vector<std::pair<std::string, db::CellValue>> values{{"Therapist_Name", name}};
        if (table.columnIndex("Clinic_Id")) values.push_back({"Clinic_Id", std::int64_t{7}});
        if (table.columnIndex("Record_Type")) values.push_back({"Record_Type", std::string("X")});
        table.insert(values);
    }
    return table;
}

}  // namespace velmora::testing::ado_double
