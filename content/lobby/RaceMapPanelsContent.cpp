// The lobby's road into a race: the race-mode panel with its tabs, the season panel with its pages
// of season buttons, the season map with its level buttons, and the level-group map.
#include "content/lobby/LobbyPanels.h"
#include "content/ui/Icons.h"
#include "content/ui/UiBits.h"

#include "content/lobby/LevelGroupPanelContent.h"
#include "content/lobby/MapBannerPictures.h"
#include "content/lobby/TournamentPanelsContent.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "lobby/ChapterPanel.h"
#include "lobby/MapButton.h"
#include "lobby/MapButtonV2.h"
#include "lobby/MapPanel.h"
#include "lobby/MapPanelV2.h"
#include "lobby/RacePanel.h"
#include "lobby/ui_lobby_processor.h"

#include <memory>
#include <string>

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::UIFactory;
using engine::UIPlace;
using engine::Vector2;

// Nearly opaque, so a panel's backdrop dims what lies behind it without hiding it completely.
const Color kPanelBack(0.07f, 0.08f, 0.12f, 0.92f);
const Color kCard(0.16f, 0.18f, 0.26f, 1);
const Color kAccent(0.76f, 0.98f, 0.07f, 1);  // #C2FB12, the season names' colour
// The alpha of 0.72 lets the card or arrow under a lock marker still be made out.
const Color kLock(0.05f, 0.05f, 0.07f, 0.72f);
const Color kGold(1, 0.8f, 0.2f, 1);

// Makes an empty holder without a graphic. Switching the holder off takes everything under it off
// the screen at once, which is how the panels swap whole groups of parts.
GameObject* Node(const std::string& name, Transform* parent, const UIPlace& place) {
    return UIFactory::NewNode(name, parent, place)->gameObject();
}

// A marker: a coloured tag with a word on it, hidden until its button shows it.
GameObject* Marker(const std::string& name, Transform* parent, const UIPlace& place, Color color, const std::string& word,
                   float size = 26) {
    // The word is a child of the tag, so the one SetActive(false) hides both, and whoever holds
    // the returned object can show both with one call.
    engine::Image* tag = Picture(name, parent, place, color);
    // An empty word gives a bare coloured shape; the tab border, the stars and the dimming cover
    // of a locked level are made that way.
    if (!word.empty()) Caption("Text", tag->transform(), UIPlace::Fill(), word, size);
    tag->gameObject()->SetActive(false);
    return tag->gameObject();
}

// A button whose label is given (or none), its image as the pressed graphic.
engine::Button* PlainButton(const std::string& name, Transform* parent, const UIPlace& place, Color color,
                            const std::string& label = "", float size = 30) {
    // The image sits on the same object as the button, so a caller can parent further parts to the
    // button's transform and have them drawn on its face. An empty label adds no text child, which
    // leaves the face free for a card's own layout.
    engine::Image* image = UIFactory::NewImage(name, parent, place, color);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    if (!label.empty()) Caption("Label", image->transform(), UIPlace::Fill(), label, size);
    return button;
}

// The panels' open animation: their content grows from 92 % to full size in a quarter second.
void AddOpenAnimator(GameObject* panel, engine::Ref<engine::Animator>& field) {
    // Built on the first call and shared by every panel animated here; each panel gets an Animator
    // of its own, so they play independently. A change to the clip or its states therefore reaches
    // the season panel and the season map alike.
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Panel Open";
        // The track finds its target by name, so an animated panel needs a child called "Content".
        // Both builders that call this make one; renaming it there would leave the clip with
        // nothing to scale. The two keys, at 0 and 0.25 seconds, hold the scales 0.92 and 1.
        clip->AddTrack("Content", engine::ClipProperty::LocalScale, {0, 0.25f},
                       {engine::Vector4(0.92f, 0.92f, 1, 0), engine::Vector4(1, 1, 1, 0)});
        auto c = std::make_shared<engine::AnimatorController>();
        // The state takes its speed from this parameter, which starts at 1, so the playing rate
        // can be changed through the animator without a second clip.
        c->AddParameter("Speed", 1);
        c->AddState(PanelOpenAnimation::DEFAULT_ANIMATION, clip).speedParameter = "Speed";
        return c;
    }();
    auto* animator = panel->AddComponent<engine::Animator>();
    animator->SetController(controller);
    // Stored in the panel's own field, because the panel plays the animation by state name and
    // needs the animator to do so.
    field = animator;
}

