/*
 * Builds the widget trees of the two result panels in code: the reward panel, with its breakdown,
 * multiplier bar and season-complete overlay, and the standings panel with its row. Each builder
 * creates nodes through UIFactory and stores them in the fields of a RewardPanel or
 * LeaderboardPanel component, which has to find them when it wakes, so the root stays inactive
 * until the last link is set. Frames, ribbons, pennants and sponsor logos are painted pixel by
 * pixel from small functions. The bar's zones and curve come from two functions of their own, so
 * layout and movement share one source. Buttons are only handed over as links; no click handler is
 * attached here.
 */
#include "content/screens/ResultPanelTemplates.h"
#include "content/ui/Icons.h"
#include "content/ui/UiBits.h"

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "lobby/BarOfFortune.h"
#include "lobby/ChapterCompletePanel.h"
#include "lobby/LeaderboardPanel.h"
#include "lobby/RewardPanel.h"
#include "lobby/UIAnimationAnchoredPos.h"
#include "lobby/UIAnimationCanvasGroup.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace content {

namespace {

const Color kPlate(0.07f, 0.08f, 0.11f, 0.94f);
const Color kGold(1.0f, 0.8f, 0.2f, 1);
// The win and lose colours tint texts, ribbons and pennants on both panels, so a change here
// recolours them all together.
const Color kWin(1.0f, 0.78f, 0.15f, 1);
const Color kLose(0.85f, 0.25f, 0.2f, 1);

// The panels' labels: one line each, for show only.
engine::Text* OneLine(const std::string& name, engine::Transform* parent, const UIPlace& place, const std::string& text,
                      float size, Color color = Color::white(), engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    engine::Text* label = Caption(name, parent, place, text, size, color, align);
    // Without wrapping, a long text stays on its line instead of breaking into a second one that
    // the fixed-height places have no room for.
    label->wrap = false;
    return label;
}

// A row frame: a flat plate with a lighter band along its top edge.
std::shared_ptr<engine::Sprite> RowFrame(const char* name, Color body) {
    // Rows count from the bottom, so with a height of 16 the band is rows 14 and 15. The band is
    // opaque whatever the body's alpha. Adding 0.15 is not clamped: the brightest body used here
    // has red 0.85, which comes to 1.0.
    return Painted(name, 64, 16, [body](int, int y, int, int h) {
        return y >= h - 2 ? Color(body.r + 0.15f, body.g + 0.15f, body.b + 0.15f, 1) : body;
    });
}

// A pennant, a triangle pointing right.
std::shared_ptr<engine::Sprite> Pennant(const char* name, Color color) {
    // The half-height shrinks in a straight line from left to right. On the 32 by 32 picture it is
    // 16 at x 0, so the whole column is filled, 8 at x 16, which fills rows 8 to 24, and 0.5 at x
    // 31, which leaves row 16 alone as the tip.
    return Painted(name, 32, 32, [color](int x, int y, int w, int h) {
        const float half = 0.5f * static_cast<float>(h) * (1.0f - static_cast<float>(x) / static_cast<float>(w));
        return std::fabs(static_cast<float>(y) - 0.5f * static_cast<float>(h)) <= half ? color : Color(0, 0, 0, 0);
    });
}

// A ribbon: a plate with a swallowtail notch cut into its right end.
std::shared_ptr<engine::Sprite> Ribbon(const char* name, Color color) {
    // The notch is deepest at mid-height. For a height of 32, rows 0 and 31 give 0 and lose just
    // the last column, while rows 15 and 16 give 8 and turn clear from x 55 on. The + 1 makes the
    // cut symmetric about the line between the two middle rows.
    return Painted(name, 64, 32, [color](int x, int y, int w, int h) {
        const int notch = (h / 2 - std::abs(2 * y - h + 1) / 2) / 2;
        return x >= w - 1 - notch ? Color(0, 0, 0, 0) : color;
    });
}

// A slide of a node from `offset` away to its laid-out place.
UIAnimationAnchoredPos* SlideIn(engine::GameObject* go, Vector2 offset, float duration, float delay = 0) {
    // The node must already have a RectTransform, since the slide moves that one; nodes made by
    // UIFactory do. The offset is relative to the laid-out place: {0, 260} begins above it and
    // {-1600, 0} begins to its left.
    auto* slide = go->AddComponent<UIAnimationAnchoredPos>();
    slide->rectTransform = go->GetComponent<engine::RectTransform>();
    slide->offset = offset;
    slide->duration = duration;
    slide->delay = delay;
    return slide;
}

// FNV-1a over the bytes of the name, wrapping at 32 bits. Unlike std::hash, its result is fixed by
// the algorithm, so a name gives the same value on every platform and run. Reading the bytes as
// unsigned char keeps non-ASCII characters from being sign-extended before the xor.
std::uint32_t NameHash(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Gives the panels' buttons one common label size. A button in which no text is found is returned
// as it is.
engine::Button* Button(const char* name, engine::Transform* parent, UIPlace place, const char* label, Color color) {
    engine::Button* button = UIFactory::NewButton(name, parent, place, label, color);
    if (auto* text = button->GetComponentInChildren<engine::Text>(true)) text->fontSize = 34;
    return button;
}

// ---- the reward panel -----------------------------------------------------------------------------

void BuildBar(RewardPanel* panel, engine::Transform* parent) {
    // The bar is laid out in its own units (0..180 along it) and drawn three times larger.
    engine::RectTransform* barRect = UIFactory::NewNode("BarOfFortune", parent, UIPlace::At({0.5f, 0.5f}, {0, -125}, {180, 22}));
    // The scale also applies to everything inside: the 180 by 22 bar covers 540 by 66 units of the
    // frame, and the factor labels of size 12 look like size 36. The bar's own offset of -125 is
    // in the frame's units and is not scaled.
    barRect->transform()->SetLocalScale({3, 3, 1});
    auto* bar = barRect->gameObject()->AddComponent<BarOfFortune>();
    bar->fortunes = RewardBarZones();
    bar->curve = RewardBarCurve();
    bar->speed = REWARD_BAR_SPEED;
    // The pointer's range has to match the node's width and the end of the last zone, all 180, or
    // the pointer would not line up with the zone drawn beneath it.
    bar->minX = 0;
    bar->maxX = 180;
    const Color zoneColors[] = {Color(0.3f, 0.6f, 1, 1), Color(0.3f, 0.85f, 0.4f, 1), Color(1, 0.55f, 0.15f, 1)};
    float from = 0;
    // A zone stores only its end (x) and its factor (y); its start is the end of the one before,
    // carried in `from`. The zones must therefore be listed in ascending order. The second zone
    // runs from 36 to 72, so its plate is centred at 54 and is 35.4 wide, the missing 0.6 leaving
    // a thin gap to its neighbours.
    for (std::size_t i = 0; i < bar->fortunes.size(); ++i) {
        const Vector2 zone = bar->fortunes[i];
        const float width = zone.x - from;
        // The colour follows the factor and not the position: x2 gives tier 0 (blue), x3 tier 1
        // (green), and x5 or more tier 2 (orange).
        const int tier = zone.y >= 5 ? 2 : zone.y >= 3 ? 1 : 0;
        engine::Image* plate = UIFactory::NewImage(("Zone" + std::to_string(i)).c_str(), barRect->transform(),
                                                   {{0, 0}, {0, 1}, {from + 0.5f * width, 0}, {width - 0.6f, 0}, {0.5f, 0.5f}},
                                                   zoneColors[tier]);
        plate->raycastTarget = false;
        // The cast drops any fraction, so a factor of 2.5 would be labelled x2.
        OneLine("Factor", plate->transform(), UIPlace::Fill(), "x" + std::to_string(static_cast<int>(zone.y)), 12);
        engine::Image* gray = UIFactory::NewImage("Gray", plate->transform(), UIPlace::Fill(), kDimBackdrop);
        gray->raycastTarget = false;
        // One dimming cover per zone, added in zone order, so grays[i] belongs to fortunes[i].
        bar->grays.emplace_back(Hidden(gray->gameObject()));
        from = zone.x;
    }
    // Anchored to the bar's left end, so its horizontal position is directly a place along the 0
    // to 180 range.
    engine::Image* pointer = UIFactory::NewImage("Pointer", barRect->transform(), UIPlace::At({0, 0.5f}, {0, 4}, {3, 34}), kGold);
    pointer->raycastTarget = false;
    bar->pointer = pointer->rectTransform();
    panel->barOfFortune = bar;
}

void BuildChapterComplete(RewardPanel* panel, engine::Transform* parent) {
    engine::Image* plate = UIFactory::NewImage("ChapterCompletePanel", parent, UIPlace::Fill(), Color(0, 0, 0, 0.85f));
    engine::GameObject* go = plate->gameObject();
    // This overlay is not activated again here: when BuildRewardPanel switches its root on, the
    // overlay stays off through its own flag until something shows it.
    go->SetActive(false);
    auto* chapter = go->AddComponent<ChapterCompletePanel>();
    chapter->mainGroup = go->AddComponent<engine::CanvasGroup>();
    OneLine("Title", plate->transform(), UIPlace::At({0.5f, 1}, {0, -160}, {1200, 120}), "SEASON COMPLETE", 86, kGold);
    engine::RectTransform* holder = UIFactory::NewNode("RewardHolder", plate->transform(), UIPlace::At({0.5f, 0.5f}, {0, 20}, {700, 380}));
    chapter->rewardHolder = holder;
    // The cash and decal cards both fill the same holder, so they would cover each other if shown
    // together. Both start hidden.
    engine::Image* cash = UIFactory::NewImage("CashReward", holder->transform(), UIPlace::Fill(), Color(0.12f, 0.14f, 0.2f, 1));
    OneLine("Caption", cash->transform(), UIPlace::At({0.5f, 1}, {0, -60}, {600, 60}), "SEASON CASH", 40);
    chapter->cashText = OneLine("CashText", cash->transform(), UIPlace::At({0.5f, 0.5f}, {0, -30}, {600, 120}), "0", 96, kGold);
    chapter->cashRewardGO = Hidden(cash->gameObject());
    engine::Image* decal = UIFactory::NewImage("DecalReward", holder->transform(), UIPlace::Fill(), Color(0.12f, 0.14f, 0.2f, 1));
    OneLine("Caption", decal->transform(), UIPlace::At({0.5f, 1}, {0, -60}, {600, 60}), "NEW DECAL", 40);
    chapter->decalImg = UIFactory::NewImage("DecalImage", decal->transform(), UIPlace::At({0.5f, 0.5f}, {0, -30}, {520, 220}));
    chapter->decalRewardGO = Hidden(decal->gameObject());
    chapter->toNewSeasonBtn =
        Button("ToNewSeason", plate->transform(), UIPlace::At({0.5f, 0}, {0, 150}, {480, 110}), "NEXT SEASON", kGoButton);
    panel->chapterCompletePanel = chapter;
}

}  // namespace

// Each entry is {end along the bar, multiplier}. The ends must rise and finish at the bar's width
// of 180. The list is a function-local static, so the returned reference stays valid for the whole
// run.
const std::vector<engine::Vector2>& RewardBarZones() {
    static const std::vector<engine::Vector2> zones{{36, 2}, {72, 3}, {108, 5}, {144, 3}, {180, 2}};
    return zones;
}

engine::AnimationCurve RewardBarCurve() {
    // Eased at both ends, so the pointer lingers on the x2 zones and races over the x5 one.
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Ping-pong wrapping lets the time grow without limit: past 1 the curve is read backwards, so
    // 1.25 gives the same value as 0.75, and the movement turns round at each end without a jump.
    curve.preWrapMode = engine::AnimationCurve::Wrap::PingPong;
    curve.postWrapMode = engine::AnimationCurve::Wrap::PingPong;
    return curve;
}

// The picture depends on the name alone. The in-race standings receive this same function as their
// logo source, so a sponsor has the same shield there and on the result panel.
std::shared_ptr<engine::Sprite> SponsorLogo(const std::string& name) {
    // A shield in the sponsor's two colours, split by a diagonal band.
    const std::uint32_t h = NameHash(name);
    // Turns the three low bytes into red, green and blue and ignores the top byte. Each channel is
    // held between 0.25 (byte 0) and 0.95 (byte 255), so no shield half comes out black or pure
    // white.
    auto hue = [](std::uint32_t bits) {
        return Color(0.25f + 0.7f * static_cast<float>(bits & 0xff) / 255.0f,
                     0.25f + 0.7f * static_cast<float>((bits >> 8) & 0xff) / 255.0f,
                     0.25f + 0.7f * static_cast<float>((bits >> 16) & 0xff) / 255.0f, 1);
    };
    // The second colour takes its bits from a multiplied copy of the hash, which wraps at 32 bits,
    // so one name yields two colours without a second hash pass.
    const Color a = hue(h), b = hue(h * 2654435761u);
    // The band parameter lies between 3 and 7. As the test below is |x - y| < band, the stripe is
    // 5 to 13 pixels wide along a row.
    const int band = 3 + static_cast<int>(h % 5);
    return Painted(name, 48, 48, [a, b, band](int x, int y, int w, int hgt) {
        const float cx = static_cast<float>(x) - 0.5f * static_cast<float>(w);
        const float top = static_cast<float>(hgt) * 0.92f;
        // Flat top, sides curving in to a point at the bottom.
        const float halfWidth = 0.45f * static_cast<float>(w) * std::sqrt(std::min(1.0f, static_cast<float>(y) / (0.6f * top)));
        // On the 48-pixel picture the top edge is at 44.16, so rows 45 to 47 stay clear. The
        // half-width is 0 at row 0, about 11 at row 7 and its full 21.6 from row 27 up. This test
        // comes first so that the white band is cut to the shield's outline too.
        if (static_cast<float>(y) > top || std::fabs(cx) > halfWidth) return Color(0, 0, 0, 0);
        if (std::abs(x - y) < band) return Color(1, 1, 1, 1);
        return x > y ? a : b;
    });
}

engine::GameObject* BuildRewardPanel(engine::Transform* parent) {
    engine::Image* backdrop = UIFactory::NewImage("RewardPanel", parent, UIPlace::Fill(), Color(0, 0, 0, 0.55f));
    engine::GameObject* go = backdrop->gameObject();
    // Built inactive, so the panel wakes with its links set.
    go->SetActive(false);
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* panel = go->AddComponent<RewardPanel>();
    auto* fade = go->AddComponent<UIAnimationCanvasGroup>();
    // The fade drives the root's canvas group, so the backdrop, the frame and everything else
    // under the root fade as one.
    fade->canvasGroup = group;
    fade->duration = 0.35f;
    panel->fadeIn = fade;
    panel->winTextColor = kWin;
    panel->loseTextColor = kLose;
    panel->winFrameSprite = Ribbon("position_frame_win", kWin);
    panel->loseFrameSprite = Ribbon("position_frame_lose", kLose);

    engine::Image* plate = UIFactory::NewImage("Frame", go->transform(), UIPlace::At({0.5f, 0.5f}, {0, -20}, {1100, 860}), kPlate);
    engine::Transform* frame = plate->transform();

    // Title: the outcome, the place on its pennant and a line beneath.
    panel->isWinText = OneLine("IsWinText", frame, UIPlace::At({0.5f, 1}, {0, -80}, {900, 110}), "VICTORY", 92, kWin);
    engine::Image* positionFrame = UIFactory::NewImage("PlayerPositionFrame", frame, UIPlace::At({0, 1}, {120, -80}, {150, 110}));
    // The panel is laid out in its winning dress, with the title, ribbon and line in the win
    // colour; the losing colour and ribbon are only stored on the panel for it to apply.
    positionFrame->sprite = panel->winFrameSprite;
    panel->playerPositionFrame = positionFrame;
    panel->playerPositionText = OneLine("PlayerPositionText", positionFrame->transform(), UIPlace::Fill(), "1st", 46, Color(0, 0, 0, 1));
    panel->titleLineFrame = UIFactory::NewImage("TitleLine", frame, UIPlace::At({0.5f, 1}, {0, -145}, {900, 6}), kWin);
    panel->titleLineFrame->raycastTarget = false;
    // The two flags share one place and both start hidden, so at most one should be shown at a
    // time. Each has its own slide, which drops it in from 260 above.
    panel->flagGO = Hidden(UIFactory::NewImage("Flag", frame, UIPlace::At({1, 1}, {-110, -80}, {120, 100}))->gameObject());
    panel->flagGO->GetComponent<engine::Image>()->sprite = Pennant("flag_win", kWin);
    panel->loseFlagGO = Hidden(UIFactory::NewImage("LoseFlag", frame, UIPlace::At({1, 1}, {-110, -80}, {120, 100}))->gameObject());
    panel->loseFlagGO->GetComponent<engine::Image>()->sprite = Pennant("flag_lose", kLose);
    panel->flagAnimation = SlideIn(panel->flagGO.get(), {0, 260}, 0.45f);
    panel->loseFlagAnimation = SlideIn(panel->loseFlagGO.get(), {0, 260}, 0.45f);

    // The breakdown: four lines and the total.
    engine::RectTransform* table = UIFactory::NewNode("RewardTable", frame, UIPlace::At({0.5f, 1}, {0, -330}, {800, 300}));
    panel->rewardTableAnimation = SlideIn(table->gameObject(), {-1600, 0}, 0.5f);
    struct Line {
        const char* name;
        const char* caption;
        // A pointer to a RewardPanel member, so that one loop can fill four different text fields
        // of the panel. A new line needs a matching field there.
        engine::Ref<engine::Text> RewardPanel::*slot;
    };
    const Line lines[] = {{"Launch", "LAUNCH", &RewardPanel::launchText},
                          {"Crash", "NO CRASH", &RewardPanel::crashText},
                          {"Result", "RESULT", &RewardPanel::resultText},
                          {"Position", "POSITION", &RewardPanel::positionText}};
    // The rows land at 120, 65, 10 and -45, measured from the table's middle. The total stands at
    // -110, so a fifth row at -100 would run into it: adding one means moving the total as well.
    float y = 120;
    for (const Line& line : lines) {
        OneLine(line.name, table->transform(), UIPlace::At({0, 0.5f}, {200, y}, {400, 50}), line.caption, 34,
                Color(0.8f, 0.82f, 0.9f, 1), engine::TextAnchor::MiddleLeft);
        // The caption node carries the bare name and the value node the name with "Text" added,
        // such as "Launch" and "LaunchText", which keeps the two apart under the same parent.
        panel->*line.slot = OneLine((std::string(line.name) + "Text").c_str(), table->transform(),
                                    UIPlace::At({1, 0.5f}, {-200, y}, {400, 50}), "0", 34, Color::white(),
                                    engine::TextAnchor::MiddleRight);
        y -= 55;
    }
    OneLine("Total", table->transform(), UIPlace::At({0, 0.5f}, {200, -110}, {400, 60}), "TOTAL", 42, kGold,
            engine::TextAnchor::MiddleLeft);
    panel->totalRewardText = OneLine("TotalRewardText", table->transform(), UIPlace::At({1, 0.5f}, {-200, -110}, {400, 60}),
                                     "0", 48, kGold, engine::TextAnchor::MiddleRight);

    BuildBar(panel, frame);

    // Before the ad: the multiplier button with the cash it would pay, and the skip button.
    engine::RectTransform* normal = UIFactory::NewNode("NormalBottom", frame, UIPlace::At({0.5f, 0}, {0, 130}, {1000, 200}));
    panel->normalBottomGO = normal->gameObject();
    // The button's own label is left empty because two texts are laid over it: a fixed caption at
    // the top and the changing amount at the bottom.
    panel->claimRewardBtn = Button("ClaimMultiplier", normal->transform(), UIPlace::At({0.5f, 0.5f}, {-220, 20}, {460, 120}),
                                   "", Color(0.95f, 0.6f, 0.1f, 1));
    OneLine("Caption", panel->claimRewardBtn->transform(), UIPlace::At({0.5f, 1}, {0, -30}, {440, 44}), "CLAIM WITH AD", 30);
    panel->multiplierClaimText =
        OneLine("MultiplierClaimText", panel->claimRewardBtn->transform(), UIPlace::At({0.5f, 0}, {0, 36}, {440, 56}), "0", 46);
    // The slide moves the whole NormalBottom node, so the claim and the skip button rise together
    // from 400 below. Its delay of 1 brings them in after the table, whose slide has no delay.
    panel->claimBtnAnimation = SlideIn(normal->gameObject(), {0, -400}, 0.4f, 1);
    panel->claimbtn = Button("MissOut", normal->transform(), UIPlace::At({0.5f, 0.5f}, {260, 20}, {360, 100}), "NO, THANKS",
                             Color(0.3f, 0.33f, 0.4f, 1));
    // After the ad: the total and the claim button.
    engine::RectTransform* claimed = UIFactory::NewNode("ClaimRewardBottom", frame, UIPlace::At({0.5f, 0}, {0, 130}, {1000, 200}));
    // Occupies exactly the same place as NormalBottom, so whoever shows this node has to hide the
    // other.
    panel->claimRewardBottomGO = Hidden(claimed->gameObject());
    panel->totalEarningStupidText =
        OneLine("TotalEarningText", claimed->transform(), UIPlace::At({0.5f, 1}, {0, -30}, {900, 60}), "TOTAL EARNINGS X1", 44, kGold);
    panel->claimCloseBtn = Button("Claim", claimed->transform(), UIPlace::At({0.5f, 0}, {0, 60}, {420, 100}), "CLAIM",
                                  kGoButton);

    // Attached to the root and not to the frame, so it sits in the screen's corner whatever the
    // frame's size or place.
    panel->fullResultBtn = Button("FullResult", go->transform(), UIPlace::At({1, 0}, {-220, 90}, {340, 90}), "FULL RESULT",
                                  kPlainButton);
    BuildChapterComplete(panel, go->transform());
    // Activation must stay last: a link set after this line would still be empty when the panel
    // wakes.
    go->SetActive(true);
    return go;
}

// ---- the standings --------------------------------------------------------------------------------

namespace {

// One row: frame, place, logo, name, time, power, cash, and the eliminated stamp over it.
LeaderboardTag* BuildRow(engine::Transform* content, const std::shared_ptr<engine::Sprite>& even,
                         const std::shared_ptr<engine::Sprite>& uneven) {
    // The columns hang from different edges of the 1180-wide row. From its left edge the name
    // covers 180 to 560, the time 585 to 815, the power 820 to 980 and the cash 990 to 1170. The
    // gaps are small, so changing the row's width or one column means checking its neighbours.
    engine::Image* frame = UIFactory::NewImage("PlayerTag", content, UIPlace::At({0.5f, 1}, {}, {1180, 76}), Color::white());
    frame->sprite = RowFrame("row_player", Color(0.85f, 0.55f, 0.1f, 1));
    // A simple image stretches the whole 64 by 16 picture over the row, so the two lighter pixel
    // rows become a band 9.5 units high.
    frame->type = engine::Image::Type::Simple;
    engine::GameObject* go = frame->gameObject();
    auto* tag = go->AddComponent<LeaderboardTag>();
    tag->frame = frame;
    // This row wears the player's own frame. The two alternating frames are only stored on the
    // tag, and being shared pointers they are painted once by the caller.
    tag->evenSprite = even;
    tag->unevenSprite = uneven;
    tag->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    engine::Transform* t = frame->transform();
    tag->positionText = OneLine("Position", t, UIPlace::At({0, 0.5f}, {50, 0}, {80, 60}), "1", 38);
    tag->sponsorLogo = UIFactory::NewImage("Sponsor", t, UIPlace::At({0, 0.5f}, {130, 0}, {56, 56}));
    tag->sponsorLogo->raycastTarget = false;
    tag->nameText = OneLine("Name", t, UIPlace::At({0, 0.5f}, {370, 0}, {380, 60}), "", 34, Color::white(), engine::TextAnchor::MiddleLeft);
    tag->timeText = OneLine("Time", t, UIPlace::At({0.5f, 0.5f}, {110, 0}, {230, 60}), "00:00.000", 34);
    tag->powerText = OneLine("Power", t, UIPlace::At({1, 0.5f}, {-280, 0}, {160, 60}), "PR 0", 32);
    tag->cashText = OneLine("Cash", t, UIPlace::At({1, 0.5f}, {-100, 0}, {180, 60}), "0", 34, kGold);
    // The stamp spans 790 to 990 of the row, so it covers the power column while the place, the
    // name and the cash stay readable.
    engine::Image* stamp = UIFactory::NewImage("Out", t, UIPlace::At({0.5f, 0.5f}, {300, 0}, {200, 64}), Color(0.8f, 0.1f, 0.1f, 0.9f));
    stamp->raycastTarget = false;
    OneLine("Text", stamp->transform(), UIPlace::Fill(), "OUT", 44);
    tag->outRT = stamp->rectTransform();
    tag->outGO = Hidden(stamp->gameObject());
    return tag;
}

}  // namespace

engine::GameObject* BuildLeaderboardPanel(engine::Transform* parent) {
    engine::Image* backdrop = UIFactory::NewImage("LeaderboardPanel", parent, UIPlace::Fill(), kDimBackdrop);
    engine::GameObject* go = backdrop->gameObject();
    go->SetActive(false);
    auto* panel = go->AddComponent<LeaderboardPanel>();
    engine::Transform* root = go->transform();

    panel->titleText = OneLine("TitleText", root, UIPlace::At({0.5f, 1}, {0, -70}, {1000, 100}), "RESULT", 72, kGold);
    engine::Image* flag = UIFactory::NewImage("TagFlag", root, UIPlace::At({0.5f, 1}, {-330, -70}, {110, 90}));
    flag->sprite = Pennant("result_flag_win", kWin);
    panel->tagFlag = flag;
    // There is a single flag image here, first wearing the winning pennant, with the losing sprite
    // kept beside it; the reward panel has two separate flag objects instead.
    panel->loseFlag = Pennant("result_flag_lose", kLose);
    panel->playerFinishPositionText = OneLine("PlayerFinishPositionText", root, UIPlace::At({0.5f, 1}, {330, -70}, {200, 90}), "1st", 60);

    engine::ScrollRect* view = UIFactory::NewScrollView("LeaderboardView", root, UIPlace::At({0.5f, 0.5f}, {0, 10}, {1240, 700}), 700);
    // Clamped movement stops the list dead at its ends instead of letting it spring past them.
    view->movementType = engine::ScrollRect::MovementType::Clamped;
    panel->leaderboardView = view;
    engine::RectTransform* content = view->content.get();
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    layout->padding.top = 6;
    // The fitter makes the content as tall as its rows, which is what gives the view something to
    // scroll. With rows of 76, gaps of 6 and a top padding of 6, eight rows need 656 and fit into
    // the 700-high view, while nine need 738 and scroll.
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    panel->playerTag = BuildRow(content->transform(), RowFrame("row_even", Color(0.16f, 0.18f, 0.24f, 1)),
                                RowFrame("row_uneven", Color(0.22f, 0.24f, 0.31f, 1)));

    engine::RectTransform* bottom = UIFactory::NewNode("Buttons", root, UIPlace::At({0.5f, 0}, {0, 80}, {1200, 120}));
    // The hint under the title, gone while the player's row climbs to its place.
    panel->continueGO =
        OneLine("Continue", root, UIPlace::At({0.5f, 1}, {0, -140}, {900, 44}), "YOUR RACE", 30, Color(0.8f, 0.82f, 0.9f, 1))
              ->gameObject();
    panel->homeBtn = Button("Home", bottom->transform(), UIPlace::At({0.5f, 0.5f}, {-260, 0}, {380, 100}), "HOME", Color(0.3f, 0.33f, 0.4f, 1));
    panel->nextBtn = Button("Next", bottom->transform(), UIPlace::At({0.5f, 0.5f}, {260, 0}, {380, 100}), "NEXT MAP",
                            kGoButton);
    // The label is linked as well as the button, so the panel can change the wording without
    // searching for it.
    panel->nextBtnText = panel->nextBtn->GetComponentInChildren<engine::Text>(true);
    // A child of the root and not of the Buttons node, so either can be shown or hidden without
    // the other.
    engine::RectTransform* hide = UIFactory::NewNode("HideGO", root, UIPlace::At({1, 0}, {-200, 80}, {300, 100}));
    panel->hideBtn = Button("Hide", hide->transform(), UIPlace::Fill(), "BACK", kPlainButton);
    panel->hideGO = hide->gameObject();

    // The logos are added in the order of sponsorSprites, so an index into that list also fits
    // sponsorArt. Without game data the list simply stays empty.
    if (const GameData* data = GameData::instance())
        for (const std::string& name : data->sponsorSprites) panel->sponsorArt.push_back(SponsorLogo(name));
    go->SetActive(true);
    return go;
}

}  // namespace content
