// The data source: tells its links when the record changes and before it is posted.
#include "database/data_source.h"

#include <algorithm>

namespace velmora::db {

DataSource::DataSource(std::string name, Table& dataSet) : name_(std::move(name)), dataSet_(dataSet) {
    dataSet_.addObserver(*this);
}

DataSource::~DataSource() { dataSet_.removeObserver(*this); }

void DataSource::removeLink(DataLink& link) {
    links_.erase(std::remove(links_.begin(), links_.end(), &link), links_.end());
}

void DataSource::dataSetChanged() {
    for (DataLink* link : std::vector<DataLink*>(links_)) link->recordChanged();
}

void DataSource::updateRecord() {
    for (DataLink* link : std::vector<DataLink*>(links_)) link->updateRecord();
}

}  // namespace velmora::db
