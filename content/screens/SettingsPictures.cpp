/*
 * Paints small textures in code and wraps them as sprites: country flags and pictures of the
 * control schemes. A flag is either a globe or a set of colour bands, taken from a table or
 * derived from a hash of the name, with the initials on top. The scheme pictures put arrows,
 * circles and pedals over a phone outline. Both makers draw everything first and end in Finish.
 * RegisterCountryFlags puts the flags into the CountryFlags registry, while scheme pictures go
 * straight back to the caller.
 */
#include "content/screens/SettingsPictures.h"

#include "content/ui/PicturePainter.h"
#include "data/GameData.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "screens/CountryFlags.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace content {

namespace {

using engine::Color;

// Takes channels from 0 to 255 and returns them as 0 to 1 with full alpha, so 51 becomes 0.2.
Color Rgb(int r, int g, int b) { return Color(static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1); }

// Bands run from left to right when vertical is set and from top to bottom otherwise, in equal
// shares.
struct FlagLook {
    bool vertical = false;
    std::vector<Color> bands;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::map<std::string, FlagLook>& FlagLooks() {
    const Color white = Rgb(250, 250, 250), red = Rgb(206, 17, 38), blue = Rgb(0, 56, 147), yellow = Rgb(252, 209, 22);
    const Color green = Rgb(0, 146, 70), black = Rgb(20, 20, 20);
    static const std::map<std::string, FlagLook> looks{
        {"United-States", {false, {Rgb(178, 34, 52), white, Rgb(60, 59, 110)}}},
        {"United-Kingdom", {false, {Rgb(1, 33, 105), white, Rgb(200, 16, 46)}}},
        {"Japan", {false, {white, red, white}}},
        {"France", {true, {blue, white, red}}},
        {"Germany", {false, {black, red, yellow}}},
        {"Spain", {false, {red, yellow, red}}},
        {"Italy", {true, {green, white, red}}},
        {"Vietnam", {false, {red, yellow, red}}},
        {"Thailand", {false, {red, white, blue, white, red}}},
        {"Indonesia", {false, {red, white}}},
        {"South-Korea", {false, {white, red, blue, white}}},
        {"China", {false, {red, yellow, red}}},
        {"Russia", {false, {white, blue, red}}},
        {"Brazil", {false, {green, yellow, blue}}},
        {"Netherlands", {false, {red, white, blue}}},
        {"Poland", {false, {white, red}}},
        {"Turkey", {false, {red, white, red}}},
        {"Sweden", {true, {blue, yellow, blue}}},
        {"Norway", {true, {red, white, blue, white, red}}},
    };
    return looks;
}

// A country without a look of its own gets two colours from its name.
FlagLook LookOf(const std::string& country) {
    auto it = FlagLooks().find(country);
    if (it != FlagLooks().end()) return it->second;
    const std::size_t h = std::hash<std::string>{}(country);
    // Reads three base-160 digits of the value and lifts each by 60, which keeps channels between
    // 60 and 219, neither very dark nor very bright. For 1000 the digits are 40, 6 and 0, giving
    // Rgb(100, 66, 60).
    auto hue = [](std::size_t v) { return Rgb(60 + static_cast<int>(v % 160), 60 + static_cast<int>((v / 160) % 160), 60 + static_cast<int>((v / 25600) % 160)); };
    // The second colour comes from higher bits of the same hash, so one name keeps its pair within
    // a run. The standard library chooses the hash, so another library may give other colours.
    return {false, {hue(h), hue(h >> 24)}};
}

// Last step of each picture: Apply comes after all pixel writes, and the sprite's rectangle covers
// the whole texture.
std::shared_ptr<engine::Sprite> Finish(std::shared_ptr<engine::Texture> texture, const std::string& name) {
    texture->Apply();
    return std::make_shared<engine::Sprite>(
        name, texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
}

// A phone on its side with its screen, optionally turned (degrees, about its centre).
void DrawPhone(engine::Texture& t, float turn) {
    const float cx = static_cast<float>(t.width()) / 2, cy = static_cast<float>(t.height()) / 2;
    const float c = std::cos(turn * 3.14159265f / 180), s = std::sin(turn * 3.14159265f / 180);
    // Half the phone's width and height. On the 200 by 120 preview they are 84 and 43.2, and at a
    // turn of 12 degrees the corners reach about 59.7 of the 60 pixels above and below the centre.
    // A larger phone or turn would be cut off.
    const float hw = static_cast<float>(t.width()) * 0.42f, hh = static_cast<float>(t.height()) * 0.36f;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // Turns the pixel's offset back into the phone's own axes, so the outline test stays a
            // plain rectangle test and the turned shape has no holes. Pixels outside are left as
            // they were.
            const float u = dx * c + dy * s, v = -dx * s + dy * c;
            if (std::fabs(u) > hw || std::fabs(v) > hh) continue;
            // The rim is 7 pixels wide at the short sides and 5 at the long ones.
            const bool screen = std::fabs(u) < hw - 7 && std::fabs(v) < hh - 5;
            t.SetPixel(x, y, screen ? Rgb(52, 70, 110) : Rgb(28, 30, 36));
        }
}

// A filled triangle pointing left (-1), right (1), up (2) or down (-2).
void DrawArrow(engine::Texture& t, float cx, float cy, float size, int way, Color color) {
    for (int y = static_cast<int>(cy - size); y <= static_cast<int>(cy + size); ++y)
        for (int x = static_cast<int>(cx - size); x <= static_cast<int>(cx + size); ++x) {
            // Scales both offsets to -1..1. The half width is (1 - along) / 2, so it is 1 at the
            // base, 0.5 in the middle and 0 at the tip.
            float along = (static_cast<float>(x) - cx) / size, across = (static_cast<float>(y) - cy) / size;
            // Swapping the axes makes the upright arrows, and negating along flips the tip, so one
            // test serves all four directions. Rows count upwards, so way 2 has its tip at the
            // largest y.
            if (way == 2 || way == -2) std::swap(along, across);
            if (way < 0) along = -along;
            // Tip at along = 1, base at along = -1.
            if (along < -1 || along > 1 || std::fabs(across) > (1 - along) / 2) continue;
            BlendPixel(t, x, y, color, 1);
        }
}

}  // namespace

std::string CountryInitials(const std::string& country) {
    std::string initials;
    bool start = true;
    for (char ch : country) {
        // A run of separators only keeps start set, so doubled or leading dashes add no letter. An
        // empty name gives an empty result.
        if (ch == '-' || ch == ' ') {
            start = true;
            continue;
        }
        // toupper is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        if (start && initials.size() < 3) initials += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        start = false;
    }
    return initials;
}

std::shared_ptr<engine::Sprite> MakeCountryFlag(const std::string& country) {
    auto texture = std::make_shared<engine::Texture>(FLAG_WIDTH, FLAG_HEIGHT, "Flag " + country);
    engine::Texture& t = *texture;
    if (country == CountryFlags::WORLD) {
        FillRect(t, 0, 0, FLAG_WIDTH, FLAG_HEIGHT, Rgb(18, 74, 140));
        const float cx = FLAG_WIDTH / 2.0f, cy = FLAG_HEIGHT / 2.0f, r = FLAG_HEIGHT * 0.38f;
        FillCircle(t, cx, cy, r, Rgb(80, 170, 230));
        FillCircle(t, cx, cy, r, Color::white(), 2.5f);
        // A meridian and the equator.
        for (int y = static_cast<int>(cy - r); y < static_cast<int>(cy + r); ++y) BlendPixel(t, static_cast<int>(cx), y, Color::white(), 0.9f);
        for (int x = static_cast<int>(cx - r); x < static_cast<int>(cx + r); ++x) BlendPixel(t, x, static_cast<int>(cy), Color::white(), 0.9f);
    } else {
        const FlagLook look = LookOf(country);
        const int n = static_cast<int>(look.bands.size());
        for (int i = 0; i < n; ++i) {
            const Color c = look.bands[static_cast<std::size_t>(i)];
            // Neighbouring bands compute their shared edge by the same formula, so rounding leaves
            // no gap: five bands across 96 pixels meet at 19, 38, 57 and 76. The horizontal case
            // counts from n - 1 - i because y grows upwards and the first band belongs on top.
            if (look.vertical) FillRect(t, FLAG_WIDTH * i / n, 0, FLAG_WIDTH * (i + 1) / n, FLAG_HEIGHT, c);
            else FillRect(t, 0, FLAG_HEIGHT * (n - 1 - i) / n, FLAG_WIDTH, FLAG_HEIGHT * (n - i) / n, c);
        }
        DrawCentredText(t, CountryInitials(country), FLAG_HEIGHT / 2 - 11, Color::white(), Color(0, 0, 0, 1), 30);
    }
    return Finish(texture, country);
}

// The globe does not depend on the game data, so it is registered even when there is none. The Has
// tests make repeated calls cheap, and both screen builders do call this.
void RegisterCountryFlags() {
    if (!CountryFlags::Has(CountryFlags::WORLD)) CountryFlags::Register(CountryFlags::WORLD, MakeCountryFlag(CountryFlags::WORLD));
    const GameData* data = GameData::instance();
    if (!data) return;
    for (const std::string& country : data->countrys)
        if (!country.empty() && !CountryFlags::Has(country)) CountryFlags::Register(country, MakeCountryFlag(country));
}

// Draws a new sprite on every call, so a caller that needs one picture several times should keep
// the pointer. Arrow is 32 by 32, Grip 48 by 48 and the previews 200 by 120.
std::shared_ptr<engine::Sprite> MakeSchemePicture(SchemePicture picture) {
    const Color arrow = Rgb(255, 200, 40), gas = Rgb(60, 190, 90), brake = Rgb(220, 60, 50);
    const Color clear(0, 0, 0, 0);
    if (picture == SchemePicture::Arrow) {
        auto texture = std::make_shared<engine::Texture>(32, 32, "Scheme arrow");
        FillRect(*texture, 0, 0, 32, 32, clear);
        DrawArrow(*texture, 16, 16, 14, 1, arrow);
        return Finish(texture, "Scheme arrow");
    }
    if (picture == SchemePicture::Grip) {
        auto texture = std::make_shared<engine::Texture>(48, 48, "Scheme grip");
        FillRect(*texture, 0, 0, 48, 48, clear);
        FillCircle(*texture, 24, 24, 20, Rgb(230, 230, 235), 6);
        FillRect(*texture, 21, 8, 27, 40, Rgb(230, 230, 235));
        return Finish(texture, "Scheme grip");
    }
    auto texture = std::make_shared<engine::Texture>(200, 120, "Scheme preview");
    engine::Texture& t = *texture;
    // The shapes cover only part of the texture, so the rest is first set to transparent.
    FillRect(t, 0, 0, t.width(), t.height(), clear);
    const bool tilt = picture == SchemePicture::Tilt1 || picture == SchemePicture::Tilt2;
    // The phone goes first because the controls are painted over it.
    DrawPhone(t, tilt ? 12.0f : 0.0f);
    switch (picture) {
        case SchemePicture::Buttons:
            DrawArrow(t, 45, 45, 12, -1, arrow);
            DrawArrow(t, 75, 45, 12, 1, arrow);
            FillRect(t, 118, 32, 142, 58, brake);
            FillRect(t, 150, 32, 174, 58, gas);
            break;
        case SchemePicture::Touch1:
        case SchemePicture::Touch2:
            // A finger on each side: a sideways drag to steer, and a vertical one or a hold.
            FillCircle(t, 60, 55, 10, Rgb(240, 220, 200));
            DrawArrow(t, 38, 55, 8, -1, arrow);
            DrawArrow(t, 82, 55, 8, 1, arrow);
            FillCircle(t, 145, 55, 10, Rgb(240, 220, 200));
            // Touch1 has an upward arrow for gas and a downward one for brake, while Touch2 marks
            // the right finger with a circle in the brake colour.
            if (picture == SchemePicture::Touch1) {
                DrawArrow(t, 145, 78, 8, 2, gas);
                DrawArrow(t, 145, 32, 8, -2, brake);
            } else {
                FillCircle(t, 145, 55, 16, brake, 3);
            }
            break;
        case SchemePicture::Tilt1:
        case SchemePicture::Tilt2:
            DrawArrow(t, 22, 60, 12, -1, arrow);
            DrawArrow(t, 178, 60, 12, 1, arrow);
            // Tilt1 has both pedals. Tilt2 has only the brake, moved to 134..158, the middle of
            // the space the two pedals take up.
            if (picture == SchemePicture::Tilt1) FillRect(t, 118, 34, 142, 58, brake);
            FillRect(t, picture == SchemePicture::Tilt1 ? 150 : 134, 34, picture == SchemePicture::Tilt1 ? 174 : 158, 58,
                    picture == SchemePicture::Tilt1 ? gas : brake);
            break;
        default: break;
    }
    return Finish(texture, "Scheme preview");
}

}  // namespace content
