/*
 * Edits text as code points and stores it as UTF-8, so the limit and Backspace count code points
 * rather than bytes. One reference shared by all fields names the holder of the keyboard, and
 * activating a field first ends the edit in the previous holder. Typing and outside callers both
 * change the text through SetText, which refreshes the visuals and then raises onValueChanged.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
Ref<InputField>& current() {
    static Ref<InputField> f;
    return f;
}

// The leading byte tells the sequence length and each later byte carries six bits: U+00E9 becomes
// C3 A9.
std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
}  // namespace

InputField* InputField::focusedField() { return current().get(); }

void InputField::SetText(const std::string& t) {
    std::u32string d = DecodeUtf8(t);
    if (characterLimit > 0 && d.size() > static_cast<size_t>(characterLimit)) d.resize(static_cast<size_t>(characterLimit));
    std::string v = Encode(d);
    // Text that the limit cuts back to the old value ends here too and raises no event.
    if (v == text_) return;
    text_ = v;
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // The previous field finishes first, so its onEndEdit handlers run before this one counts as
    // focused.
    if (InputField* other = current().get(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    current() = Ref<InputField>(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Focus is dropped before the handlers run, so a handler that calls this method again returns
    // at once.
    focused_ = false;
    if (current().get() == this) current().reset();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::NotifyPress(GameObject* pressed) {
    InputField* f = current().get();
    if (f && (!pressed || pressed != f->gameObject())) f->DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    // Runs without focus too, so a text component or placeholder assigned later still shows the
    // current text.
    Refresh();
    if (!focused_) return;
    std::u32string d = DecodeUtf8(text_);
    bool changed = false;
    if (Input::GetKeyDown(KeyCode::Backspace) && !d.empty()) {
        d.pop_back();
        changed = true;
    }
    for (char32_t c : DecodeUtf8(Input::inputString())) {
        if (c < 0x20 || c == 0x7F) continue;  // control characters are keys, not text
        if (characterLimit > 0 && d.size() >= static_cast<size_t>(characterLimit)) break;
        d.push_back(c);
        changed = true;
    }
    if (changed) SetText(Encode(d));
    // Checked last, so characters typed in the same frame are part of what onEndEdit receives.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

}  // namespace engine
