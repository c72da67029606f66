// Button, image and text effects: press looks, step animations, the sprite sheet and the loops.
#include "lobby/Frame2D.h"
#include "lobby/UIEffects.h"
#include "lobby/UIImageSpriteSheet.h"
#include "lobby/ZoreButton.h"
#include "lobby/ZoreStepAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Masks.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// The tests tell sprites apart by name alone, so a null texture will do and no picture has to be
// loaded.
std::shared_ptr<Sprite> NamedSprite(const std::string& name) {
    return std::make_shared<Sprite>(name, nullptr, Rect{0, 0, 4, 4});
}

// An image without a sprite reads as "none", so an unset image can be compared like any other and
// no null is followed.
std::string SpriteName(const Image* image) { return image->sprite ? image->sprite->name() : "none"; }

// The world is a member, so it already stands when SetUp makes the canvas and outlives TearDown.
// Nodes that need a layout hang under the canvas; a test that needs only a transform makes a bare
// GameObject instead.
class Effects : public ::testing::Test {
protected:
    void SetUp() override { canvas = UIFactory::NewCanvas("Canvas"); }
    // The time scale is set through a static call and not through the world, so it is put back
    // here for a test that stops part of the way with another scale in force.
    void TearDown() override { Time::SetTimeScale(1); }
    Image* NewImage(const std::string& name) {
        return UIFactory::NewImage(name, canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {200, 100}));
    }
    engine::testing::TestWorld world;
    Canvas* canvas = nullptr;
};

// The look is checked by calling the pointer handlers directly, the click by a press through the
// driver. The direct down and up must not count as a click, since the total at the end is still 1.
TEST_F(Effects, AButtonShowsItsTouchLookWhileDownAndClicksOnce) {
    Image* image = NewImage("Buy");
    Text* label = UIFactory::NewText("Label", image->transform(), UIPlace::Fill(), "BUY");
    // The label fills the whole button and lies over its image; with raycasts off, the pointer
    // finds the image that carries the button.
    label->raycastTarget = false;
    auto* button = image->gameObject()->AddComponent<ZoreButton>();
    button->image = image;
    button->text = label;
    button->normalSprite = NamedSprite("normal");
    button->touchSprite = NamedSprite("touch");
    button->normalColor = Color::white();
    button->touchColor = Color::red();
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    // The component was added to an active object, before its sprites were assigned. Going off and
    // on again enables it with every field in place, and the normal sprite must show without a
    // frame passing.
    image->gameObject()->SetActive(false);
    image->gameObject()->SetActive(true);
    EXPECT_EQ(SpriteName(image), "normal");

    PointerEventData e;
    button->OnPointerDown(e);
    EXPECT_EQ(SpriteName(image), "touch");
    EXPECT_EQ(label->color, Color::red());
    button->OnPointerUp(e);
    EXPECT_EQ(SpriteName(image), "normal");
    EXPECT_EQ(label->color, Color::white());

    // This replaces the sprite the button returns to. After the driver's press the image must
    // therefore end on "owned" and not on the "normal" assigned earlier.
    button->SetSpriteDefault(NamedSprite("owned"));
    world.Step();
    engine::testing::UIDriver ui(world);
    auto pressed = ui.press("Buy");
    EXPECT_EQ(pressed.outcome, engine::testing::PressResult::Outcome::Pressed) << pressed.describe();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(SpriteName(image), "owned");
}

TEST_F(Effects, AnOverlayTakesTheSizeOfItsText) {
    Text* text = UIFactory::NewText("Hint", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 60}), "TAP TO RACE");
    RectTransform* overlay = UIFactory::NewNode("Overlay", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {10, 10}));
    // The text is switched off while the overlay is attached, so the component is first enabled
    // with its target already set. The size is checked right after switching on, with no frame in
    // between.
    text->gameObject()->SetActive(false);
    auto* o = text->gameObject()->AddComponent<ZoreTextMPOverlay>();
    o->overlay = overlay;
    text->gameObject()->SetActive(true);
    // The overlay was made 10 by 10. A text wider than 10 shows that the equal sizes below come
    // from a resize and not from the starting value.
    EXPECT_GT(text->preferredWidth(), 10);
    EXPECT_FLOAT_EQ(overlay->width(), text->preferredWidth());
    EXPECT_FLOAT_EQ(overlay->height(), text->preferredHeight());
}

