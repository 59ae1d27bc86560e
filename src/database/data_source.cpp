// The data source and the data-aware edit box binding.
#include "database/data_source.h"

#include <algorithm>

#include "ui/utf8.h"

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

DataEditLink::DataEditLink(ui::Edit& edit, DataSource& dataSource, std::string dataField)
    : edit_(edit), dataSource_(dataSource), dataField_(std::move(dataField)) {
    dataSource_.addLink(*this);
    recordChanged();
}

DataEditLink::~DataEditLink() { dataSource_.removeLink(*this); }

Field* DataEditLink::field() const {
    return dataSource_.DataSet().Active() ? dataSource_.DataSet().findField(dataField_) : nullptr;
}

bool DataEditLink::editing() const {
    const DataSetState state = dataSource_.DataSet().State();
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

void DataEditLink::recordChanged() {
    Field* bound = field();
    if (bound && bound->size() > 0) edit_.setMaxLength(bound->size());
    edit_.setText(bound ? bound->asWideString() : std::string());
    edit_.setReadOnly(!(bound && editing() && !bound->readOnly()));
}

void DataEditLink::updateRecord() {
    Field* bound = field();
    if (!bound || !editing() || bound->readOnly()) return;
    // The box limits typing to the field's size; text set any other way is cut here too.
    const std::string text = bound->size() > 0 ? ui::prefixWithinUtf16Units(edit_.text(), static_cast<std::size_t>(bound->size()))
                                               : edit_.text();
    if (text != bound->asWideString()) bound->setAsWideString(text);
}

}  // namespace velmora::db