// The page arrows of both season panels: `prev` and `next` hold their buttons, `next` a lock too.
struct PageArrows {
    // Plain pointers into the hierarchy that was just built. The struct is a short-lived carrier:
    // both callers copy its members into their panel's fields straight away and then let it go.
    engine::Button* prevButton = nullptr;
    engine::Button* nextButton = nullptr;
    GameObject* prev = nullptr;
    GameObject* next = nullptr;
    GameObject* nextLock = nullptr;
};

// Builds both arrows as a holder with a button filling it. The holder is what a panel hides when
// there is no page on that side, while the button inside is what it listens to. They are anchored
// to the left and right edges of the parent, 90 units in, so they keep to the edges at any width.
PageArrows BuildPageArrows(Transform* parent) {
    PageArrows a;
    a.prev = Node("Prev", parent, UIPlace::At({0, 0.5f}, {90, 0}, {140, 220}));
    a.prevButton = PlainButton("PrevButton", a.prev->transform(), UIPlace::Fill(), kCard, "<", 80);
    a.next = Node("Next", parent, UIPlace::At({1, 0.5f}, {-90, 0}, {140, 220}));
    a.nextButton = PlainButton("NextButton", a.next->transform(), UIPlace::Fill(), kCard, ">", 80);
    // The lock is a child of the "Next" holder, so hiding the arrow hides its lock too. It is
    // added after the button and so is drawn over it.
    a.nextLock = Marker("NextLock", a.next->transform(), UIPlace::At({0.5f, 0}, {0, 40}, {70, 70}), kLock, "LOCK", 18);
    return a;
}

// ---- race-mode panel --------------------------------------------------------------------------------

std::shared_ptr<RacePanel::ModeHolder> BuildModeTab(const std::string& name, const std::string& title, int index,
                                                    Transform* tabs, Transform* contents) {
    // Makes one tab and the content area it opens, tied together in a holder that RacePanel keeps.
    // The index sets the tab's place: 0 gives x = -230 and 1 gives x = 230, so two tabs stand
    // evenly about the middle with 40 units between their 420-wide faces. A third tab would need a
    // new starting offset to stay centred.
    auto holder = std::make_shared<RacePanel::ModeHolder>();
    // The lower-case name identifies the mode in the holder; the title is what the player reads
    // and what the objects are named after.
    holder->modeName = name;
    engine::Button* tab = PlainButton(title + "Tab", tabs, UIPlace::At({0.5f, 0.5f}, {-230.0f + 460.0f * index, 0}, {420, 110}),
                                      kCard, title, 40);
    holder->button = tab;
    holder->borderGO = Marker("Border", tab->transform(), UIPlace::At({0.5f, 0}, {0, 6}, {420, 12}), kAccent, "");
    GameObject* content = Node(title + "Mode", contents, UIPlace::Fill());
    // The content areas of the tabs fill the same space, so they all start hidden; two shown
    // together would lie on top of each other.
    content->SetActive(false);
    holder->modePanelGO = content;
    return holder;
}

// ---- season panel ------------------------------------------------------------------------------------

