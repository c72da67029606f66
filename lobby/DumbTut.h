#pragma once
// One first-run hint of a chain: hint 0 shows once ever (a platform preference remembers it), and
// each hint that showed lets the next one show when it goes, for the rest of the run. Nothing
// shows once more than one level is open.
#include "engine/core/Component.h"
#include "engine/core/PerRun.h"

namespace engine {
class GameObject;
}

class DumbTut : public engine::Behaviour {
public:
    static constexpr const char* SHOWN_KEY = "...tutututu...";

    // The hint allowed to show next.
    static inline engine::PerRun<int> TutIndex{0};

    int tutId = 0;
    engine::Ref<engine::GameObject> hand;  // optional
    bool isShowTut = false;

    void CloseTut();

    void OnEnable() override;
    void OnDisable() override;
};