// One pass lasts 2 s: 0.5 s of waiting, an instant switch to red, 0.5 s of waiting, then 1 s of
// easing to white. The checks fall at 0.45, 0.55, 0.95, 1.5, 2.05 and 2.55 s, each kept clear of a
// boundary so that the frame length can't tip it.
TEST_F(Effects, ColourStepsWaitEaseSwitchAndStartOver) {
    Image* image = NewImage("Glow");
    image->color = Color::black();
    auto* a = image->gameObject()->AddComponent<ZoreImageColorAnimation>();
    a->img = image;
    // Each step reads delay, duration, target colour and ease, so the first one waits half a
    // second and takes no time to change.
    a->steps = {{0.5f, 0, Color::red(), Ease::Linear}, {0.5f, 1, Color::white(), Ease::Linear}};
    world.StepSeconds(0.45f);
    EXPECT_EQ(image->color, Color::black()) << "still in the first step's delay";
    world.StepSeconds(0.1f);
    EXPECT_EQ(image->color, Color::red()) << "a step of no duration switches at once";
    world.StepSeconds(0.4f);
    EXPECT_EQ(image->color, Color::red()) << "the second step's delay";
    world.StepSeconds(0.55f);
    // At 1.5 s the ease that began at 1.0 s is half done. Green is the channel to watch: it climbs
    // from 0 to 1 between red and white, while the red channel stays at 1. The tolerance allows
    // for whole frames.
    EXPECT_NEAR(image->color.g, 0.5f, 0.06f);
    world.StepSeconds(0.55f);
    // At 2.05 s the second pass has begun, but its first step is still waiting, so the white of
    // the last step stays until 2.5 s.
    EXPECT_EQ(image->color, Color::white());
    world.StepSeconds(0.5f);
    EXPECT_EQ(image->color, Color::red()) << "the loop came round to the first step again";
}

TEST_F(Effects, InstantColourStepsKeepTheFrameGoingAndAnEmptyListPlaysNothing) {
    Image* image = NewImage("Blink");
    auto* a = image->gameObject()->AddComponent<ZoreImageColorAnimation>();
    a->img = image;
    // Neither step has a delay or a duration, so a whole pass fits into one frame and only its
    // last colour, blue, is left to see.
    a->steps = {{0, 0, Color::red(), Ease::Linear}, {0, 0, Color::blue(), Ease::Linear}};
    world.Step(5);  // returns: the loop waits a frame after each pass of instant steps
    EXPECT_EQ(image->color, Color::blue());

    Image* still = NewImage("Still");
    still->color = Color::green();
    // The steps stay empty here. The loop must neither spin nor write a colour, so the green set
    // before it survives.
    auto* none = still->gameObject()->AddComponent<ZoreImageColorAnimation>();
    none->img = still;
    world.Step(3);
    EXPECT_EQ(still->color, Color::green());
}

TEST_F(Effects, MaskPaddingStepsEase) {
    RectTransform* node = UIFactory::NewNode("Bar", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {300, 40}));
    auto* mask = node->gameObject()->AddComponent<RectMask2D>();
    auto* a = node->gameObject()->AddComponent<ZoreRectMaskAnimation>();
    a->rectMask = mask;
    // The 10 s delay of the second step keeps the mask on the first step's target. At 1.1 s the
    // padding is then still 300, where a lone step would already have come round again.
    a->steps = {{0, 1, {0, 0, 300, 0}, Ease::Linear}, {10, 0, {}, Ease::Linear}};
    world.StepSeconds(0.5f);
    // Half of the one-second step is over, so z has gone half the way from 0 to 300. The margin of
    // 10 covers about 0.03 s of frame rounding.
    EXPECT_NEAR(mask->padding.z, 150, 10);
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(mask->padding.z, 300);
}