void BuildChapterButton(ChapterPanel& panel, int index, Transform* parent) {
    // The index picks the column: 0, 1 and 2 give x = -540, 0 and 540. With cards 480 wide that
    // leaves a gap of 60 units.
    engine::Button* button =
        PlainButton("Chapter" + std::to_string(index), parent, UIPlace::At({0.5f, 0.5f}, {-540.0f + 540.0f * index, -20}, {480, 640}), kCard);
    GameObject* go = button->gameObject();
    // Switched off before the component is added and on again once its fields are set, so the card
    // is not brought to life half built. New parts and fields belong between the two SetActive
    // calls.
    go->SetActive(false);
    auto* chapter = go->AddComponent<ChapterButton>();
    chapter->button = button;
    Transform* card = button->transform();

    // A card has two faces that fill the same space: this one for a season that can be shown, and
    // "ComingSoon" further down. Everything about the season hangs under "Main", so one switch
    // swaps the faces.
    GameObject* main = Node("Main", card, UIPlace::Fill());
    chapter->mainGO = main;
    // No sprite yet, just the frame for it. White leaves a sprite's colours unchanged, and 440 by
    // 220 has the same 2:1 shape as the 256 by 128 banners, so one fills the frame without
    // borders.
    engine::Image* banner = Picture("Banner", main->transform(), UIPlace::At({0.5f, 1}, {0, -150}, {440, 220}), Color::white());
    banner->preserveAspect = true;
    chapter->chapterBanner = banner;
    RectTransform* title = UIFactory::NewNode("TitleFrame", main->transform(), UIPlace::At({0.5f, 0.5f}, {0, -20}, {420, 64}));
    Picture("Back", title->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.45f));
    chapter->titleRT = title;
    // The two places the title can take. The unlocked one repeats the position the frame is built
    // with above, and the locked one is 50 units higher; if the frame is moved, both need moving
    // with it.
    chapter->unlockTitleAnchoredPosition = Vector2(0, -20);
    chapter->lockTitleAnchoredPosition = Vector2(0, 30);
    chapter->titleText = Caption("Title", title->transform(), UIPlace::Fill(), "", 36, kAccent);
    chapter->progressText = Caption("Progress", main->transform(), UIPlace::At({0.5f, 0.5f}, {0, -90}, {300, 50}), "0%", 34);
    // Same anchor, offset and size as the banner, so the lock covers the picture exactly and
    // leaves the title and progress readable.
    chapter->lockGO = Marker("Lock", main->transform(), UIPlace::At({0.5f, 1}, {0, -150}, {440, 220}), kLock, "LOCKED", 44);
    // "Complete" and "Current" share one place on the card, so showing both would lay one tag over
    // the other.
    chapter->completeGO = Marker("Complete", main->transform(), UIPlace::At({0.5f, 0.5f}, {0, -140}, {300, 46}), Color(0.1f, 0.55f, 0.2f, 1), "COMPLETED");
    chapter->currentChapterGO = Marker("Current", main->transform(), UIPlace::At({0.5f, 0.5f}, {0, -140}, {300, 46}), Color(0.9f, 0.45f, 0.1f, 1), "CURRENT");
    chapter->tickGO = Marker("Tick", main->transform(), UIPlace::At({1, 1}, {-40, -40}, {56, 56}), Color(0.1f, 0.75f, 0.25f, 1), "OK", 24);

    // The open reward and the claimed message below occupy the same strip at the card's foot. The
    // open one starts shown and the claimed one hidden, so a new card is in a consistent state
    // before any progress is applied.
    GameObject* notComplete = Node("RewardOpen", main->transform(), UIPlace::At({0.5f, 0}, {0, 70}, {440, 70}));
    chapter->notCompleteRewardContent = notComplete;
    Caption("Win", notComplete->transform(), UIPlace::At({0, 0.5f}, {90, 0}, {170, 60}), "WIN", 32);
    RectTransform* rewardFrame = UIFactory::NewNode("RewardFrame", notComplete->transform(), UIPlace::At({0.5f, 0.5f}, {60, 0}, {160, 60}));
    Picture("Back", rewardFrame->transform(), UIPlace::Fill(), kGold);
    chapter->rewardFrame = rewardFrame;
    chapter->rewardText = Caption("RewardText", rewardFrame->transform(), UIPlace::Fill(), "CASH", 32, Color(0.1f, 0.1f, 0.1f, 1));
    GameObject* complete = Node("RewardDone", main->transform(), UIPlace::At({0.5f, 0}, {0, 70}, {440, 70}));
    chapter->completeRewardContent = complete;
    Caption("Done", complete->transform(), UIPlace::Fill(), "REWARD CLAIMED", 30);
    complete->SetActive(false);

    GameObject* soon = Node("ComingSoon", card, UIPlace::Fill());
    Caption("Text", soon->transform(), UIPlace::Fill(), "COMING SOON", 48);
    soon->SetActive(false);
    chapter->comingSoonGO = soon;

    go->SetActive(true);
    // Cards are added in index order, so a position in this list is also the column on the page,
    // counted from the left.
    panel.chapters.push_back(chapter);
}

// ---- season map ---------------------------------------------------------------------------------------

