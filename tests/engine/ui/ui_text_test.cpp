// Text from the real fonts: measurement (the same headless as in a window), wrapping at spaces
// and between Chinese characters, alignment, overflow rules, outlines and clipping.
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Masks.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITweens.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct UIText : ::testing::Test {
    engine::testing::TestWorld tw;
    Canvas* canvas = nullptr;
    Font& font = *Font::Default();
    void SetUp() override {
        Screen::Reset();
        canvas = UIFactory::NewCanvas("Canvas");
    }
    Text* Label(const std::string& s, Vector2 size, float fontSize = 20) {
        return UIFactory::NewText("L", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, size), s, fontSize);
    }
};

// The game's font chain, for fonts of a test's own.
std::vector<std::string> FontFiles() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
}

// Whether the glyph's place in the atlas has ink along its middle column.
bool Inked(Font& font, const AtlasGlyph& g) {
    const Texture& atlas = *font.atlas();
    const float w = static_cast<float>(atlas.width()), h = static_cast<float>(atlas.height());
    const int px = static_cast<int>(g.uv.x * w + g.width / 2);
    for (int py = static_cast<int>(g.uv.y * h); py < static_cast<int>((g.uv.y + g.uv.height) * h); ++py)
        if (atlas.GetPixel(px, py).a > 0.5f) return true;
    return false;
}

TEST_F(UIText, BothFontsLoadAndCoverLatinAndChinese) {
    EXPECT_EQ(font.faceCount(), 2);
    for (char32_t c : std::u32string(U"AZaz09%:/")) EXPECT_TRUE(font.HasGlyph(c)) << static_cast<unsigned>(c);
    for (char32_t c : std::u32string(U"即将淘汰骑手")) EXPECT_TRUE(font.HasGlyph(c)) << static_cast<unsigned>(c);
}

TEST_F(UIText, MeasuresScaleWithSizeAndDifferByGlyph) {
    Vector2 w10 = MeasureText(font, U"WWWW", 10);
    Vector2 w20 = MeasureText(font, U"WWWW", 20);
    EXPECT_GT(w10.x, 0);
    EXPECT_NEAR(w20.x, 2 * w10.x, 1e-3f);
    EXPECT_GT(MeasureText(font, U"WWWW", 20).x, MeasureText(font, U"iiii", 20).x);
    // DejaVu Sans: an advance of about 0.64 em for a digit, Chinese characters one em wide.
    EXPECT_NEAR(MeasureText(font, U"0", 100).x, 63.6f, 1.0f);
    EXPECT_NEAR(MeasureText(font, U"淘", 100).x, 100.0f, 1.0f);
    EXPECT_NEAR(w20.y, font.LineHeight(20), 1e-4f);
    EXPECT_NEAR(MeasureText(font, U"a\nb\nc", 20).y, 3 * font.LineHeight(20), 1e-3f);
}

TEST_F(UIText, PreferredSizeIsKnownHeadlessAndDoesNotDependOnTheScreen) {
    Text* t = Label("Speed 123 km/h", {1000, 100}, 30);
    float w = t->preferredWidth();
    Screen::SetResolution(640, 360, false);
    EXPECT_EQ(t->preferredWidth(), w);
    EXPECT_NEAR(w, MeasureText(font, U"Speed 123 km/h", 30).x, 1e-4f);
}

TEST_F(UIText, WrapsAtSpacesWithinTheWidth) {
    Text* t = Label("the quick brown fox jumps over the lazy dog", {200, 400}, 20);
    const TextLayoutResult& r = t->Layout();
    EXPECT_GE(r.lineCount, 2);
    float maxX = 0, minX = 1e9f;
    for (auto& g : r.glyphs) {
        maxX = std::max(maxX, g.x + font.Advance(g.c, 20));
        minX = std::min(minX, g.x);
    }
    EXPECT_LE(maxX, 100.01f);  // the rectangle runs from -100 to 100
    EXPECT_GE(minX, -100.0f);
    // No word is split: every line starts with the first letter of a word.
    std::u32string starts;
    float lastBaseline = 1e9f;
    for (auto& g : r.glyphs) {
        if (g.baseline != lastBaseline) starts += g.c;
        lastBaseline = g.baseline;
    }
    for (char32_t c : starts) EXPECT_NE(std::u32string(U"tqbfjold").find(c), std::u32string::npos) << static_cast<char>(c);
    t->wrap = false;
    EXPECT_EQ(t->Layout().lineCount, 1);
}

