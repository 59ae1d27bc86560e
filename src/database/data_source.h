// The data source between a table and its data-aware controls, and the data-aware edit box
// binding: an edit box that shows one field of the current record and hands typed text back.
#pragma once

#include <string>
#include <vector>

#include "database/table.h"
#include "ui/controls.h"

namespace velmora::db {

// A control bound to a data source.
class DataLink {
public:
    virtual ~DataLink() = default;
    virtual void recordChanged() = 0;
    virtual void updateRecord() = 0;
};

class DataSource : private DataSetObserver {
public:
    DataSource(std::string name, Table& dataSet);
    ~DataSource() override;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    const std::string& name() const { return name_; }
    Table& DataSet() const { return dataSet_; }

    void addLink(DataLink& link) { links_.push_back(&link); }
    void removeLink(DataLink& link);

private:
    void dataSetChanged() override;
    void updateRecord() override;

    std::string name_;
    Table& dataSet_;
    std::vector<DataLink*> links_;
};

// Binds an edit box to a field, as a data-aware edit does: while a record is being edited or
// inserted the box shows the field's text, accepts at most the field's size in characters and
// can be typed into; otherwise it is read-only. Typed text reaches the field before each post.
class DataEditLink : private DataLink {
public:
    DataEditLink(ui::Edit& edit, DataSource& dataSource, std::string dataField);
    ~DataEditLink() override;
    DataEditLink(const DataEditLink&) = delete;
    DataEditLink& operator=(const DataEditLink&) = delete;

private:
    void recordChanged() override;
    void updateRecord() override;
    Field* field() const;
    bool editing() const;

    ui::Edit& edit_;
    DataSource& dataSource_;
    std::string dataField_;
};

}  // namespace velmora::db
