/*
 * Keeps one notice object alive across scenes and hides its text through a coroutine that each new
 * message restarts.
 */
#include "services/IOSControl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/SceneObjectTool.h"

void IOSControl::Awake() {
    // A second copy destroys itself before it can replace the instance or be kept across scenes.
    if (instance && instance.get() != this) {
        engine::Object::Destroy(this);
        return;
    }
    instance = this;
    SceneObjectTool::KeepAcrossScenes(gameObject());
}

void IOSControl::ShowMessage(const std::string& msg) {
    if (!textNoti) return;
    textNoti->gameObject()->SetActive(true);
    textNoti->text = msg;
    // The newest message gets its full second.
    StopCoroutine(_hide);
    _hide = StartCoroutine(HideLater());
}

engine::Routine IOSControl::HideLater() {
    co_await engine::WaitForSeconds(SHOW_SECONDS);
    Hide();
}

void IOSControl::Hide() {
    if (textNoti) textNoti->gameObject()->SetActive(false);
}
