#pragma once
// A one-line text field. Touching it starts editing; typed characters are
// appended up to the character limit; Return or a touch elsewhere ends editing.

#include <string>

#include "platform/scene/class_registry.h"
#include "platform/ui/selectable.h"

namespace furrow {

class InputField : public Selectable {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit
    Event onValueChanged;
    Event onEndEdit;

    bool editing() const { return editing_; }
    // Where the caret stands, as a character count from the start.
    std::size_t caret() const { return text.size(); }

    void pointerClick() override {
        pressed_ = false;
        if (acceptsPointer()) editing_ = true;
    }
    // Typed text (UTF-8); ignored while not editing.
    void typeText(const std::string& typed);
    void backspace();
    void endEdit();
    // Replaces the whole text, as code or a script does; runs the change calls.
    void setText(const std::string& t);

    static void describe(ClassBuilder<InputField>& c) {
        c.field("interactable", &InputField::interactable)
            .field("text", &InputField::text)
            .field("placeholder", &InputField::placeholder)
            .field("characterLimit", &InputField::characterLimit)
            .field("onValueChanged", &InputField::onValueChanged)
            .field("onEndEdit", &InputField::onEndEdit);
    }

private:
    bool editing_ = false;
};

}  // namespace furrow