// Adds an image with four sprites named a to d and counts the two callbacks. The duration is left
// at its default, which the timed tests take to be one second.
class SpriteSheet : public Effects {
protected:
    void SetUp() override {
        // The base set-up comes first because NewImage places its node under the canvas made
        // there.
        Effects::SetUp();
        image = NewImage("Sheet");
        sheet = image->gameObject()->AddComponent<UIImageSpriteSheet>();
        sheet->target = image;
        sheet->onStart = [this] { ++starts; };
        sheet->onEnd = [this] { ++ends; };
        for (const char* n : {"a", "b", "c", "d"}) sheet->sprites.push_back(NamedSprite(n));
    }
    Image* image = nullptr;
    UIImageSpriteSheet* sheet = nullptr;
    int starts = 0, ends = 0;
};

TEST_F(SpriteSheet, FourSpritesInASecondShowAQuarterEachThenEndOnce) {
    // The flag is set before the first frame, in time for the component's start to see it; one
    // frame later onStart has fired once.
    sheet->playAtStart = true;
    world.Step();
    EXPECT_EQ(starts, 1);
    // The steps add up to 0.1, 0.3, 0.55 and 0.8 s. With a quarter of a second for each sprite,
    // these moments fall inside the first, second, third and fourth quarter.
    const std::pair<float, const char*> at[] = {{0.1f, "a"}, {0.2f, "b"}, {0.25f, "c"}, {0.25f, "d"}};
    for (const auto& [step, name] : at) {
        world.StepSeconds(step);
        EXPECT_EQ(SpriteName(image), name);
    }
    EXPECT_EQ(ends, 0);
    world.StepSeconds(0.3f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(sheet->isPlaying());
    // A further second shows that a finished animation neither reports its end again nor leaves
    // its last sprite.
    world.StepSeconds(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(SpriteName(image), "d");
}

TEST_F(SpriteSheet, ALoopComesRoundAndAReplayStartsOver) {
    sheet->loop = true;
    world.Step();
    EXPECT_EQ(SpriteName(image), "a") << "shows the first sprite without playing";
    EXPECT_EQ(starts, 0);
    sheet->PlayAnimation();
    // 1.1 s is 0.1 s into the second round, back in the first quarter. The 0.4 s that follow lead
    // to 0.5 s of that round, where "c" begins.
    world.StepSeconds(1.1f);
    EXPECT_EQ(SpriteName(image), "a");
    world.StepSeconds(0.4f);
    EXPECT_EQ(SpriteName(image), "c");
    // A replay in the middle of a round shows the first sprite at once, before any frame, and
    // counts as a new start. Neither the wrap nor the broken-off round calls onEnd, so ends stays
    // 0.
    sheet->PlayAnimation();
    EXPECT_EQ(SpriteName(image), "a");
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 0);
}

TEST_F(SpriteSheet, NoSpritesOrNoTimeJumpToTheEnd) {
    struct Case {
        const char* what;
        int sprites;
        float duration;
        bool loop;
        const char* shown;
    };
    // Two of the cases ask for a loop and must still end: with nothing to show or no time to show
    // it in, a loop would have no round to wait for. Without sprites the image keeps its null
    // sprite, hence "none".
    const Case cases[] = {
        {"no sprites", 0, 1, true, "none"},
        {"zero duration", 4, 0, true, "d"},
        {"negative duration", 4, -1, false, "d"},
    };
    for (const Case& c : cases) {
        sheet->sprites.clear();
        for (int i = 0; i < c.sprites; ++i) sheet->sprites.push_back(NamedSprite(std::string(1, static_cast<char>('a' + i))));
        sheet->duration = c.duration;
        sheet->loop = c.loop;
        // The image is emptied so that a "d" left by the case before can't satisfy the next one.
        // The counters are cleared for the same reason.
        image->sprite = nullptr;
        starts = ends = 0;
        sheet->PlayAnimation();
        world.Step(2);
        EXPECT_EQ(starts, 1) << c.what;
        EXPECT_EQ(ends, 1) << c.what;
        EXPECT_EQ(SpriteName(image), c.shown) << c.what;
        EXPECT_FALSE(sheet->isPlaying()) << c.what;
    }
}

TEST_F(Effects, APulseShrinksAndGrowsBackAndRunsOnRealTimeWhenAsked) {
    for (bool unscaled : {false, true}) {
        GameObject* go = GameObject::Create("Pulse");
        auto* p = go->AddComponent<PulseAnimation>();
        p->unscaledTime = unscaled;
        // With the scale at 0, scaled time stands still. If the pulse still reaches 0.7 in that
        // pass, it must be running on real time.
        Time::SetTimeScale(unscaled ? 0.0f : 1.0f);
        // One frame goes by first, so that the measured 0.4 s begin with the pulse already
        // started. It shrinks to 0.7 in that time and needs as long again to return to 1.
        world.Step();
        world.StepSeconds(0.4f);
        EXPECT_NEAR(go->transform()->localScale().x, 0.7f, 0.02f) << unscaled;
        world.StepSeconds(0.4f);
        EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 0.02f) << unscaled;
        p->StopAnimation();
        // The tween stays reachable after StopAnimation and only reports itself inactive, so it
        // can be asked here.
        EXPECT_FALSE(p->tween->IsActive());
        Time::SetTimeScale(1);
    }
}

