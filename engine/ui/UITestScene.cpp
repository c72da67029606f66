/*
 * Builds a demo screen in code and registers it with the scene manager under a name. The builder
 * makes a camera with a flat background, then one canvas, and hangs a sample of each kind of
 * widget from the canvas root, nearly all placed by their centre from the bottom-left corner.
 * Callbacks and tweens then keep the screen moving: they hold a Ref to the label they write and
 * test it first, so they can outlive that label. Click counts live in shared integers owned by the
 * callbacks.
 */
#include "engine/ui/UITestScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Masks.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UITweens.h"

#include <fmt/format.h>

#include <memory>

namespace engine {
namespace {

// A rounded frame: light inside, a darker 6 pixel rim, for nine-slicing.
std::shared_ptr<Sprite> FrameSprite() {
    auto tex = std::make_shared<Texture>(32, 32, "UITest frame");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Pixels to the nearest edge: 0 on the border, 15 in the middle. Below 6 is rim.
            int d = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
            // Rounds each corner with a circle of radius 4 centred 4 pixels in, at 4 or 27. Pixel
            // (1,1) gives 9 + 9 = 18, over 16, so it is clear; (2,2) gives 4 + 4 = 8 and stays.
            bool corner = (x < 4 || x > 27) && (y < 4 || y > 27) && (x - (x < 4 ? 4 : 27)) * (x - (x < 4 ? 4 : 27)) +
                                                                            (y - (y < 4 ? 4 : 27)) * (y - (y < 4 ? 4 : 27)) > 16;
            tex->SetPixel(x, y, corner ? Color(0, 0, 0, 0) : d < 6 ? Color(0.55f, 0.6f, 0.7f, 1) : Color(0.9f, 0.92f, 0.95f, 1));
        }
    tex->Apply();
    // The border of 8 must hold the 6 pixel rim and the rounded corners. The 16 by 16 middle is
    // then one flat colour, so stretching it shows no distortion.
    return std::make_shared<Sprite>("frame", tex, Rect(0, 0, 32, 32), Vector4(8, 8, 8, 8));
}

// Anchors to the parent's bottom-left corner, so on the root a centre reads as plain canvas
// coordinates.
UIPlace BottomLeft(Vector2 centre, Vector2 size) { return UIPlace::At({0, 0}, centre, size); }

void Build(Scene) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = UITestScene::kBackground;

    // The positions below assume this 1920 by 1080 layout; change it and the widgets no longer fit
    // their places.
    Canvas* canvas = UIFactory::NewCanvas("UITest", {1920, 1080}, 0.5f);
    Transform* root = canvas->transform();

    Text* title = UIFactory::NewText("Title", root, UIPlace::At({0.5f, 1}, {0, -60}, {1400, 80}), "UI Test  界面测试  第一名", 54);
    title->alignment = TextAnchor::MiddleCenter;
    auto* outline = title->gameObject()->AddComponent<Outline>();
    outline->effectColor = Color(0.8f, 0.2f, 0.1f, 1);
    outline->effectDistance = {3, -3};

    // A button counting its clicks.
    Button* button = UIFactory::NewButton("Button", root, BottomLeft(UITestScene::kButtonCentre, {320, 100}), "Press me",
                                          UITestScene::kButtonColor);
    Text* clicks = UIFactory::NewText("Clicks", root, BottomLeft({300, 770}, {320, 50}), "clicks: 0", 30);
    clicks->alignment = TextAnchor::MiddleCenter;
    Ref<Text> clicksRef(clicks);
    // Held by pointer because a lambda's by-value captures are const, and so that copies of the
    // callback share one count.
    auto count = std::make_shared<int>(0);
    button->onClick.Add([clicksRef, count] {
        if (clicksRef) clicksRef->text = fmt::format("clicks: {}", ++*count);
    });
    Button* off = UIFactory::NewButton("Disabled", root, BottomLeft({300, 660}, {320, 90}), "Disabled");
    off->interactable = false;