// The common parts of a level button on a card of the map.
void FillLevelButton(MapButtonV2& level, engine::Button* button) {
    // Top to bottom: the PLAY or LOCKED badge, the track's banner, (the finale's reward), the level
    // and its cash; no mark lies over what it names.
    Transform* card = button->transform();
    // Takes the base type, so the ordinary buttons and the finale share one layout;
    // SpecialMapButton is a MapButtonV2 and adds its reward parts afterwards.
    level.button = button;
    engine::Image* banner = Picture("Banner", card, UIPlace::At({0.5f, 1}, {0, -110}, {300, 120}), Color::white());
    banner->preserveAspect = true;
    level.mapBanner = banner;
    level.levelText = Caption("Level", card, UIPlace::At({0.5f, 0}, {0, 100}, {320, 50}), "LEVEL", 36);
    GameObject* cash = Node("Cash", card, UIPlace::At({0.5f, 0}, {0, 45}, {320, 44}));
    // Drawn in white so that the coin keeps the colours of its sprite.
    Picture("Coin", cash->transform(), UIPlace::At({0, 0.5f}, {70, 0}, {36, 36}), Color::white())->sprite = CoinIcon();
    level.cashText = Caption("Amount", cash->transform(), UIPlace::At({0.5f, 0.5f}, {20, 0}, {220, 44}), "0", 32, kGold);
    const UIPlace badge = UIPlace::At({0.5f, 1}, {0, -26}, {200, 40});
    level.currentLevelGO = Marker("Current", card, badge, Color(0.9f, 0.45f, 0.1f, 1), "PLAY", 26);
    level.completeGO = Marker("Complete", card, UIPlace::At({1, 1}, {-36, -26}, {52, 40}), Color(0.1f, 0.75f, 0.25f, 1), "OK", 22);
    // A locked level is dimmed, its badge where PLAY would be.
    GameObject* lock = Marker("Lock", card, UIPlace::Fill(), Color(0.02f, 0.03f, 0.05f, 0.55f), "");
    // The badge is a child of the dimming cover. That cover fills the card, so the same anchor and
    // offset land on the same spot as the PLAY tag, and hiding the cover removes the badge with
    // it.
    engine::Image* lockBadge = Picture("Badge", lock->transform(), badge, kLock);
    Caption("Text", lockBadge->transform(), UIPlace::Fill(), "LOCKED", 26);
    level.lockGO = lock;
}

void BuildLevelButton(MapPanelV2& panel, int slot, Transform* parent) {
    // Slots run left to right, then down, four to a row. Slot 5 is column 1, row 1, which gives x
    // = -570 + 380 = -190 and y = 190 - 400 = -210. Both steps are 20 units larger than the 360 by
    // 380 card, which is the gap between cards.
    const int column = slot % 4, row = slot / 4;
    const UIPlace place = UIPlace::At({0.5f, 0.5f}, {-570.0f + 380.0f * column, 190.0f - 400.0f * row}, {360, 380});
    engine::Button* button = PlainButton("Level" + std::to_string(slot + 1), parent, place, kCard);
    GameObject* go = button->gameObject();
    go->SetActive(false);
    MapButtonV2* level = nullptr;
    // Slots count from 0, so 6 is the seventh level.
    if (slot == 6) {
        // The season finale advertises its reward.
        auto* finale = go->AddComponent<SpecialMapButton>();
        FillLevelButton(*finale, button);
        // Between the banner and the level; locked or not, since the lock badge sits at the top.
        RectTransform* frame = UIFactory::NewNode("TextFrame", button->transform(), UIPlace::At({0.5f, 0.5f}, {0, -22}, {340, 76}));
        finale->textFrameRT = frame;
        // Both positions equal the place the frame is built at, so the frame stays put whatever
        // the lock state. A new place for it has to be written in all three spots.
        finale->unlockPosition = Vector2(0, -22);
        finale->lockPosition = Vector2(0, -22);
        // The advertising text takes the top of the frame and the reward its foot; their heights
        // of 32 and 34 fit within the frame's 76 without touching.
        RectTransform* contentFrame = UIFactory::NewNode("ContentFrame", frame->transform(), UIPlace::At({0.5f, 1}, {0, -16}, {330, 32}));
        finale->contentFrame = contentFrame;
        finale->contentText = Caption("ContentText", contentFrame->transform(), UIPlace::Fill(), "", 22);
        RectTransform* rewardFrame = UIFactory::NewNode("RewardFrame", frame->transform(), UIPlace::At({0.5f, 0}, {0, 18}, {160, 34}));
        Picture("Back", rewardFrame->transform(), UIPlace::Fill(), kGold);
        finale->rewardFrame = rewardFrame;
        finale->rewardText = Caption("RewardText", rewardFrame->transform(), UIPlace::Fill(), "", 26, Color(0.1f, 0.1f, 0.1f, 1));
        // Sits in the top left corner, opposite the "Complete" tag in the top right, so the two
        // can show together without overlapping.
        finale->tickGO = Marker("Tick", button->transform(), UIPlace::At({0, 1}, {36, -26}, {52, 40}), kAccent, "OK", 22);
        level = finale;
    } else {
        level = go->AddComponent<MapButtonV2>();
        FillLevelButton(*level, button);
    }
    go->SetActive(true);
    // Added in slot order, which keeps the finale at index 6 of the panel's list.
    panel.mapBtns.push_back(level);
}

}  // namespace

