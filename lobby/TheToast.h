#pragma once
// The lobby's modal message box: a title, a text and one button, scaled in when shown. One toast
// serves the whole run: it survives scene loads, and a toast built by a later lobby visit removes
// itself so the first stays the one that Instance names.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class TheToast : public engine::Behaviour {
public:
    static constexpr float SHOW_TIME = 0.3f;

    // ---- editor data ------------------------------------------------------------------------------
    engine::Ref<engine::Text> title, content, btnText;
    engine::Ref<engine::Button> okBtn, closeBtn;
    engine::Ref<engine::GameObject> toastBody;
    engine::Ref<engine::Transform> toastMainFrame;

    // ---- run state --------------------------------------------------------------------------------
    engine::TweenPtr showTween;  // kept after completing, restarted by every later show
    static inline engine::Ref<TheToast> Instance;

    void ShowToast(const std::string& titleText, const std::string& contentText, const std::string& buttonText);
    void Close();
    bool isShown() const;

    void Awake() override;
    void OnDestroy() override;

private:
    bool _duplicate = false;
};
