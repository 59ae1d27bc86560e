// The data-aware edit box binding: an edit box that shows one field of the current record and
// hands typed text back.
#pragma once

#include <string>

#include "database/data_source.h"
#include "database/fields.h"
#include "ui/controls.h"

namespace velmora::ui {

// Binds an edit box to a field, as a data-aware edit does: while a record is being edited or
// inserted the box shows the field's text, accepts at most the field's size in characters and
// can be typed into; otherwise it is read-only. Typed text reaches the field before each post.
class DataEditLink : private db::DataLink {
public:
    DataEditLink(Edit& edit, db::DataSource& dataSource, std::string dataField);
    ~DataEditLink() override;
    DataEditLink(const DataEditLink&) = delete;
    DataEditLink& operator=(const DataEditLink&) = delete;

private:
    void recordChanged() override;
    void updateRecord() override;
    db::Field* field() const;
    bool editing() const;

    Edit& edit_;
    db::DataSource& dataSource_;
    std::string dataField_;
};

}  // namespace velmora::ui