// Builds the panel switched off and returns it that way; opening it is up to the lobby. The tabs
// and their contents go into two separate holders, so the area below the tabs can change while the
// tab row stays.
engine::GameObject* BuildModePanel(engine::Transform* parent) {
    GameObject* root = UIFactory::NewNode("ModePanel", parent, UIPlace::Fill())->gameObject();
    root->SetActive(false);
    Picture("Back", root->transform(), UIPlace::Fill(), kPanelBack);
    auto* panel = root->AddComponent<RacePanel>();
    Caption("Title", root->transform(), UIPlace::At({0.5f, 1}, {0, -80}, {900, 90}), "SELECT MODE", 60);
    Transform* tabs = Node("Tabs", root->transform(), UIPlace::At({0.5f, 1}, {0, -200}, {1000, 120}))->transform();
    Transform* contents = Node("Modes", root->transform(), UIPlace::At({0.5f, 0.5f}, {0, -90}, {1600, 640}))->transform();

    auto campaign = BuildModeTab("campaign", "Campaign", 0, tabs, contents);
    auto knockout = BuildModeTab("knockout", "Knockout", 1, tabs, contents);
    Transform* campaignContent = campaign->modePanelGO->transform();
    panel->campaignBtn = PlainButton("CampaignBtn", campaignContent, UIPlace::At({0.5f, 0.5f}, {-420, 0}, {700, 460}), kCard, "CAMPAIGN", 64);
    // The campaign goes on to the seasons through the lobby that holds the panel.
    panel->campaignBtn->onClick += [button = engine::Ref<engine::Button>(panel->campaignBtn.get())] {
        if (!button) return;
        if (ui_lobby_processor* lobby = button->GetComponentInParent<ui_lobby_processor>())
            lobby->OpenChapter();
        else
            engine::Debug::LogWarning("[ModePanel] the campaign button is in no lobby; nothing opens.");
    };
    panel->timeAttackBtn = PlainButton("TimeAttackBtn", campaignContent, UIPlace::At({0.5f, 0.5f}, {400, 120}, {600, 200}), kCard, "TIME ATTACK", 44);
    panel->commingSoonBtn = PlainButton("ComingSoonBtn", campaignContent, UIPlace::At({0.5f, 0.5f}, {400, -130}, {600, 200}), kCard, "COMING SOON", 44);
    // A press switches these two off for good; they look the same afterwards, as before it.
    for (engine::Button* teaser : {panel->timeAttackBtn.get(), panel->commingSoonBtn.get()})
        teaser->colors.disabledColor = teaser->colors.normalColor;
    // The knockout tab is filled by the tournament code, which receives the tab's content area and
    // also the root of this panel.
    BuildTournamentEntry(knockout->modePanelGO->transform(), root->transform());
    // Listed in the order the tabs stand on screen, campaign first.
    panel->modePlays = {campaign, knockout};
    return root;
}

