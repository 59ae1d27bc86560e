// The ADO table cursor: columns from the recordset's fields, the current record, and edit and
// insert stored with Update, recovering the recordset when the provider refuses.
#include "database/win32/ado_table_cursor.h"

#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "database/win32/ado_column_kinds.h"
#include "database/win32/ado_constants.h"
#include "database/win32/ado_field_properties.h"
#include "database/win32/ado_provider_errors.h"
#include "database/win32/ado_values.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

class AdoTableCursor : public db::TableCursor {
public:
    AdoTableCursor(Dispatch recordset, Dispatch connection)
        : recordset_(std::move(recordset)),
          connection_(std::move(connection)) {
        fields_ = recordset_.getObject(L"Fields");
        const std::int32_t count = fields_.get(L"Count").toInteger();
        for (std::int32_t i = 0; i < count; ++i) {
            const Dispatch field = fields_.getObject(L"Item", {Variant::integer(i)});
            const std::int32_t type = field.get(L"Type").toInteger();
            const std::int32_t attributes = field.get(L"Attributes").toInteger();
            // Only a 32-bit integer can be a counter; other fields are never asked.
            const std::optional<bool> autoIncrement = type == ado::kInteger
                                                          ? booleanFieldProperty(field, "ISAUTOINCREMENT")
                                                          : std::optional<bool>(false);
            columns_.push_back({field.get(L"Name").toText(), adoColumnKind(type, attributes, autoIncrement)});
            definedSizes_.push_back(field.get(L"DefinedSize").toInteger());
        }
        if (!atEnd()) current_ = readValues();
    }

    ~AdoTableCursor() override {
        // No edit is ever left pending here (store() ends each with Update or CancelUpdate), so
        // Close fails only on a recordset the provider already lost: nothing is left to do.
        try {
            recordset_.call(L"Close");
        } catch (const Error&) {
        }
    }

    const std::vector<db::ColumnInfo>& columns() const override { return columns_; }

    std::optional<std::size_t> recordCount() override {
        const std::int32_t count = recordset_.get(L"RecordCount").toInteger();
        if (count >= 0) return static_cast<std::size_t>(count);
        // A provider that cannot count (-1) still tells an empty table: BOF and EOF together.
        if (atStart() && atEnd()) return 0;
        return std::nullopt;
    }

    std::optional<db::Record> currentRecord() override { return current_; }

    db::Record readCurrentForEdit() override {
        if (!current_ || atEnd()) throw Error("The table has no current record");
        // The client cursor keeps the rows it fetched, and a keyset cursor the values it last
        // read: the record is asked of the database again.
        runWithProviderErrors(connection_, [&] { resyncCurrent(); });
        current_ = readValues();
        return *current_;
    }

    db::Record storeEdit(const std::vector<db::ColumnChange>& changes) override {
        // ADO defines Update for pending changes only: with none there is nothing to store.
        if (changes.empty()) {
            if (!current_) throw Error("The table has no current record");
            return *current_;
        }
        return store(changes, false);
    }

    db::Record storeInsert(const std::vector<db::ColumnChange>& changes) override { return store(changes, true); }

private:
    bool atStart() const { return recordset_.get(L"BOF").toBool(); }
    bool atEnd() const { return recordset_.get(L"EOF").toBool(); }
    bool noCurrentRecord() const { return atStart() || atEnd(); }

    db::Record readValues() const {
        db::Record record;
        for (std::size_t i = 0; i < columns_.size(); ++i) record.push_back(cellFromVariant(field(i).get(L"Value")));
        return record;
    }

    Dispatch field(std::size_t column) const {
        return fields_.getObject(L"Item", {Variant::integer(static_cast<std::int32_t>(column))});
    }

    // Text longer than its column is refused here with the column named, before the recordset
    // is touched, rather than as the provider's "multiple-step operation" error.
    void checkLengths(const std::vector<db::ColumnChange>& changes) const {
        for (const db::ColumnChange& change : changes) {
            const auto* text = std::get_if<std::string>(&change.value);
            const std::int32_t limit = definedSizes_.at(change.column);
            if (!text || columns_.at(change.column).kind != db::ColumnKind::Text || limit <= 0) continue;
            const std::size_t length = widen(*text).size();
            if (length > static_cast<std::size_t>(limit))
                throw Error("The value for '" + columns_[change.column].name + "' is " + std::to_string(length) +
                            " characters long; the database takes at most " + std::to_string(limit) + ".");
        }
    }

    // Applies the changes and stores them with Update. On a refusal the pending change is
    // cancelled and the current row read again, so that a retry starts from the database's row
    // (an optimistic lock refuses a row that changed since it was read until it is read again).
    db::Record store(const std::vector<db::ColumnChange>& changes, bool insert) {
        checkLengths(changes);
        try {
            runWithProviderErrors(connection_, [&] {
                if (insert) recordset_.call(L"AddNew");
                for (const db::ColumnChange& change : changes)
                    field(change.column).put(L"Value", variantFromCell(change.value));
                recordset_.call(L"Update");
            });
        } catch (const Error& error) {
            throw Error(recover(error.what()));
        }
        current_ = readValues();  // the record as stored, with the id the database gave it
        return *current_;
    }

    // Cancels what is pending and resynchronises the current row; returns the failure's text,
    // completed with anything that went wrong on the way.
    std::string recover(std::string text) {
        // EditMode is defined only on a current record; without one nothing can be pending (a
        // refused AddNew leaves the recordset where it was).
        try {
            runWithProviderErrors(connection_, [&] {
                if (!noCurrentRecord() && recordset_.get(L"EditMode").toInteger() != ado::kEditNone)
                    recordset_.call(L"CancelUpdate");
            });
        } catch (const Error& error) {
            text += std::string("\nThe change could not be cancelled: ") + error.what();
        }
        try {
            runWithProviderErrors(connection_, [&] {
                if (!noCurrentRecord()) resyncCurrent();
            });
        } catch (const Error& error) {
            text += std::string("\nThe record could not be read again: ") + error.what();
        }
        return text;
    }

    void resyncCurrent() const {
        recordset_.call(L"Resync", {Variant::integer(ado::kAffectCurrent), Variant::integer(ado::kResyncAllValues)});
    }

    Dispatch recordset_;
    Dispatch connection_;
    Dispatch fields_;
    std::vector<db::ColumnInfo> columns_;
    std::vector<std::int32_t> definedSizes_;
    std::optional<db::Record> current_;
};

}  // namespace

std::unique_ptr<db::TableCursor> makeAdoTableCursor(Dispatch recordset, Dispatch connection) {
    return std::make_unique<AdoTableCursor>(std::move(recordset), std::move(connection));
}

}  // namespace velmora::win32
