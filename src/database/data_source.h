// The data source between a table and its data-aware controls (the edit box's binding is
// ui/data_edit_link.h).
#pragma once

#include <string>
#include <vector>

#include "database/table.h"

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

}  // namespace velmora::db
