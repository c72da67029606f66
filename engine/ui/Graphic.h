#pragma once
// Things the UI draws. Graphic is the base: a colour (its alpha is the widget's alpha), a depth
// among the graphics of its panel (equal depths keep the tree's order), and whether presses hit it.
//  Image: a sprite, plain, nine-sliced or filled (horizontal, vertical, radial 90/180/360), the
//    canvas image and the toolkit sprite alike. Without a sprite it is a plain colour rectangle.
//  RawImage: a whole texture (or a part by uvRect), such as a camera's render texture.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <memory>

namespace engine {

class Sprite;
class Texture;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    int depth = 0;
    // Set by a button's transition; multiplies the colour when drawn.
    Color transitionTint = Color::white();

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    RectTransform* rectTransform() const;
    // Adds the graphic's geometry, placed by `x`, over `rect` (its own space), tinted by `tint`.
    virtual void Populate(UIDrawList& list, const UIXform& x, const Rect& rect, Color tint) = 0;
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    // Where the graphic can put pixels, in its node's space, when drawn over `rect`.
    virtual Rect InkBounds(const Rect& rect) const { return rect; }
    void Awake() override;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Origins: Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: 0 bottom left,
    // 1 top left, 2 top right, 3 bottom right. Radial180 and Radial360: 0 bottom, 1 left (Radial360:
    // right), 2 top, 3 right (Radial360: left).
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    void SetNativeSize();
    void Populate(UIDrawList& list, const UIXform& x, const Rect& rect, Color tint) override;
    std::shared_ptr<Texture> mainTexture() const override;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    void Populate(UIDrawList& list, const UIXform& x, const Rect& rect, Color tint) override;
    std::shared_ptr<Texture> mainTexture() const override { return texture; }
};

}  // namespace engine