TEST_F(UIText, ChineseWrapsBetweenCharactersAndLongWordsBreak) {
    Text* cn = Label("第一名骑手即将淘汰出局", {100, 400}, 20);  // five characters a line
    const TextLayoutResult& r = cn->Layout();
    EXPECT_EQ(r.lineCount, 3);
    EXPECT_EQ(r.glyphs.size(), 11u);
    Text* longWord = Label("Supercalifragilistic", {100, 400}, 20);
    longWord->overflow = TextOverflow::Overflow;  // drawn anyway: the word breaks where it must
    EXPECT_GE(longWord->Layout().lineCount, 2);
    EXPECT_EQ(longWord->Layout().glyphs.size(), 20u);
}

TEST_F(UIText, MadeLabelsShrinkRatherThanBreakAWord) {
    // The factory's labels shrink; a word too long for the line makes the text smaller, not split.
    Text* caption = Label("ACCELERATION", {150, 60}, 30);
    EXPECT_EQ(caption->overflow, TextOverflow::Shrink);
    const TextLayoutResult& r = caption->Layout();
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_LT(r.fontSize, 30);
    EXPECT_LE(r.width, 150.0f + 1e-3f);
    // Words that fit on their own still wrap at spaces at the full size.
    Text* two = Label("TOP SPEED", {110, 200}, 24);
    EXPECT_EQ(two->Layout().lineCount, 2);
    EXPECT_FLOAT_EQ(two->Layout().fontSize, 24);
}

TEST_F(UIText, AlignmentPlacesLines) {
    struct Case { TextAnchor a; float left, baseTop; } cases[] = {
        {TextAnchor::UpperLeft, -200, 100}, {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::LowerRight, 200, -100},
    };
    for (auto& c : cases) {
        Text* t = Label("Hi", {400, 200}, 20);
        t->alignment = c.a;
        const TextLayoutResult& r = t->Layout();
        ASSERT_EQ(r.glyphs.size(), 2u);
        float w = r.width;
        float x0 = r.glyphs[0].x;
        int col = static_cast<int>(c.a) % 3;
        float expectX = col == 0 ? -200 : col == 1 ? -w / 2 : 200 - w;
        EXPECT_NEAR(x0, expectX, 1e-3f) << static_cast<int>(c.a);
        float top = r.glyphs[0].baseline + font.Ascender(20);
        int row = static_cast<int>(c.a) / 3;
        float expectTop = row == 0 ? 100 : row == 1 ? font.LineHeight(20) / 2 : -100 + font.LineHeight(20);
        EXPECT_NEAR(top, expectTop, 1e-3f) << static_cast<int>(c.a);
    }
}

TEST_F(UIText, OverflowRules) {
    const std::string many = "one two three four five six seven eight nine ten";
    Text* t = Label(many, {100, 50}, 20);
    size_t all = t->Layout().glyphs.size();
    t->overflow = TextOverflow::Truncate;
    EXPECT_TRUE(t->Layout().truncated);
    EXPECT_LT(t->Layout().glyphs.size(), all);
    EXPECT_GT(t->Layout().glyphs.size(), 0u);
    t->overflow = TextOverflow::Shrink;
    EXPECT_LT(t->Layout().fontSize, 20);
    EXPECT_LE(t->Layout().height, 50.001f);
    t->overflow = TextOverflow::ResizeFreely;
    UISystem::Refresh();
    EXPECT_NEAR(t->rectTransform()->width(), MeasureText(font, DecodeUtf8(many), 20).x, 1e-3f);
    EXPECT_NEAR(t->rectTransform()->height(), font.LineHeight(20), 1e-3f);
}

TEST_F(UIText, GlyphsGoToTheAtlasAndOutlinesDrawBeneath) {
    Text* t = Label("Go 出发", {400, 100}, 40);
    int before = font.glyphCount();
    const UIDrawList& d = UISystem::BuildDrawList();
    EXPECT_EQ(d.indices.size(), 4u * 6);  // the space draws nothing
    EXPECT_GT(font.glyphCount(), before);
    ASSERT_EQ(d.batches.size(), 1u);
    EXPECT_EQ(d.batches[0].texture, font.atlas());
    auto* o = t->gameObject()->AddComponent<Outline>();
    o->effectColor = Color::black();
    o->effectDistance = {2, -2};
    const UIDrawList& d2 = UISystem::BuildDrawList();
    ASSERT_EQ(d2.indices.size(), 8u * 6);
    EXPECT_EQ(d2.vertices[0].r, 0);    // the stroked copy first, in the outline's colour
    EXPECT_EQ(d2.vertices[16].r, 255); // then the white glyphs
    // The stroke is wider than the glyph.
    float strokeW = d2.vertices[2].x - d2.vertices[0].x, glyphW = d2.vertices[18].x - d2.vertices[16].x;
    EXPECT_GT(strokeW, glyphW);
}

