#pragma once
// A full-screen tinted sprite whose alpha a step routine drives from 0 to 1 or from 1 to 0,
// reporting its progress to a callback every frame. It never closes itself: the caller closes it,
// usually from the completed call. Fades advance on the game clock.
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/time/Routine.h"
#include "screens/UI.h"

#include <functional>

namespace engine {
class Image;
}

class UI_Curtain : public UI {
public:
    // (curtain, progress 0..1, completed)
    using Callback = std::function<void(UI_Curtain*, float, bool)>;

    engine::Ref<engine::Image> UI_curtain;

    static UI_Curtain* Show(engine::Transform* parent, float beginValue, engine::Color beginColor);
    static UI_Curtain* Show_0(engine::Transform* parent);
    static UI_Curtain* Show_1(engine::Transform* parent);

    float value() const;
    void SetValue(float alpha);
    engine::Color color() const;
    void SetColor(engine::Color c);

    void Fade_01(float time, float completeTime, Callback onProcess);
    engine::Routine Fade_01_Process(float time, float completeTime, Callback onProcess);
    void Fade_10(float time, float completeTime, Callback onProcess);
    engine::Routine Fade_10_Process(float time, float completeTime, Callback onProcess);
    void Fade_010(float visibleTime, float visibleCompleteTime, Callback onVisible, float removeTime,
                  float removeCompleteTime, Callback onRemove);
    void Fade_101(float removeTime, float removeCompleteTime, Callback onRemove, float visibleTime,
                  float visibleCompleteTime, Callback onVisible);

private:
    engine::Routine Fade_010_Process(float visibleTime, float visibleCompleteTime, Callback onVisible, float removeTime,
                                     float removeCompleteTime, Callback onRemove);
    engine::Routine Fade_101_Process(float removeTime, float removeCompleteTime, Callback onRemove, float visibleTime,
                                     float visibleCompleteTime, Callback onVisible);
};