TEST_F(Effects, AShineSweepsAcrossAndStartsAgain) {
    RectTransform* node = UIFactory::NewNode("Shine", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {50, 50}));
    node->gameObject()->AddComponent<ButtonEffect>();
    world.Step();
    // The sweep goes from -500 to 500 in about 3 s: the middle is reached at 1.5 s. At 3.1 s a new
    // sweep is some 0.1 s old, around -467, which is why the later check only asks for less than
    // -400.
    EXPECT_NEAR(node->transform()->localPosition().x, -500, 10);
    world.StepSeconds(1.5f);
    EXPECT_NEAR(node->transform()->localPosition().x, 0, 10);
    world.StepSeconds(1.6f);
    EXPECT_LT(node->transform()->localPosition().x, -400) << "a new sweep began";

    RectTransform* still = UIFactory::NewNode("Still", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {50, 50}));
    auto* e = still->gameObject()->AddComponent<ButtonEffect>();
    // The time is changed before the first frame runs, so the sweep starts out with no length.
    e->time = 0;
    world.Step(3);  // a sweep of no length rests at its end instead of restarting for ever
    EXPECT_FLOAT_EQ(still->transform()->localPosition().x, 500);
}

TEST_F(Effects, TheLightingBandFeedsTheMaterialAndStopsWhenDisabled) {
    GameObject* go = GameObject::Create("Light");
    // The object stays off until the material and the band's values are assigned, so that the
    // effect is enabled with all of them in place.
    go->SetActive(false);
    auto* l = go->AddComponent<ButtonLightingEffect>();
    l->material = std::make_shared<Material>();
    l->angle = 60;
    l->brightness = 2;
    l->startOffset = {-1, 0};
    l->endOffset = {1, 0};
    go->SetActive(true);
    // Half of the one-second run is over. Brightness is half of 2, the offset is midway between -1
    // and 1, and the angle of 60 degrees gives a cosine of 0.5 and a sine of 0.866.
    world.StepSeconds(0.5f);
    Material& m = *l->material;
    EXPECT_NEAR(m.GetFloat("_Brightness"), 1.0f, 0.05f);
    EXPECT_NEAR(m.GetFloat("_CosAngle"), 0.5f, 1e-4f);
    EXPECT_NEAR(m.GetFloat("_SinAngle"), 0.866f, 1e-3f);
    const Vector4 tiling = m.GetVector("_LightTilingOffset");
    EXPECT_FLOAT_EQ(tiling.x, 1);
    EXPECT_FLOAT_EQ(tiling.y, 1);
    EXPECT_NEAR(tiling.z, 0, 0.05f);
    world.StepSeconds(0.6f);
    // At 1.1 s a run that had merely stopped would hold a brightness of 2; one that began again is
    // near 0.2.
    EXPECT_LT(m.GetFloat("_Brightness"), 0.5f) << "restarted";
    // The test holds its own pointer, so the tween can still be asked after disabling, whatever
    // the component does with its member.
    TweenPtr t = l->tween;
    go->SetActive(false);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(Effects, FlashesRunBetweenOpaqueAndFadedWhite) {
    Image* image = NewImage("Flash");
    // Starting from red proves that the effect sets white itself, as soon as it is added and
    // before any frame.
    image->color = Color::red();
    Text* text = UIFactory::NewText("Blink", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {200, 50}), "NEW");
    image->gameObject()->AddComponent<ImageFlash>();
    text->gameObject()->AddComponent<TextFlash>();
    EXPECT_EQ(image->color, Color::white());
    // The casts give both list entries the one pointer type that the braced list needs.
    for (Graphic* g : {static_cast<Graphic*>(image), static_cast<Graphic*>(text)}) EXPECT_FLOAT_EQ(g->color.a, 1);
    // One second fades the alpha from 1 to 0.2 and the next one brings it back.
    world.StepSeconds(1);
    for (Graphic* g : {static_cast<Graphic*>(image), static_cast<Graphic*>(text)}) EXPECT_NEAR(g->color.a, 0.2f, 0.03f);
    world.StepSeconds(1);
    EXPECT_NEAR(image->color.a, 1, 0.03f);
    image->gameObject()->SetActive(false);
    // Switching the image off ends its own tween only; the text was left on and must go on
    // flashing.
    EXPECT_FALSE(TweenManager::IsTweening(image));
    EXPECT_TRUE(TweenManager::IsTweening(text));
}

