#pragma once
// The catalogue's suits and helmets, at their records' template paths ("Prefab/Suit/<model><colour>",
// "Prefab/Helmet/<model><colour>"). A suit is an object whose renderer carries the suit's material
// (putting a suit on copies only that material); a helmet is built from primitives like the bikes,
// shaped by its model ("Classic", "Racer", "Carbon", "Thunder", "Comet", "Droid") and painted in its
// colour ("Red", "Blue", "Black", "White").
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <string>

namespace engine {
class GameObject;
}
class HelmetData;
class SuitData;

namespace content {

// Carries the respawn flicker of the helmet's shell (the renderer on the helmet's root, the one the
// player's rider takes a copy of) to the visor and trim, so the whole helmet fades.
class HelmetLook : public engine::Behaviour {
public:
    void LateUpdate() override;

private:
    float _alpha = 1;
};

// The paint of a catalogue colour name; an unknown name is logged and gives grey.
engine::Color GearColor(const std::string& colorName);
engine::GameObject* BuildSuit(const SuitData& record);
engine::GameObject* BuildHelmet(const HelmetData& record);
// Registers a template for every suit and helmet of the catalogue (idempotent).
void RegisterGearTemplates();

}  // namespace content