    // Toggles, one choice of three.
    RectTransform* choice = UIFactory::NewNode("Choice", root, BottomLeft({300, 470}, {320, 240}));
    auto* group = choice->gameObject()->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        Toggle* t = UIFactory::NewToggle(fmt::format("Option{}", i + 1), choice->transform(),
                                         UIPlace::At({0.5f, 1}, {0, -40.0f - 80.0f * static_cast<float>(i)}, {300, 60}),
                                         fmt::format("Option {}", i + 1));
        // The group is set before the state, so the toggle already belongs to it when the first
        // option is switched on.
        t->SetGroup(group);
        t->SetIsOn(i == 0);
    }

    // A slider with its value, and a scroll bar used as a slider.
    Slider* slider = UIFactory::NewSlider("Slider", root, BottomLeft({800, 860}, {420, 40}));
    Text* sliderValue = UIFactory::NewText("SliderValue", root, BottomLeft({800, 800}, {420, 50}), "0.00", 30);
    sliderValue->alignment = TextAnchor::MiddleCenter;
    Ref<Text> sv(sliderValue);
    // Added before SetValue, so a change raised by that call finds the label listening; 0.35
    // prints as "0.35".
    slider->onValueChanged.Add([sv](float v) {
        if (sv) sv->text = fmt::format("{:.2f}", v);
    });
    slider->SetValue(0.35f);
    Scrollbar* bar = UIFactory::NewScrollbar("Scrollbar", root, BottomLeft({800, 720}, {420, 36}), false);
    bar->SetSize(0.25f);
    bar->SetValue(0.5f);

    // Nine-sliced frame, fills (one animated), and a swatch.
    auto frame = FrameSprite();
    Image* sliced = UIFactory::NewImage("Sliced", root, BottomLeft({800, 560}, {420, 180}));
    sliced->sprite = frame;
    sliced->type = Image::Type::Sliced;
    Image* radial = UIFactory::NewImage("Radial", root, BottomLeft({700, 330}, {200, 200}), Color(1, 0.75f, 0.1f, 1));
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillAmount = 0.07f;
    // Yoyo runs each second pass backwards, so the fill swings between 0.07 and 0.85 instead of
    // jumping back.
    UITweens::FillAmount(radial, 0.85f, 2)->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::InOutSine);
    Image* bar2 = UIFactory::NewImage("Horizontal", root, BottomLeft({920, 330}, {160, 40}), Color(0.3f, 0.9f, 0.4f, 1));
    bar2->type = Image::Type::Filled;
    bar2->fillMethod = Image::FillMethod::Horizontal;
    bar2->fillAmount = 0.6f;
    UIFactory::NewImage("RedSwatch", root, BottomLeft(UITestScene::kRedSwatchCentre, {120, 120}), Color(0.9f, 0.1f, 0.1f, 1));

    // A list in a scroll view, laid out by a column and sized to its rows.
    ScrollRect* list = UIFactory::NewScrollView("List", root, BottomLeft({1400, 640}, {420, 460}), 100);
    auto* column = list->content->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 6;
    column->padding = {8, 8, 8, 8};
    // Sits on the same node as the column, so the content's height follows the rows: 30 of 60, 29
    // gaps of 6 and 16 of padding make 1990, far more than the 460 high view, so the list has to
    // scroll.
    auto* fit = list->content->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 30; ++i) {
        // Position is left at zero because the column places the rows. Node names count from 0 but
        // labels from 1: Row0 shows "Row 1".
        Button* row = UIFactory::NewButton(fmt::format("Row{}", i), list->content->transform(), UIPlace::At({}, {}, {380, 60}),
                                           fmt::format("Row {}  第{}行", i + 1, i + 1), Color(0.25f, 0.28f, 0.35f, 1));
        (void)row;
    }

    // A panel above the rest, clipped, with a label gliding through its window.
    RectTransform* panelNode = UIFactory::NewNode("ClipPanel", root, BottomLeft({1400, 250}, {420, 120}));
    auto* panel = panelNode->gameObject()->AddComponent<UIPanel>();
    panel->depth = 10;
    panel->clipping = UIPanel::Clipping::Clip;
    // The window is 20 smaller than the 420 by 120 node each way, so the edge of PanelBack is cut
    // too.
    panel->baseClipRegion = {0, 0, 400, 100};
    UIFactory::NewImage("PanelBack", panelNode->transform(), UIPlace::Fill(), Color(0.2f, 0.2f, 0.25f, 1));
    Text* glide = UIFactory::NewText("Glide", panelNode->transform(), UIPlace::At({0.5f, 0.5f}, {-300, 0}, {300, 60}), "滑动 gliding", 36);
    glide->alignment = TextAnchor::MiddleCenter;
    // The label's centre travels from -300 to 300, past the node's half width of 210 at both ends,
    // so the clip has text to cut on each side.
    UITweens::AnchorPos(glide->rectTransform(), {300, 0}, 3)->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::InOutQuad);

    // A pulsing, fading group with a counter.
    RectTransform* pulse = UIFactory::NewNode("Pulse", root, BottomLeft({1150, 140}, {300, 100}));
    // One alpha for the whole node: the fade below dims the back and the counter together.
    auto* cg = pulse->gameObject()->AddComponent<CanvasGroup>();
    UIFactory::NewImage("PulseBack", pulse->transform(), UIPlace::Fill(), Color(0.5f, 0.3f, 0.8f, 1));
    Text* counter = UIFactory::NewText("Counter", pulse->transform(), UIPlace::Fill(), "0", 44);
    counter->alignment = TextAnchor::MiddleCenter;
    Ref<Text> cr(counter);
    // Linear keeps the count even, and with no Yoyo here it starts again from 0 after 9999.
    Tweens::Counter(0, 9999, 20, [cr](int v) { if (cr) cr->text = std::to_string(v); })->SetEase(Ease::Linear)->SetLoops(-1);
    UITweens::Fade(cg, 0.35f, 1.2f)->SetLoops(-1, LoopType::Yoyo);
    Tweens::Scale(pulse->transform(), 1.08f, 0.6f)->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::InOutSine);

    // An entry field, and a tap zone with no graphic of its own.
    UIFactory::NewInputField("Input", root, BottomLeft({800, 180}, {420, 70}), "Type here 在此输入");
    RectTransform* zone = UIFactory::NewNode("TapZone", root, BottomLeft({300, 180}, {320, 120}));
    // Gives the node something to hit although it draws nothing itself; the listener beside it
    // gets the press.
    zone->gameObject()->AddComponent<UIHitArea>();
    auto* listener = zone->gameObject()->AddComponent<PointerListener>();
    Image* zoneFrame = UIFactory::NewImage("ZoneFrame", zone->transform(), UIPlace::Fill());
    zoneFrame->sprite = frame;
    zoneFrame->type = Image::Type::Sliced;
    // Leaves out the middle slice, so only the border pieces show around the text.
    zoneFrame->fillCenter = false;
    // The frame and the label cover the whole zone and draw above it. Both give up raycasts so
    // that a press lands on the hit area itself, not on a child.
    zoneFrame->raycastTarget = false;
    Text* taps = UIFactory::NewText("Taps", zone->transform(), UIPlace::Fill(), "tap zone", 30);
    taps->alignment = TextAnchor::MiddleCenter;
    taps->raycastTarget = false;
    Ref<Text> tr(taps);
    auto tapCount = std::make_shared<int>(0);
    listener->onClick.Add([tr, tapCount] {
        if (tr) tr->text = fmt::format("taps: {}", ++*tapCount);
    });
}

}  // namespace

// Must run before the scene is asked for by this name. Build ignores its Scene argument and
// creates its objects through GameObject::Create.
void UITestScene::Register() { SceneManager::RegisterScene("UITest", Build); }

}  // namespace engine
