#pragma once
// A short on-screen notice: the text shows for a second, and a newer message starts its second again.
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

#include <string>

namespace engine {
class Text;
}

class IOSControl : public engine::Behaviour {
public:
    static constexpr float SHOW_SECONDS = 1.0f;
    static inline engine::Ref<IOSControl> instance;
    engine::Ref<engine::Text> textNoti;

    void ShowMessage(const std::string& msg);
    void Hide();

    void Awake() override;

private:
    engine::Routine HideLater();
    engine::RoutineHandle _hide;
};
