/*
 * Edits UTF-8 text by whole code points. Typing and backspace work only while editing_ is set, and
 * endEdit clears it; setText works either way. onValueChanged is raised only when the text
 * differs.
 */
#include "platform/ui/input_field.h"

namespace furrow {

namespace {
// Number of code points, counting each UTF-8 lead byte.
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void InputField::typeText(const std::string& typed) {
    if (!editing_ || !acceptsPointer()) return;
    std::string before = text;
    for (std::size_t i = 0; i < typed.size();) {
        unsigned char lead = static_cast<unsigned char>(typed[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray byte counts as
        // one, so the loop still advances.
        std::size_t len = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
        if (typed[i] == '\n' || typed[i] == '\r') {
            endEdit();
            break;
        }
        if (characterLimit > 0 && codePoints(text) >= static_cast<std::size_t>(characterLimit)) break;
        text += typed.substr(i, len);
        i += len;
    }
    if (text != before) onValueChanged.invoke(*this);
}

void InputField::backspace() {
    if (!editing_ || text.empty()) return;
    // Steps back to the lead byte: for "aé", three bytes, end goes from 2 to 1 and "a" remains.
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
    onValueChanged.invoke(*this);
}

void InputField::endEdit() {
    if (!editing_) return;
    // Cleared first, so endEdit called again from a handler returns at once.
    editing_ = false;
    onEndEdit.invoke(*this);
}

void InputField::setText(const std::string& t) {
    if (t == text) return;
    text = t;
    onValueChanged.invoke(*this);
}

}  // namespace furrow
