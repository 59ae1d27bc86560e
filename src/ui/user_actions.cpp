// What a user does to the controls.
#include "ui/user_actions.h"

#include <stdexcept>

namespace velmora::ui {

// Acts on controls by name: each action looks the control up under root_, checks that a user could
// do it now, then performs it inside the application's runHandler. Failed lookups and checks throw
// std::logic_error straight to the caller, before any handler starts.
Control& UserActions::control(const std::string& name) {
    Control* found = findControl(root_, name);
    if (!found) throw std::logic_error("no control named " + name);
    return *found;
}

void UserActions::click(const std::string& name) {
    Control& target = control(name);
    if (!target.usable()) throw std::logic_error("control " + name + " cannot be clicked now");
    application_.runHandler([&target] {
        // An unclickable kind, such as a label, throws from inside the handler, so runHandler
        // meets that error before the caller does.
        switch (target.kind()) {
            case ControlKind::Button: static_cast<Button&>(target).click(); break;
            case ControlKind::CheckBox:
            case ControlKind::RadioButton: static_cast<CheckableButton&>(target).click(); break;
            default: throw std::logic_error("control " + target.name() + " has no click");
        }
    });
}

void UserActions::type(const std::string& name, const std::string& text) {
    Control& target = control(name);
    if (target.kind() != ControlKind::Edit && target.kind() != ControlKind::Memo)
        throw std::logic_error("control " + name + " is not an edit box");
    if (!target.usable()) throw std::logic_error("control " + name + " cannot be typed into now");
    auto& edit = static_cast<Edit&>(target);
    // A memo passes the kind check too, so this is what turns away typing into a read-only one.
    if (edit.readOnly()) throw std::logic_error("control " + name + " is read-only");
    // Typing runs the box's change handlers, as a click runs its handler: through the same guard.
    application_.runHandler([&edit, &text] { edit.type(text); });
}

}  // namespace velmora::ui
