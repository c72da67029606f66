/*
 * Builds the lobby's top bar and its two popups in code and registers them as templates under
 * prefab paths. A builder makes the tree of nodes, adds the screen's component to the root and
 * fills that component's fields with the labels, buttons and images it works on. The button
 * handlers hold a Ref to the component and test it at the press, so they do nothing once the Ref
 * gives null. A path has to be registered before it is loaded, and BuildTopBar sees to that before
 * it shows the bar.
 */
#include "content/lobby/TopBarContent.h"

#include "content/lobby/LobbyPanels.h"
#include "content/ui/Icons.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "lobby/PopupOfferCash.h"
#include "lobby/RateGamePopup.h"
#include "screens/UI.h"
#include "screens/UI_Top.h"

#include <string>

namespace content {

namespace {

using engine::Color;
using engine::UIFactory;
using engine::UIPlace;
using engine::Vector2;

// Popups sit above the lobby's screens and below the game manager's blocker and floating text.
constexpr int POPUP_ORDER = 400;

const Color kPanel(0.09f, 0.1f, 0.13f, 0.96f);
const Color kGold(1.0f, 0.78f, 0.12f, 1);
const Color kGray(0.42f, 0.43f, 0.47f, 1);
const Color kGreen(0.18f, 0.68f, 0.3f, 1);
const Color kRed(0.78f, 0.2f, 0.18f, 1);
const Color kFrame(0.05f, 0.06f, 0.08f, 0.75f);

// Registration and lookup both form their key here, so the two cannot drift apart.
std::string PathOf(const char* name) { return std::string(UI::ASSET_PATH) + name; }

engine::Text* Label(const std::string& name, engine::Transform* parent, const UIPlace& place, const std::string& text,
                    float size, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, Color color = Color::white()) {
    // Labels take no raycasts, so a press on the words reaches the button or panel under them.
    engine::Text* label = UIFactory::NewText(name, parent, place, text, size, color);
    label->alignment = anchor;
    label->raycastTarget = false;
    return label;
}

engine::GameObject* BuildTopBarTemplate() {
    // The template has no parent; the place under the lobby's screen is given when the bar is
    // shown.
    engine::RectTransform* root = UIFactory::NewNode("UI_Top", nullptr, UIPlace::Fill());
    auto* bar = root->gameObject()->AddComponent<UI_Top>();
    engine::Ref<UI_Top> self(bar);

    // Items along the top right; the top left stays free for the lobby's BACK and HOME.
    engine::Button* quit = UIFactory::NewButton("QuitButton", root->transform(), UIPlace::At({1, 1}, {-90, -48}, {150, 68}),
                                                "EXIT", kRed);
    quit->onClick.Add([self] {
        if (UI_Top* b = self.get()) b->UI_OnQuitClick();
    });

    engine::RectTransform* level = UIFactory::NewNode("Level", root->transform(), UIPlace::At({0, 1}, {190, -48}, {300, 68}));
    UIFactory::NewImage("Frame", level->transform(), UIPlace::Fill(), kFrame)->raycastTarget = false;
    bar->UI_informationLevelLabel =
        Label("LevelLabel", level->transform(), UIPlace::Fill(), std::string(UI_Top::LEVEL_PREFIX) + "1", 36);

    // The coin label's parent is where the lobby's own free-cash effect aims.
    engine::RectTransform* coin = UIFactory::NewNode("Coin", root->transform(), UIPlace::At({1, 1}, {-400, -48}, {420, 68}));
    UIFactory::NewImage("Frame", coin->transform(), UIPlace::Fill(), kFrame)->raycastTarget = false;
    engine::Image* icon = UIFactory::NewImage("CoinIcon", coin->transform(), UIPlace::At({0, 0.5f}, {40, 0}, {52, 52}));
    icon->sprite = content::CoinIcon();
    icon->raycastTarget = false;
    bar->coinTarget = icon->rectTransform();
    // The label stretches with its plate but is 160 narrower and shifted 10 to the left. On the
    // 420 wide plate it covers 70 to 330, between the icon, which ends at 66, and the plus button,
    // which starts at 354.
    bar->UI_informationCoinLabel = Label("CoinLabel", coin->transform(), {{0, 0}, {1, 1}, {-10, 0}, {-160, 0}, {0.5f, 0.5f}},
                                         "0", 38, engine::TextAnchor::MiddleRight);
    bar->requestCashBtn =
        UIFactory::NewButton("RequestCashButton", coin->transform(), UIPlace::At({1, 0.5f}, {-36, 0}, {60, 60}), "+", kGreen);
    return root->gameObject();
}

// A modal popup on a canvas of its own: a dim that takes the presses and a panel.
struct Modal {
    engine::GameObject* root;
    engine::CanvasGroup* group;
    engine::RectTransform* panel;
};

Modal NewModal(const char* name, Vector2 panelSize) {
    engine::Canvas* canvas = UIFactory::NewCanvas(name);
    canvas->sortingOrder = POPUP_ORDER;
    auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    // The dim fills the canvas and takes raycasts, which keeps presses from the screens below. The
    // panel is made after it and so is drawn on top.
    UIFactory::NewImage("Dim", canvas->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.55f))->raycastTarget = true;
    engine::Image* panel = UIFactory::NewImage("Main", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, panelSize), kPanel);
    return {canvas->gameObject(), group, panel->rectTransform()};
}

