/*
 * Shows and hides one message box that is found through a static reference. Awake claims that
 * reference, ShowToast fills the texts and grows the frame from nothing, and Close just switches
 * the body off, so the component and its tween stay ready for the next call.
 */
#include "lobby/TheToast.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/ClickBinding.h"

void TheToast::Awake() {
    if (TheToast* first = Instance.get(); first && first != this) {
        // Every lobby visit builds a toast; keeping each would leave one more for every visit.
        _duplicate = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    for (const auto& button : {okBtn, closeBtn}) BindClick<TheToast>(button, this, [](TheToast& t) { t.Close(); });
    if (engine::GameObject* body = toastBody.get()) body->SetActive(false);
    if (!transform()->parent())
        engine::Object::DontDestroyOnLoad(gameObject());
    else
        engine::Debug::LogWarning("[TheToast] the toast is not a root object; it goes with its scene");
}

void TheToast::OnDestroy() {
    // A duplicate dies while the first toast lives on, and must leave the reference to it alone.
    if (!_duplicate && Instance.get() == this) Instance.reset();
    if (showTween) showTween->Kill();
}

void TheToast::ShowToast(const std::string& titleText, const std::string& contentText, const std::string& buttonText) {
    if (engine::Text* t = title.get()) t->text = titleText;
    if (engine::Text* t = content.get()) t->text = contentText;
    if (engine::Text* t = btnText.get()) t->text = buttonText;
    engine::Transform* frame = toastMainFrame.get();
    // Shrunk before the body is switched on, so the frame does not appear at the size left by the
    // last show.
    if (frame) frame->SetLocalScale(engine::Vector3::zero());
    if (engine::GameObject* body = toastBody.get()) body->SetActive(true);
    if (!frame) return;
    if (showTween && showTween->IsActive()) {
        showTween->Restart(true);
        return;
    }
    showTween = engine::Tweens::Scale(frame, 1.0f, SHOW_TIME);
    // A finished tween has to stay alive here, or the Restart branch above would have nothing to
    // replay.
    showTween->SetAutoKill(false);
}

void TheToast::Close() {
    if (engine::GameObject* body = toastBody.get()) body->SetActive(false);
}

bool TheToast::isShown() const {
    engine::GameObject* body = toastBody.get();
    return body && body->activeInHierarchy();
}
