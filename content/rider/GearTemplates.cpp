/*
 * Turns catalogue records into suit and helmet objects and registers a builder at each record's
 * template path. The builder keeps only the record's ID, finds the record again when it runs and
 * passes it to BuildSuit or BuildHelmet, which choose colours and shapes by comparing the record's
 * colour and model names. Materials start with "_Alpha" at 1. From then on the shell's material is
 * the source of the helmet's fade: HelmetLook reads its alpha and copies it to the other renderers
 * below.
 */
#include "content/rider/GearTemplates.h"

#include "content/mesh/ShapedPart.h"

#include "data/CatalogItemData.h"
#include "data/GameData.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <memory>

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace content {
namespace {

constexpr const char* kAlpha = "_Alpha";

// Starting at 1 matches the initial HelmetLook::_alpha, so an unfaded helmet needs no copying on
// its first frame.
std::shared_ptr<engine::Material> Lit(Color c, const std::string& name) {
    auto m = LitColor(c, name);
    m->SetFloat(kAlpha, 1);
    return m;
}

// Clamps only at the top and keeps alpha: white's red at 0.92 * 1.12 = 1.03 becomes 1.
Color Scale(Color c, float f) { return Color(std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a); }
// Linear blend from a (t = 0) to b (t = 1), with alpha taken from a. Black's red under Thunder
// goes from 0.09 to 0.09 + 0.86 * 0.18, about 0.245.
Color Mix(Color a, Color b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a);
}
// The weights add up to 1, so a grey returns its own value.
float Brightness(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The suit families share the colours and differ in shade: carbon darker, comet with a violet
// cast, the legend suits with a faint glow.
Color SuitShade(const std::string& model, Color c) {
    if (model == "Racer") return Scale(c, 1.12f);
    if (model == "Carbon") return Scale(c, 0.6f);
    if (model == "Thunder") return Mix(c, Color(0.95f, 0.8f, 0.1f), 0.18f);
    if (model == "Comet") return Mix(c, Color(0.5f, 0.15f, 0.7f), 0.2f);
    if (model == "Legend") return Scale(c, 0.85f);
    // Other model names, "Classic" among them, keep the plain colour, and no warning is logged.
    return c;
}

// "Prefab/Helmet/RacerRed" gives "RacerRed"; a path without a slash comes back whole.
std::string LastSegment(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Registers `builder` under each record's path where nothing is registered yet. The record is looked
// up again at build time: the catalogue may have been reloaded since.
template <class Record, class Find, class Build>
void RegisterEach(std::vector<Record>& records, Find find, Build build) {
    for (const Record& record : records) {
        if (record.template_.empty() || engine::Resources::LoadTemplate(record.template_)) continue;
        // The lambda captures the ID, not the record: a reference into the vector would dangle
        // once the catalogue is reloaded.
        const int id = record.ID;
        engine::Resources::RegisterTemplate(record.template_, [id, find, build]() -> GameObject* {
            GameData* data = GameData::instance();
            // `find` is a pointer to a GameData member function, which lets one template serve
            // suits and helmets. A missing catalogue or record makes the builder return null.
            const Record* r = data ? (data->*find)(id) : nullptr;
            return r ? build(*r) : nullptr;
        });
    }
}

}  // namespace

// Names are compared exactly, so "red" in lower case also ends up grey.
Color GearColor(const std::string& colorName) {
    if (colorName == "Red") return Color(0.78f, 0.11f, 0.10f);
    if (colorName == "Blue") return Color(0.11f, 0.28f, 0.78f);
    if (colorName == "Black") return Color(0.09f, 0.09f, 0.10f);
    if (colorName == "White") return Color(0.92f, 0.92f, 0.94f);
    engine::Debug::LogWarningFormat("[GearTemplates] no paint for the colour \"{}\"; grey is used", colorName);
    return Color(0.5f, 0.5f, 0.52f);
}

GameObject* BuildSuit(const SuitData& record) {
    engine::BuildScope scope;
    GameObject* suit = GameObject::Create(LastSegment(record.template_));
    auto material = Lit(SuitShade(record.modelName, GearColor(record.colorName)), record.name);
    // The glow starts from the unshaded paint, not the suit's darkened shade: red's 0.78 gives
    // 0.78 * 0.08 = 0.0624.
    if (record.modelName == "Legend") material->SetColor("_EmissionColor", Scale(GearColor(record.colorName), 0.08f));
    suit->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box(Vector3(0.36f, 0.4f, 0.2f)));
    suit->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return suit;
}

GameObject* BuildHelmet(const HelmetData& record) {
    engine::BuildScope scope;
    const std::string& model = record.modelName;
    const Color paintColor = GearColor(record.colorName);
    // Picks a trim that contrasts with the paint. Red has brightness 0.234 + 0.065 + 0.011 = 0.31,
    // below 0.35, so it gets light trim; white, at about 0.92, gets dark trim.
    const bool dark = Brightness(paintColor) < 0.35f;
    const Color trimColor = dark ? Color(0.9f, 0.9f, 0.92f) : Color(0.08f, 0.08f, 0.09f);
    const bool carbon = model == "Carbon";
    auto paint = Lit(paintColor, record.name + " Paint");
    auto trim = Lit(trimColor, record.name + " Trim");
    // Except on Carbon, the shell and the paint are one shared material. Carbon has a dark shell
    // of its own and shows the catalogue colour on the chin guard and stripe instead.
    auto shell = carbon ? Lit(Color(0.11f, 0.11f, 0.12f), record.name + " Carbon") : paint;
    auto visor = Lit(Color(0.05f, 0.07f, 0.1f), "Visor");
    visor->SetColor("_EmissionColor", Color(0.03f, 0.05f, 0.08f));

    // The shell sits on the helmet's root (the anchor is the head's centre); the head is 0.11 round.
    GameObject* helmet = GameObject::Create(LastSegment(record.template_));
    Transform* root = helmet->transform();
    const bool droid = model == "Droid";
    // The sphere's 0.14 radius leaves 0.03 of clearance around the 0.11 head.
    helmet->AddComponent<engine::MeshFilter>()->SetSharedMesh(droid ? engine::Primitives::Box(Vector3(0.27f, 0.27f, 0.29f))
                                                                     : engine::Primitives::Sphere(0.14f, 18, 12));
    helmet->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shell);
    // Must sit on the same object as the shell's renderer, because LateUpdate looks for the shell
    // there.
    helmet->AddComponent<HelmetLook>();

    if (droid) {
        auto lamp = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"), record.name + " Eye");
        lamp->SetColor(Mix(paintColor, Color(1, 1, 1), 0.35f));
        lamp->SetFloat(kAlpha, 1);
        // The box shell's front face is at z = 0.29 / 2 = 0.145, so this strip, centred at 0.146,
        // straddles it and shows 0.011 in front.
        ShapedPart("Visor", root, engine::Primitives::Box(Vector3(0.24f, 0.05f, 0.02f)), lamp, Vector3(0, 0.01f, 0.146f));
        ShapedPart("Antenna", root, engine::Primitives::Cylinder(0.008f, 0.12f, 8), trim, Vector3(0.09f, 0.19f, -0.04f));
        ShapedPart("Jaw", root, engine::Primitives::Box(Vector3(0.2f, 0.05f, 0.06f)), trim, Vector3(0, -0.1f, 0.12f));
        // Returns here so that the rounded helmet's visor and chin guard are not added as well.
        return helmet;
    }
    ShapedPart("Visor", root, engine::Primitives::Box(Vector3(0.2f, 0.07f, 0.04f)), visor, Vector3(0, 0.005f, 0.125f), Vector3(-8, 0, 0));
    ShapedPart("Chin Guard", root, engine::Primitives::Box(Vector3(0.17f, 0.05f, 0.07f)), carbon ? paint : trim,
         Vector3(0, -0.085f, 0.095f), Vector3(12, 0, 0));
    if (carbon) {
        ShapedPart("Stripe", root, engine::Primitives::Box(Vector3(0.05f, 0.02f, 0.2f)), paint, Vector3(0, 0.132f, -0.01f));
    } else if (model == "Racer") {
        ShapedPart("Spoiler", root, engine::Primitives::Box(Vector3(0.16f, 0.025f, 0.08f)), trim, Vector3(0, 0.07f, -0.14f),
                   Vector3(-20, 0, 0));
    } else if (model == "Thunder") {
        // The sign mirrors both position and roll: the left fin sits at x = -0.135 turned +15
        // degrees, the right one at +0.135 turned -15.
        for (float side : {-1.0f, 1.0f})
            ShapedPart(side < 0 ? "Fin Left" : "Fin Right", root, engine::Primitives::Box(Vector3(0.02f, 0.06f, 0.12f)),
                       trim, Vector3(0.135f * side, 0.03f, -0.03f), Vector3(0, 0, -15 * side));
    } else if (model == "Comet") {
        ShapedPart("Tail", root, engine::Primitives::Cylinder(0.045f, 0.12f, 12), trim, Vector3(0, 0.03f, -0.15f), Vector3(80, 0, 0));
    } else if (model != "Classic") {
        // "Classic" passes without a warning because the parts above already complete it; an
        // unknown model gets the same shape.
        engine::Debug::LogWarningFormat("[GearTemplates] no helmet shape for the model \"{}\"; a classic shell is used", model);
    }
    return helmet;
}

