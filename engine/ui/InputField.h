#pragma once
// A one-line text entry: a click gives it the keyboard, typed text is appended (up to a limit in
// characters), Backspace removes the last character, Return or a press elsewhere ends the edit.
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class Text;

class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // 0: no limit
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // The field that has the keyboard, if any.
    static InputField* focusedField();

    void OnPointerClick(PointerEventData&) override;
    void Update() override;
    void OnDisable() override;
    // A press anywhere: a field that was not pressed loses the keyboard.
    static void NotifyPress(GameObject* pressed);

private:
    void Refresh();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
