#pragma once
// The hidden keypad of developers and testers: up to eight digits and OK. The codes unlock money,
// levels, the whole catalogue, the frame-rate display or the console, or enter a mode in which the
// next entry is a level to unlock up to. Codes that change the player's state reload the active
// scene, so every screen shows the new state (and the keypad goes with the old scene).
//
// The codes are deployment settings ("devtools.code.*"), never logged; the entry shows digits only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Text;
}

class CheatManager : public engine::Behaviour {
public:
    static constexpr std::size_t MAX_DIGITS = 8;
    static constexpr const char* TEMPLATE_PATH = "Prefab/UI/CheatKeypad";

    // The keypad that started last; null once it is gone.
    static inline engine::Ref<CheatManager> Instance;
    // Automatic driving asked for from the console; the race manager reads it after a race's set-up.
    static inline bool isAutoPlay = false;

    engine::Ref<engine::Text> textPass;
    std::string myPass;   // the full-unlock code; empty: the setting's
    bool setLevel = false;

    // The entry typed so far.
    const std::string& entry() const { return _entry; }
    // A digit key: appended while the entry has fewer than eight.
    void Type(const std::string& value);
    void OnClickBackspace();
    void OnClickOK();
    // Closes the keypad without a code.
    void OnClickClose();

    void Start() override;

private:
    void ShowEntry();
    void FullUnlock();
    std::string _entry;
};

// One key of the keypad: its value is its object's name, so a key named "7" types 7.
class NumpadController : public engine::Behaviour {
public:
    std::string value;
    void OnClick();
    void Start() override;
};