// Polls the shell instead of being told of changes, so whoever fades the helmet has to touch only
// the shell's material.
void HelmetLook::LateUpdate() {
    auto* shell = gameObject()->GetComponent<engine::Renderer>();
    std::shared_ptr<engine::Material> look = shell ? shell->sharedMaterial() : nullptr;
    if (!look) return;
    const float alpha = look->GetFloat(kAlpha);
    // Exact comparison is enough, since _alpha is a stored copy of the last value read. It spares
    // the walk over the children on frames without a change.
    if (alpha == _alpha) return;
    _alpha = alpha;
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        if (r == shell) continue;
        std::shared_ptr<engine::Material> own = r->material();
        if (!own) continue;
        // Parts follow the shell's shader too, so the Droid's unlit eye takes it at the first
        // alpha change.
        if (own->shader() != look->shader()) own->SetShader(look->shader());
        own->SetFloat(kAlpha, alpha);
    }
}

void RegisterGearTemplates() {
    // Without a catalogue nothing is registered, and a later call can still do the work.
    GameData* data = GameData::instance();
    if (!data) return;
    RegisterEach(data->suitDatas, &GameData::GetSuitDataWithID, BuildSuit);
    RegisterEach(data->helmetDatas, &GameData::GetHelmetDataWithID, BuildHelmet);
}

}  // namespace content
