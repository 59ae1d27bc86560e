// The window toolkit's controls.
#include "ui/controls.h"

#include <algorithm>

#include "common/utf8.h"

namespace velmora::ui {

Control::Control(ControlKind kind, std::string name, Control* parent, Bounds bounds)
    : kind_(kind),
      name_(std::move(name)),
      parent_(parent),
      bounds_(bounds) {
    if (parent_) parent_->children_.push_back(this);
}

const Font& Control::font() const {
    // The lookup climbs to the nearest ancestor with its own font; a root without one gives the
    // default Font.
    if (hasOwnFont_ || !parent_) return font_;
    return parent_->font();
}

void Control::setFont(const Font& font) {
    font_ = font;
    // Set even when the font equals the inherited one: from now on the parent's font no longer
    // matters here.
    hasOwnFont_ = true;
    changed();
}

void Control::setCaption(const std::string& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    changed();
}

void Control::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    changed();
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    changed();
}

bool Control::usable() const {
    // The walk starts at the control itself, so hiding or disabling a form makes everything in it
    // unusable without touching the children's own flags.
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_ || !c->enabled_) return false;
        // A page counts as shown only while it is its page control's active page.
        if (c->kind_ == ControlKind::Page && c->parent_ &&
            static_cast<const PageControl*>(c->parent_)->activePage() != c)
            return false;
    }
    return true;
}

void Control::changed() {
    if (observer_) observer_->controlChanged(*this);
}

Label::Label(std::string name, Control* parent, Bounds bounds, std::string caption)
    : Control(ControlKind::Label, std::move(name), parent, bounds) {
    setCaption(caption);
}

Button::Button(std::string name, Control* parent, Bounds bounds, std::string caption)
    : Control(ControlKind::Button, std::move(name), parent, bounds) {
    setCaption(caption);
}

CheckableButton::CheckableButton(ControlKind kind, std::string name, Control* parent, Bounds bounds,
                                 std::string caption, bool checked)
    : Control(kind, std::move(name), parent, bounds),
      checked_(checked) {
    setCaption(caption);
}

// The early return also ends the radio group's work: unchecking a sibling passes false, which
// never reaches becameChecked(), so the calls do not go round in circles.
void CheckableButton::setChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    if (checked) becameChecked();
    changed();
}

void CheckableButton::click() {
    // The mark changes before the handler runs, so onClick reads the new state. Clicking a radio
    // button that is already checked changes nothing but still runs the handler.
    setChecked(markAfterClick());
    if (onClick) onClick();
}

CheckBox::CheckBox(std::string name, Control* parent, Bounds bounds, std::string caption, bool checked)
    : CheckableButton(ControlKind::CheckBox, std::move(name), parent, bounds, std::move(caption), checked) {}

RadioButton::RadioButton(std::string name, Control* parent, Bounds bounds, std::string caption, bool checked)
    : CheckableButton(ControlKind::RadioButton, std::move(name), parent, bounds, std::move(caption), checked) {}

void RadioButton::becameChecked() {
    if (!parent()) return;
    // With A checked, checking B stores B's mark, then unchecks A and tells A's observer, and only
    // then tells B's. Other kinds of control under the same parent are left alone.
    for (Control* sibling : parent()->children())
        if (sibling != this && sibling->kind() == ControlKind::RadioButton)
            static_cast<RadioButton*>(sibling)->setChecked(false);
}

Edit::Edit(std::string name, Control* parent, Bounds bounds, std::string text, ControlKind kind)
    : Control(kind, std::move(name), parent, bounds) {
    setText(text);
}

void Edit::setMaxLength(int maxLength) {
    maxLength_ = maxLength;
    changed();
}

void Edit::type(const std::string& text) {
    // With a limit of 3, typing "abcde" leaves "abc". Only typing is cut; setText() takes the text
    // whole.
    setText(maxLength_ > 0 ? utf8::prefixWithinUtf16Units(text, static_cast<std::size_t>(maxLength_)) : text);
    if (onChange) onChange();
}

ProgressBar::ProgressBar(std::string name, Control* parent, Bounds bounds)
    : Control(ControlKind::ProgressBar, std::move(name), parent, bounds) {}

void ProgressBar::setMax(int max) {
    max_ = max;
    changed();
}

void ProgressBar::setPosition(int position) {
    // At position 95 of 100, stepBy(10) asks for 105 and stops at 100. std::clamp needs min_ <=
    // max_, so the maximum must not be negative.
    position_ = std::clamp(position, min_, max_);
    changed();
}

Meter::Meter(std::string name, Control* parent, Bounds bounds)
    : Control(ControlKind::Meter, std::move(name), parent, bounds) {}

void Meter::setBlocks(int blocks) {
    if (blocks_ == blocks) return;
    blocks_ = blocks;
    changed();
}

PageControl::PageControl(std::string name, Control* parent, Bounds bounds)
    : Control(ControlKind::PageControl, std::move(name), parent, bounds) {}

void PageControl::setActivePage(Page& page) {
    if (active_ == &page) return;
    // Stored before the notifications, so that both the observer and onPageChange already see the
    // new page as active.
    active_ = &page;
    changed();
    if (onPageChange) onPageChange(page);
}

void PageControl::setActivePageIndex(int index) {
    // The index is compared with each page's own pageIndex(), not its place in the list. An index
    // no page has leaves the active page as it is.
    for (Page* page : pages_)
        if (page->pageIndex() == index) {
            setActivePage(*page);
            return;
        }
}

Control* findControl(Control& root, const std::string& name) {
    // The root itself is tested first, and with duplicate names the first match in child order
    // wins.
    if (root.name() == name) return &root;
    for (Control* child : root.children())
        if (Control* found = findControl(*child, name)) return found;
    return nullptr;
}

}  // namespace velmora::ui
