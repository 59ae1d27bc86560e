// The data-aware edit box binding.
#include "ui/data_edit_link.h"

#include "common/utf8.h"

namespace velmora::ui {

DataEditLink::DataEditLink(Edit& edit, db::DataSource& dataSource, std::string dataField)
    : edit_(edit),
      dataSource_(dataSource),
      dataField_(std::move(dataField)) {
    dataSource_.addLink(*this);
    recordChanged();
}

DataEditLink::~DataEditLink() { dataSource_.removeLink(*this); }

db::Field* DataEditLink::field() const {
    return dataSource_.DataSet().Active() ? dataSource_.DataSet().findField(dataField_) : nullptr;
}

bool DataEditLink::editing() const {
    const db::DataSetState state = dataSource_.DataSet().State();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

void DataEditLink::recordChanged() {
    db::Field* bound = field();
    // A field whose size is 0 leaves the box's present limit alone.
    if (bound && bound->size() > 0) edit_.setMaxLength(bound->size());
    edit_.setText(bound ? bound->asWideString() : std::string());
    // Without a bound field the box is empty and read-only.
    edit_.setReadOnly(!(bound && editing() && !bound->readOnly()));
}

void DataEditLink::updateRecord() {
    db::Field* bound = field();
    if (!bound || !editing() || bound->readOnly()) return;
    // The box limits typing to the field's size; text set any other way is cut here too.
    const std::string text = bound->size() > 0
                                 ? utf8::prefixWithinUtf16Units(edit_.text(), static_cast<std::size_t>(bound->size()))
                                 : edit_.text();
    // Equal text is not written back, so an untouched box never calls the field's setter.
    if (text != bound->asWideString()) bound->setAsWideString(text);
}

}  // namespace velmora::ui