TEST_F(Effects, TurningAboutItsOwnAxesOrTheWorlds) {
    GameObject* go = GameObject::Create("Wheel");
    auto* r = go->AddComponent<AutoRound>();
    r->isRound = true;
    r->speed = 90;
    world.StepSeconds(1);
    // 90 degrees in one second turn the wheel the negative way, and -90 reads as 270 in Euler
    // angles.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 270, 1);
    r->isRound = false;
    world.StepSeconds(1);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 270, 1e-3f) << "neither flag: still";
    r->isRotate = true;
    // The speed of 90 still applies and the velocity gives the axis, so half a second about z
    // makes 45 degrees.
    r->velocity = {0, 0, 1};
    world.StepSeconds(0.5f);
    EXPECT_NEAR(go->transform()->eulerAngles().z, 45, 1);
}

TEST_F(Effects, TheClockSlideFollowsItsCurveAndANoLengthOneRestsAtTheEnd) {
    for (float duration : {1000.0f, 0.0f}) {
        RectTransform* node = UIFactory::NewNode("Slide", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {10, 0}, {50, 50}));
        auto* d = node->gameObject()->AddComponent<DumbUIAnimationAnchord>();
        d->rt = node;
        d->offset = {1000, 0};
        d->duration = duration;
        world.Step(2);
        EXPECT_EQ(d->from, Vector2(10, 0));
        // The slide is driven by the world's clock and not by the time since the component was
        // added. With 1000 units over 1000 s it moves one unit per second from 10. The zero
        // duration is handled apart, so the test itself never divides by it.
        const float expected = duration > 0 ? 10 + 1000 * Time::time() / duration : 1010;
        EXPECT_NEAR(node->anchoredPosition().x, expected, 0.5f) << duration;
    }
}

// Uses a world of its own, since a frame needs no canvas. The material starts red and the object
// starts switched off, so the black seen after switching on can only have been set by the frame
// itself.
TEST(Frame2D, StartsBlackAndTurnsWhiteWithAPicture) {
    engine::testing::TestWorld world;
    GameObject* go = GameObject::Create("Frame");
    go->SetActive(false);
    auto* f = go->AddComponent<Frame2D>();
    f->material = std::make_shared<Material>();
    f->material->SetColor(Color::red());
    go->SetActive(true);
    EXPECT_EQ(f->color(), Color::black());
    f->SetTexture(std::make_shared<Texture>());
    EXPECT_EQ(f->color(), Color::white());
    EXPECT_NE(f->texture(), nullptr);
    // Brightness fills the three colour channels alike and leaves the alpha at 1, so a dimmed
    // picture stays opaque.
    f->SetBright(0.25f);
    EXPECT_EQ(f->color(), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_FLOAT_EQ(f->bright(), 0.25f);
}

}  // namespace
