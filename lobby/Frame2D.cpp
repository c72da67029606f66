/*
 * Passes colour and texture through to one material; without a material, setters do nothing and
 * the colour reads as black.
 */
#include "lobby/Frame2D.h"

#include "engine/render/Material.h"

void Frame2D::Awake() { SetColor(engine::Color::black()); }

std::shared_ptr<engine::Texture> Frame2D::texture() const { return material ? material->mainTexture() : nullptr; }

void Frame2D::SetTexture(std::shared_ptr<engine::Texture> t) {
    if (!material) return;
    material->SetMainTexture(std::move(t));
    material->SetColor(engine::Color::white());
}

engine::Color Frame2D::color() const { return material ? material->color() : engine::Color::black(); }

void Frame2D::SetColor(engine::Color c) {
    if (material) material->SetColor(c);
}

// Red alone gives the grey level because SetBright writes the same value to all three channels.
float Frame2D::bright() const { return color().r; }

void Frame2D::SetBright(float v) { SetColor({v, v, v, 1}); }