// A full atlas doubles and keeps what it holds: no glyph is made again, the old ones move to
// their place in the larger image.
TEST_F(UIText, AFullAtlasGrowsAndKeepsItsGlyphs) {
    std::shared_ptr<Font> fresh = Font::Load(FontFiles(), "Fresh");
    const AtlasGlyph first = fresh->Glyph(U'\u5000', 200, 0);
    ASSERT_FALSE(first.empty);
    const int size = fresh->atlas()->width();
    const int generation = fresh->atlasGeneration();
    int count = 1;
    while (fresh->atlas()->width() == size && count < 1000) fresh->Glyph(static_cast<char32_t>(0x5000 + count++), 200, 0);
    EXPECT_EQ(fresh->atlas()->width(), size * 2);
    EXPECT_EQ(fresh->glyphCount(), count);
    EXPECT_GT(fresh->atlasGeneration(), generation);
    const AtlasGlyph& again = fresh->Glyph(U'\u5000', 200, 0);
    EXPECT_EQ(fresh->glyphCount(), count);  // not made again
    EXPECT_FLOAT_EQ(again.uv.x, first.uv.x / 2);
    EXPECT_FLOAT_EQ(again.uv.width, first.uv.width / 2);
    EXPECT_TRUE(Inked(*fresh, again));  // its pixels moved with it
}

// One byte a glyph pixel, starting small: a fresh font's atlas is Alpha8 at its first size.
TEST_F(UIText, TheAtlasHoldsOneChannelAndStartsSmall) {
    std::shared_ptr<Font> fresh = Font::Load(FontFiles(), "Fresh");
    const std::shared_ptr<Texture>& atlas = fresh->atlas();
    EXPECT_EQ(atlas->format(), TextureFormat::Alpha8);
    EXPECT_EQ(atlas->width(), Font::kFirstAtlasSize);
    EXPECT_EQ(atlas->pixels().size(), static_cast<std::size_t>(Font::kFirstAtlasSize * Font::kFirstAtlasSize));
    const AtlasGlyph& a = fresh->Glyph(U'A', 40, 0);
    ASSERT_FALSE(a.empty);
    EXPECT_TRUE(Inked(*fresh, a));
    // Read as white with the glyph's coverage, as the shader samples it.
    const Color c = atlas->GetPixel(static_cast<int>(a.uv.x * static_cast<float>(atlas->width()) + a.width / 2),
                                    static_cast<int>(a.uv.y * static_cast<float>(atlas->height()) + 2));
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 1.0f);
}

// Small and middling texts get glyphs at their own pixel size; large ones share sizes about 3 %
// apart, so a text that grows on screen uses a few images.
TEST(FontRasterSize, ExactBelow64ThenStepsOfAboutThreePercent) {
    const std::pair<float, int> cases[] = {{0.2f, 1},   {12.4f, 12}, {12.6f, 13}, {63.4f, 63}, {64, 64},   {65.4f, 64},
                                           {66, 68},    {126, 128},  {127.4f, 128}, {131, 128}, {132, 136}, {300, 304}};
    for (const auto& [shown, made] : cases) EXPECT_EQ(Font::RasterSize(shown), made) << shown;
}