engine::GameObject* BuildChapterPanel(engine::Transform* parent) {
    // The three map panels each start with this call, so whichever is built first gets the banners
    // drawn and the later calls find them registered.
    RegisterMapBanners();
    GameObject* root = UIFactory::NewNode("ChapterPanel", parent, UIPlace::Fill())->gameObject();
    root->SetActive(false);
    Picture("Back", root->transform(), UIPlace::Fill(), kPanelBack);
    auto* panel = root->AddComponent<ChapterPanel>();
    // The name matters: the open animation looks up its target as "Content". What is meant to grow
    // with the panel goes under this node.
    Transform* content = Node("Content", root->transform(), UIPlace::Fill())->transform();
    Caption("Title", content, UIPlace::At({0.5f, 1}, {0, -80}, {900, 90}), "SEASONS", 60);
    for (int i = 0; i < ChapterPanel::CHAPTERS_PER_PANEL; ++i) BuildChapterButton(*panel, i, content);
    // Parented to the root, not to the content, so the arrows and the backdrop stay still while
    // the content grows during the open animation.
    PageArrows arrows = BuildPageArrows(root->transform());
    panel->prevSegment = arrows.prevButton;
    panel->nextSegment = arrows.nextButton;
    panel->prevGO = arrows.prev;
    panel->nextGO = arrows.next;
    panel->nextLockGO = arrows.nextLock;
    AddOpenAnimator(root, panel->animator);
    return root;
}

engine::GameObject* BuildMapPanel(engine::Transform* parent) {
    RegisterMapBanners();
    GameObject* root = UIFactory::NewNode("MapPanel", parent, UIPlace::Fill())->gameObject();
    root->SetActive(false);
    Picture("Back", root->transform(), UIPlace::Fill(), kPanelBack);
    auto* panel = root->AddComponent<MapPanelV2>();
    Transform* content = Node("Content", root->transform(), UIPlace::Fill())->transform();
    panel->chapterName = Caption("ChapterName", content, UIPlace::At({0.5f, 1}, {0, -80}, {1000, 90}), "", 60, kAccent);
    // Room for the full grid: four columns take 3 * 380 + 360 = 1500 units and two rows 400 + 380
    // = 780, inside 1560 by 800.
    Transform* levels = Node("Levels", content, UIPlace::At({0.5f, 0.5f}, {0, -60}, {1560, 800}))->transform();
    // Seven levels to a season, the seventh its finale; the last season's map also holds level 50.
    for (int slot = 0; slot < 8; ++slot) BuildLevelButton(*panel, slot, levels);
    PageArrows arrows = BuildPageArrows(root->transform());
    panel->prevChapter = arrows.prevButton;
    panel->nextChapter = arrows.nextButton;
    panel->prevGO = arrows.prev;
    panel->nextGO = arrows.next;
    panel->nextLockGO = arrows.nextLock;
    AddOpenAnimator(root, panel->animator);
    return root;
}

// ---- level-group map ------------------------------------------------------------------------------------

namespace {

// Builds the pattern for a row of the level list. Unlike the other cards here it is left switched
// off at the end, since it serves as a template and is not a row itself.
MapButton* BuildGroupLevelTemplate(Transform* parent) {
    engine::Button* button = PlainButton("MapButton", parent, UIPlace::At({0.5f, 1}, {0, -110}, {1100, 200}), kCard);
    GameObject* go = button->gameObject();
    go->SetActive(false);
    auto* level = go->AddComponent<MapButton>();
    level->button = button;
    Transform* card = button->transform();
    engine::Image* banner = Picture("Banner", card, UIPlace::At({0, 0.5f}, {180, 0}, {320, 160}), Color::white());
    banner->preserveAspect = true;
    level->mapBanner = banner;
    level->mapName = Caption("MapName", card, UIPlace::At({0.5f, 0.5f}, {60, 40}, {560, 60}), "", 38, Color::white(),
                           engine::TextAnchor::MiddleLeft);
    level->mapLevel = Caption("MapLevel", card, UIPlace::At({0.5f, 0.5f}, {60, -30}, {560, 50}), "", 32, kAccent,
                            engine::TextAnchor::MiddleLeft);
    // The stars hang under this node, so a locked level loses all three by hiding one object.
    GameObject* unlocked = Node("Unlocked", card, UIPlace::Fill());
    level->unlockedGO = unlocked;
    for (int i = 0; i < 3; ++i)
        level->stars.push_back(Marker("Star" + std::to_string(i + 1), unlocked->transform(),
                                      UIPlace::At({1, 0.5f}, {-250.0f + 70.0f * i, 0}, {56, 56}), kGold, ""));
    // Marker gives a plain gold square; the sprite turns it into a star that keeps the gold as its
    // tint. The stars remain hidden until they are awarded.
    for (auto& star : level->stars) star->GetComponent<engine::Image>()->sprite = StarIcon();
    level->lastMapGO = Marker("Latest", card, UIPlace::At({1, 1}, {-90, -30}, {150, 40}), Color(0.9f, 0.45f, 0.1f, 1), "PLAY", 24);
    // Added last and as large as the card, so it covers the name, banner and stars.
    level->lockedGO = Marker("Locked", card, UIPlace::Fill(), kLock, "LOCKED", 40);
    return level;
}

}  // namespace

