// The window toolkit's controls: plain objects holding exactly what the program binds.
//
// A control knows its name, its parent, its bounds (design pixels at 96 DPI), font, caption or
// text, visibility and enabling. A renderer (ui/win32) mirrors them as native controls and
// listens for changes; ui::UserActions (ui/user_actions.h) clicks and types into them by name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora::ui {

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Font {
    std::string face = "MS Sans Serif";
    int height = 11;  // pixels at 96 DPI
    bool bold = false;
};

enum class ControlKind {
    Form,
    Panel,
    Picture,
    PageControl,
    Page,
    Label,
    Button,
    CheckBox,
    RadioButton,
    Edit,
    Memo,
    ProgressBar,
    Meter
};

class Control;

// Told about every change of a control's properties, so that a view can follow the model.
class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void controlChanged(Control& control) = 0;
};

class Control {
public:
    Control(ControlKind kind, std::string name, Control* parent, Bounds bounds);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    Control* parent() const { return parent_; }
    const std::vector<Control*>& children() const { return children_; }

    const Bounds& bounds() const { return bounds_; }
    const Font& font() const;  // the parent's font unless this control has its own
    void setFont(const Font& font);

    // Caption of a label, button, check box or form; text of an edit or memo.
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);
    const std::string& text() const { return caption_; }
    void setText(const std::string& text) { setCaption(text); }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Visible and enabled along the whole parent chain, as a user needs it to be to use it.
    bool usable() const;

    void setObserver(ControlObserver* observer) { observer_ = observer; }

protected:
    void changed();

private:
    ControlKind kind_;
    std::string name_;
    Control* parent_;
    std::vector<Control*> children_;
    Bounds bounds_;
    bool hasOwnFont_ = false;
    Font font_;
    std::string caption_;
    bool visible_ = true;
    bool enabled_ = true;
    ControlObserver* observer_ = nullptr;
};

using Handler = std::function<void()>;

class Panel : public Control {
public:
    Panel(std::string name, Control* parent, Bounds bounds, bool raisedBevel = false)
        : Control(ControlKind::Panel, std::move(name), parent, bounds),
          raisedBevel_(raisedBevel) {}
    bool raisedBevel() const { return raisedBevel_; }

private:
    bool raisedBevel_;
};

// The side picture; the renderer draws it.
class Picture : public Control {
public:
    Picture(std::string name, Control* parent, Bounds bounds)
        : Control(ControlKind::Picture, std::move(name), parent, bounds) {}
};

class Label : public Control {
public:
    Label(std::string name, Control* parent, Bounds bounds, std::string caption);
};

class Button : public Control {
public:
    Button(std::string name, Control* parent, Bounds bounds, std::string caption);
    Handler onClick;
    void click() {
        if (onClick) onClick();
    }
};

// A button with a check mark (check box, radio button): the mark, and a user's click that
// changes it as the kind has it before the handler runs.
class CheckableButton : public Control {
public:
    bool checked() const { return checked_; }
    void setChecked(bool checked);
    Handler onClick;
    // A user's click: leaves the mark markAfterClick() gives, then runs the handler.
    void click();

protected:
    CheckableButton(ControlKind kind, std::string name, Control* parent, Bounds bounds, std::string caption,
                    bool checked);
    virtual bool markAfterClick() const = 0;
    // Runs when the button has just been checked, before its observer hears of the change.
    virtual void becameChecked() {}

private:
    bool checked_;
};

// A click toggles the box.
class CheckBox : public CheckableButton {
public:
    CheckBox(std::string name, Control* parent, Bounds bounds, std::string caption, bool checked);

private:
    bool markAfterClick() const override { return !checked(); }
};

// Radio buttons with the same parent form one group: checking one unchecks the others. A click
// checks the button; a checked one stays checked.
class RadioButton : public CheckableButton {
public:
    RadioButton(std::string name, Control* parent, Bounds bounds, std::string caption, bool checked);

private:
    bool markAfterClick() const override { return true; }
    void becameChecked() override;
};

// A one-line edit box (Edit) or a multi-line memo (Memo).
class Edit : public Control {
public:
    Edit(std::string name, Control* parent, Bounds bounds, std::string text = {}, ControlKind kind = ControlKind::Edit);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) {
        readOnly_ = readOnly;
        changed();
    }
    // 0 = no limit; otherwise the most UTF-16 units the user can enter (not bytes; a character
    // beyond the Basic Multilingual Plane takes two), as the Windows edit box counts.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int maxLength);
    // What a user's typing does: replaces the text, cut at maxLength units.
    void type(const std::string& text);
    Handler onChange;

private:
    bool readOnly_ = false;
    int maxLength_ = 0;
};

class ProgressBar : public Control {
public:
    ProgressBar(std::string name, Control* parent, Bounds bounds);
    int min() const { return min_; }
    int max() const { return max_; }
    int position() const { return position_; }
    void setMax(int max);
    void setPosition(int position);
    void stepBy(int delta) { setPosition(position_ + delta); }

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

// The item meter: a bar of ten blocks, one per full ten percent.
class Meter : public Control {
public:
    Meter(std::string name, Control* parent, Bounds bounds);
    int blocks() const { return blocks_; }
    void setBlocks(int blocks);

private:
    int blocks_ = 0;
};

class Page : public Control {
public:
    Page(std::string name, Control* parent, int index)
        : Control(ControlKind::Page, std::move(name), parent, {}),
          index_(index) {}
    int pageIndex() const { return index_; }

private:
    int index_;
};

// A page control whose pages show no tabs: only code changes the active page.
class PageControl : public Control {
public:
    PageControl(std::string name, Control* parent, Bounds bounds);
    void addPage(Page& page) { pages_.push_back(&page); }
    const std::vector<Page*>& pages() const { return pages_; }
    Page* activePage() const { return active_; }
    int activePageIndex() const { return active_ ? active_->pageIndex() : -1; }
    void setActivePage(Page& page);
    void setActivePageIndex(int index);
    // Told each time another page becomes the active one (logs follow the wizard with it).
    std::function<void(Page&)> onPageChange;

private:
    std::vector<Page*> pages_;
    Page* active_ = nullptr;
};

// Finds a control by name in a tree (depth first); nullptr when there is none.
Control* findControl(Control& root, const std::string& name);

}  // namespace velmora::ui