// Glyphs unused for a while (the sizes a text passed through as it grew on screen) make room for
// new ones before the atlas doubles; the ones in use stay where they are drawn from.
TEST_F(UIText, GlyphsUnusedForAWhileMakeRoomBeforeTheAtlasDoubles) {
    std::shared_ptr<Font> fresh = Font::Load(FontFiles(), "Fresh");
    std::size_t area = 0;
    int made = 0;
    while (area < static_cast<std::size_t>(Font::kFirstAtlasSize * Font::kFirstAtlasSize / 2)) {
        const AtlasGlyph& g = fresh->Glyph(static_cast<char32_t>(0x5000 + made++), 100, 0);
        area += static_cast<std::size_t>(g.width + 1) * static_cast<std::size_t>(g.height + 1);
    }
    fresh->Glyph(U'K', 40, 0);
    const int size = fresh->atlas()->width();
    tw.Step(static_cast<int>(Font::kStaleFrames) + 1);
    fresh->Glyph(U'K', 40, 0);  // still shown
    const int generation = fresh->atlasGeneration();
    int more = 0;
    while (fresh->atlasGeneration() == generation && more < 1000) fresh->Glyph(static_cast<char32_t>(0x7000 + more++), 100, 0);
    EXPECT_EQ(fresh->atlas()->width(), size);  // room made, not doubled
    const int count = fresh->glyphCount();
    EXPECT_LT(count, made + more + 1);
    EXPECT_TRUE(Inked(*fresh, fresh->Glyph(U'K', 40, 0)));
    EXPECT_TRUE(Inked(*fresh, fresh->Glyph(static_cast<char32_t>(0x7000 + more - 1), 100, 0)));
    EXPECT_EQ(fresh->glyphCount(), count);  // both kept
    fresh->Glyph(U'\u5000', 100, 0);
    EXPECT_EQ(fresh->glyphCount(), count + 1);  // an unused one went
}

// Full at its largest size, the atlas keeps the glyphs used most recently (moved, their pixels
// with them) and drops the ones unused the longest, instead of starting over.
TEST_F(UIText, AFullLargestAtlasKeepsTheGlyphsUsedMostRecently) {
    engine::testing::LogCapture log;
    std::shared_ptr<Font> fresh = Font::Load(FontFiles(), "Fresh");
    const AtlasGlyph oldest = fresh->Glyph(U'\u6000', 200, 0);
    ASSERT_FALSE(oldest.empty);
    const int generation = fresh->atlasGeneration();
    int made = 1;
    // Large glyphs, with the last few asked for again every time, until the atlas fills.
    while (log.Count("glyph atlas full") == 0 && made < 2000) {
        fresh->Glyph(static_cast<char32_t>(0x6000 + made++), 200, 0);
        for (int back = 1; back <= 3 && back < made; ++back) fresh->Glyph(static_cast<char32_t>(0x6000 + made - back), 200, 0);
    }
    ASSERT_EQ(log.Count("glyph atlas full"), 1);
    EXPECT_EQ(fresh->atlas()->width(), Font::kMaxAtlasSize);
    EXPECT_GT(fresh->atlasGeneration(), generation);
    EXPECT_LT(fresh->glyphCount(), made);  // some were dropped
    EXPECT_GT(fresh->glyphCount(), 3);
    const int count = fresh->glyphCount();
    // The newest ones are kept: asking again makes nothing, and their pixels are in place.
    for (int back = 1; back <= 3; ++back) {
        const AtlasGlyph& g = fresh->Glyph(static_cast<char32_t>(0x6000 + made - back), 200, 0);
        EXPECT_TRUE(Inked(*fresh, g)) << back;
    }
    EXPECT_EQ(fresh->glyphCount(), count);
    // The oldest, unused since, went and is made again when asked for.
    fresh->Glyph(U'\u6000', 200, 0);
    EXPECT_EQ(fresh->glyphCount(), count + 1);
    EXPECT_EQ(log.Count("starting over"), 0);
}

TEST_F(UIText, MasksClipTheirChildren) {
    RectTransform* box = UIFactory::NewNode("Box", canvas->transform(), UIPlace::At({0, 0}, {100, 100}, {100, 100}));
    box->gameObject()->AddComponent<RectMask2D>();
    UIFactory::NewImage("Inside", box->transform(), UIPlace::At({0.5f, 0.5f}, {}, {50, 50}));
    UIFactory::NewImage("Outside", box->transform(), UIPlace::At({0.5f, 0.5f}, {500, 0}, {50, 50}));
    const UIDrawList& d = UISystem::BuildDrawList();
    EXPECT_EQ(d.graphicCount, 1);
    ASSERT_EQ(d.batches.size(), 1u);
    EXPECT_TRUE(d.batches[0].clipped);
    EXPECT_EQ(d.batches[0].clip, Rect(50, 50, 100, 100));
    auto* panel = box->gameObject()->AddComponent<UIPanel>();
    panel->clipping = UIPanel::Clipping::Clip;
    panel->baseClipRegion = {0, 0, 40, 40};
    const UIDrawList& d2 = UISystem::BuildDrawList();
    ASSERT_EQ(d2.batches.size(), 1u);
    EXPECT_EQ(d2.batches[0].clip, Rect(80, 80, 40, 40));
}