engine::GameObject* BuildRatePopupTemplate() {
    Modal m = NewModal("RateGamePopup", {1000, 560});
    auto* popup = m.root->AddComponent<RateGamePopup>();
    engine::Ref<RateGamePopup> self(popup);
    popup->canvasGroup = m.group;
    popup->main = m.panel;
    engine::Transform* panel = m.panel->transform();
    Label("Title", panel, UIPlace::At({0.5f, 1}, {0, -70}, {900, 80}), "ENJOYING THE RACE?", 52);
    Label("Text", panel, UIPlace::At({0.5f, 1}, {0, -150}, {900, 60}), "Tap a star to rate us", 32,
          engine::TextAnchor::MiddleCenter, Color(0.8f, 0.82f, 0.86f, 1));
    for (int i = 0; i < RateGamePopup::STAR_COUNT; ++i) {
        // Offsets from the panel's middle: i = 0 gives -300, i = 2 gives 0 and i = 4 gives 300.
        // The 2 centres a row of five, so it has to change along with STAR_COUNT.
        const float x = (static_cast<float>(i) - 2) * 150;
        // The button's own plate is fully transparent: it is just the press area, and the two star
        // pictures inside it are what is seen.
        engine::Button* star = UIFactory::NewButton("Star" + std::to_string(i + 1), panel,
                                                    UIPlace::At({0.5f, 0.5f}, {x, 10}, {130, 130}), "", Color(1, 1, 1, 0));
        // Stars count from 1 for SelectStar. The handler captures this copy by value, so each
        // button keeps its own number after the loop has moved on.
        const int index = i + 1;
        star->onClick.Add([self, index] {
            if (RateGamePopup* p = self.get()) p->SelectStar(index);
        });
        for (bool gold : {false, true}) {
            // A transparent holder with the glyph as its child, so switching the holder switches
            // the star. Gray is made first and gold lies over it. Both lists grow in star order,
            // so entry i of either belongs to star i + 1.
            engine::Image* image = UIFactory::NewImage(gold ? "Gold" : "Gray", star->transform(), UIPlace::Fill(), Color(1, 1, 1, 0));
            image->raycastTarget = false;
            Label("Star", image->transform(), UIPlace::Fill(), "\u2605", 118, engine::TextAnchor::MiddleCenter, gold ? kGold : kGray);
            (gold ? popup->imagesStarGold : popup->imagesStarGray).emplace_back(image);
        }
    }
    engine::Button* later = UIFactory::NewButton("LaterButton", panel, UIPlace::At({0.5f, 0}, {-190, 80}, {320, 90}), "LATER", kGray);
    later->onClick.Add([self] {
        if (RateGamePopup* p = self.get()) p->Close();
    });
    engine::Button* submit = UIFactory::NewButton("SubmitButton", panel, UIPlace::At({0.5f, 0}, {190, 80}, {320, 90}), "SUBMIT", kGreen);
    submit->onClick.Add([self] {
        if (RateGamePopup* p = self.get()) p->Submit();
    });
    // Has to come after the loop, when both lists hold all their stars, so the template starts
    // with a consistent look.
    popup->UpdateStars();
    return m.root;
}

engine::GameObject* BuildOfferCashTemplate() {
    Modal m = NewModal("PopupOfferCash", {1000, 520});
    auto* popup = m.root->AddComponent<PopupOfferCash>();
    engine::Ref<PopupOfferCash> self(popup);
    popup->canvasGroup = m.group;
    engine::Transform* panel = m.panel->transform();
    Label("Title", panel, UIPlace::At({0.5f, 1}, {0, -70}, {900, 80}), "NOT ENOUGH CASH", 52, engine::TextAnchor::MiddleCenter, kGold);
    // Sample wording behind the popup's own prefix; the field lets the popup replace it.
    popup->textContent = Label("Content", panel, UIPlace::At({0.5f, 0.5f}, {0, 60}, {900, 70}),
                               std::string(PopupOfferCash::TEXT_PREFIX) + "SHOPPING", 40);
    Label("Offer", panel, UIPlace::At({0.5f, 0.5f}, {0, -20}, {900, 60}), "Watch a video for 1,000 cash", 32,
          engine::TextAnchor::MiddleCenter, Color(0.8f, 0.82f, 0.86f, 1));
    engine::Button* close = UIFactory::NewButton("CloseButton", panel, UIPlace::At({0.5f, 0}, {-190, 80}, {320, 90}), "CLOSE", kGray);
    close->onClick.Add([self] {
        if (PopupOfferCash* p = self.get()) p->Close();
    });
    engine::Button* watch =
        UIFactory::NewButton("WatchAdsButton", panel, UIPlace::At({0.5f, 0}, {190, 80}, {320, 90}), "WATCH AD", kGreen);
    watch->onClick.Add([self] {
        if (PopupOfferCash* p = self.get()) p->OnClickGetCash();
    });
    // The popup gets the whole object rather than the Button, so plate and caption can be switched
    // together.
    popup->buttonWatchAds = watch->gameObject();
    return m.root;
}

}  // namespace

void RegisterTopBarTemplates() {
    // The builder functions are handed over, not finished objects. The three are registered
    // together, which lets BuildTopBar test one path for all of them.
    engine::Resources::RegisterTemplate(PathOf("UI_Top"), BuildTopBarTemplate);
    engine::Resources::RegisterTemplate(PathOf("RateGamePopup"), BuildRatePopupTemplate);
    engine::Resources::RegisterTemplate(PathOf("PopupOfferCash"), BuildOfferCashTemplate);
}

// The bar goes under the lobby's screen; the two popups come from their templates when asked for.
void BuildTopBar(engine::Transform* parent) {
    // Registers on the first call and skips it when the bar's template is already found. With a
    // null parent the templates are still registered, but no bar is shown.
    if (!engine::Resources::LoadTemplate(PathOf("UI_Top"))) RegisterTopBarTemplates();
    if (parent) UI_Top::Show("", nullptr, nullptr, parent, true);
}

}  // namespace content
