/*
 * Records and logs a toast, then, if there is a world to draw in, builds a canvas holding a dark
 * strip and a centred label. That canvas carries the whole view, so the fade only has to end by
 * destroying its game object. The history is one static list shared by the public methods, and it
 * grows until it is cleared.
 */
#include "platform/toast/Toast.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UITweens.h"

namespace platform {

namespace {
std::vector<std::string>& History() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

void Toast::Show(const std::string& text, int durationCode) {
    History().push_back(text);
    engine::Debug::Log("[Toast] " + text);
    if (engine::Application::isHeadless() || !engine::World::current()) return;
    const float seconds = durationCode == 0 ? 2.0f : 3.5f;
    engine::Canvas* canvas = engine::UIFactory::NewCanvas("Toast");
    // One above the shared layer, 30001, so the toast also draws over whatever sits at 30000.
    canvas->sortingOrder = TOP_LAYER_ORDER + 1;
    auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    engine::UIPlace place = engine::UIPlace::At({0.5f, 0.12f}, {}, {900, 80});
    engine::UIFactory::NewImage("Background", canvas->transform(), place, engine::Color(0, 0, 0, 0.7f))->raycastTarget = false;
    engine::Text* label = engine::UIFactory::NewText("Text", canvas->transform(), place, text, 34);
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    // Real time: a toast over a paused game still goes away.
    engine::Ref<engine::GameObject> root(canvas->gameObject());
    // The delay keeps the toast at full strength, so a short one is gone after 2 + 0.3 s. The
    // callback tests the reference because the canvas may have been destroyed before the tween
    // ends.
    engine::UITweens::Fade(group, 0, 0.3f)->SetDelay(seconds)->SetUpdate(engine::TweenClock::Unscaled)->OnComplete([root] {
        if (root) engine::Object::Destroy(root.get());
    });
}

const std::vector<std::string>& Toast::history() { return History(); }
void Toast::ClearHistory() { History().clear(); }

}  // namespace platform