TEST_F(UIText, FadeTweensRunOnUIValues) {
    Text* t = Label("Fade", {200, 50});
    auto* g = t->gameObject()->AddComponent<CanvasGroup>();
    g->alpha = 0;
    UITweens::Fade(g, 1, 0.5f)->SetDelay(1)->SetEase(Ease::Linear);
    UITweens::Color(t, Color(1, 0, 0, 1), 0.5f)->SetEase(Ease::Linear);
    UITweens::AnchorPos(t->rectTransform(), {100, 0}, 1)->SetEase(Ease::Linear);
    tw.StepSeconds(1.25f);
    EXPECT_NEAR(g->alpha, 0.5f, 0.04f);
    EXPECT_EQ(t->color, Color(1, 0, 0, 1));
    EXPECT_NEAR(t->rectTransform()->anchoredPosition().x, 100, 1e-3f);
    EXPECT_EQ(TweenManager::Kill(g), 1);
    Object::Destroy(t->gameObject());
    tw.Step();
    EXPECT_EQ(TweenManager::activeCount(), 0);
}

}  // namespace

#include "engine/ui/UITweener.h"

namespace {

TEST_F(UIText, ToolkitTweenersPlayResetAndFinish) {
    Image* img = UIFactory::NewImage("Blink", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {10, 10}));
    auto* alpha = img->gameObject()->AddComponent<TweenAlpha>();
    alpha->from = 0;
    alpha->to = 1;
    alpha->duration = 0.5f;
    alpha->SetEnabled(false);
    int finished = 0;
    alpha->onFinished.Add([&] { ++finished; });
    alpha->ResetToBeginning();
    EXPECT_EQ(img->color.a, 0);
    alpha->PlayForward();
    tw.StepSeconds(0.25f);
    EXPECT_NEAR(img->color.a, 0.5f, 0.05f);
    tw.StepSeconds(0.5f);
    EXPECT_EQ(img->color.a, 1);
    EXPECT_FALSE(alpha->enabled());
    EXPECT_EQ(finished, 1);
    alpha->Sample(0, false);
    EXPECT_EQ(img->color.a, 0);
    auto* pos = img->gameObject()->AddComponent<TweenPosition>();
    pos->to = Vector3(100, 0, 0);
    pos->duration = 1;
    pos->style = UITweener::Style::PingPong;
    tw.StepSeconds(1.5f);
    EXPECT_NEAR(img->rectTransform()->anchoredPosition().x, 50, 3);
    EXPECT_FALSE(pos->isForward());
}

}  // namespace

namespace {

// The pop-up text of a countdown: its transform's scale pulses through a sequence while the text
// and its outline fade after a delay; the drawn glyphs follow the scale.
TEST_F(UIText, PopUpTextScalesAndFadesWithItsOutline) {
    Text* t = Label("3", {200, 200}, 80);
    t->alignment = TextAnchor::MiddleCenter;
    auto* o = t->gameObject()->AddComponent<Outline>();
    o->effectColor = Color::black();
    o->effectDistance = {2, -2};
    Transform* tr = t->transform();
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::Scale(tr, Vector3(1.1f, 1.1f, 0.5f), 0.05f)->SetEase(Ease::InOutCubic));
    seq->Append(Tweens::Scale(tr, Vector3(1, 1, 0.5f), 0.2f));
    UITweens::Color(t, Color(1, 1, 1, 0), 0.5f)->SetDelay(0.5f);
    UITweens::Color(o, Color(1, 1, 1, 0), 0.5f)->SetDelay(0.5f);
    auto glyphWidth = [&] {
        const UIDrawList& d = UISystem::BuildDrawList();
        return d.vertices.size() >= 8 ? d.vertices[6].x - d.vertices[4].x : 0.0f;  // the fill glyph's quad
    };
    float w0 = glyphWidth();
    tw.StepSeconds(0.05f);
    EXPECT_NEAR(tr->localScale().x, 1.1f, 0.01f);
    EXPECT_GT(glyphWidth(), w0 * 1.05f);
    tw.StepSeconds(0.3f);
    EXPECT_NEAR(tr->localScale().x, 1, 1e-4f);
    EXPECT_EQ(t->color.a, 1);
    tw.StepSeconds(0.7f);
    EXPECT_EQ(t->color.a, 0);
    EXPECT_EQ(o->effectColor.a, 0);
    EXPECT_EQ(UISystem::BuildDrawList().graphicCount, 0);
    EXPECT_EQ(TweenManager::Kill(tr), 0);  // all done and gone
}

}  // namespace