// The flag adds three input fields for racers, AI level and laps above the list. Without it the
// panel's three field references are left untouched, so code that reads them has to allow for
// their absence.
engine::GameObject* BuildLevelGroupPanel(engine::Transform* parent, bool creativeFields) {
    RegisterMapBanners();
    GameObject* root = UIFactory::NewNode("LevelGroupPanel", parent, UIPlace::Fill())->gameObject();
    root->SetActive(false);
    Picture("Back", root->transform(), UIPlace::Fill(), kPanelBack);
    auto* panel = root->AddComponent<MapPanel>();
    // The content height is the number of tabs times their step, 7 * 120 = 840. The loop below
    // uses the same two numbers, so they change together.
    engine::ScrollRect* tabs = UIFactory::NewScrollView("Groups", root->transform(), UIPlace::At({0, 0.5f}, {200, 0}, {340, 900}), 7 * 120);
    panel->mapGroupSelectorView = tabs;
    for (int i = 0; i < 7; ++i) {
        engine::Button* button = PlainButton("Group" + std::to_string(i + 1), tabs->content->transform(),
                                             UIPlace::At({0.5f, 1}, {0, -60.0f - 120.0f * i}, {300, 100}), kCard);
        GameObject* go = button->gameObject();
        go->SetActive(false);
        auto* tab = go->AddComponent<MapGroupButton>();
        tab->button = button;
        // Two looks for one tab: a plain caption, and an accent plate that carries a dark caption
        // of its own because it covers the first. The tab starts unselected.
        tab->nonSelectGO = Caption("Name", button->transform(), UIPlace::Fill(), "GROUP " + std::to_string(i + 1), 32)->gameObject();
        engine::Image* selected = Picture("Selected", button->transform(), UIPlace::Fill(), kAccent);
        Caption("Name", selected->transform(), UIPlace::Fill(), "GROUP " + std::to_string(i + 1), 32, Color(0.1f, 0.1f, 0.1f, 1));
        selected->gameObject()->SetActive(false);
        tab->selectGO = selected->gameObject();
        go->SetActive(true);
        panel->mapGroupButtons.push_back(tab);
    }
    // Height for fifty rows: each takes 220 units, the template's 200 plus the layout's spacing of
    // 20. A change to either of those has to be carried over here.
    engine::ScrollRect* view = UIFactory::NewScrollView("Levels", root->transform(), UIPlace::At({0.5f, 0.5f}, {180, -40}, {1200, 900}), 50 * 220);
    panel->mapView = view;
    // Parented to the root, not to the list's content, so the layout group does not reserve a row
    // for it.
    panel->mapButtonTemplate = BuildGroupLevelTemplate(root->transform());
    // Levels stack down the list in creation order.
    auto* layout = view->content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 20;
    if (creativeFields) {
        Transform* fields = Node("CreativeFields", root->transform(), UIPlace::At({0.5f, 1}, {180, -40}, {1200, 70}))->transform();
        panel->inputNumRiders = UIFactory::NewInputField("Riders", fields, UIPlace::At({0, 0.5f}, {200, 0}, {360, 64}), "RACERS");
        panel->inputLevelAI = UIFactory::NewInputField("LevelAI", fields, UIPlace::At({0.5f, 0.5f}, {0, 0}, {360, 64}), "AI LEVEL");
        panel->inputLapCount = UIFactory::NewInputField("Laps", fields, UIPlace::At({1, 0.5f}, {-200, 0}, {360, 64}), "LAPS");
    }
    return root;
}

}  // namespace content
