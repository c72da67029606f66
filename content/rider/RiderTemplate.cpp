/*
 * Builds riders from primitives and registers them as templates. BuildRiderModel creates the
 * skeleton, hangs the listed parts on its bones, adds the suit dresser, helmet anchor, shadow,
 * clips and ragdoll, and finally a RiderModel that refers to them. BuildRider wraps such a model
 * in a RiderController tied to a catalogue record. RegisterRiderTemplates offers both forms, bare
 * models and complete riders, along with the player shader and the gear. Parts, ragdoll and
 * skeleton share the bone table's numbering and have to change together.
 */
#include "content/rider/RiderTemplate.h"

#include "content/rider/GearTemplates.h"
#include "content/rider/RiderRagdoll.h"
#include "content/rider/RiderSkeleton.h"
#include "content/rider/RiderSuit.h"
#include "data/GameData.h"
#include "vehicle/RagdollController.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <span>
#include <string>

using engine::GameObject;
using engine::Material;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace content {
namespace {

enum class Look { Suit, Skin, Glove, Boot };

// One shaped part on a bone: along the segment to `toward` (a child bone) or, without one, a box
// or sphere at `offset`. `size` is (radius) for capsules, (width, height, extra length) for boxes
// along a segment, the full size for loose boxes, (radius) for spheres.
struct PartSpec {
    int bone;
    // Must be a direct child of `bone`, since its local position is taken as the segment; -1 marks
    // a loose part.
    int toward;
    PrimitiveType shape;
    Vector3 size;
    Vector3 offset;
    Look look;
    // Becomes the object's name. "Suit" has a meaning beyond that: BuildRiderModel searches for it
    // to find the part that carries the suit.
    std::string name;
};

constexpr PrimitiveType kCapsule = PrimitiveType::Capsule;
constexpr PrimitiveType kBox = PrimitiveType::Cube;
constexpr PrimitiveType kSphere = PrimitiveType::Sphere;

const std::vector<PartSpec>& Parts() {
    static const std::vector<PartSpec> parts = [] {
        std::vector<PartSpec> p = {
            {1, -1, kBox, {0.30f, 0.14f, 0.22f}, {0, 0.03f, 0}, Look::Suit, "Hips"},
            {2, 11, kCapsule, {0.13f, 0, 0}, {}, Look::Suit, "Belly"},
            {11, 12, kBox, {0.34f, 0.20f, 0.04f}, {}, Look::Suit, "Suit"},
            {12, 13, kBox, {0.36f, 0.20f, 0.04f}, {}, Look::Suit, "Chest"},
            {13, 14, kCapsule, {0.045f, 0, 0}, {}, Look::Skin, "Neck"},
            {14, -1, kSphere, {0.11f, 0, 0}, {0, 0.07f, 0.02f}, Look::Skin, "Head"},
        };
        // The left limbs; the right ones are the same, 4 bones on for a leg and 8 for an arm.
        const PartSpec leftLeg[] = {
            {3, 4, kCapsule, {0.075f, 0, 0}, {}, Look::Suit, "Thigh"},
            {4, 5, kCapsule, {0.06f, 0, 0}, {}, Look::Suit, "Shin"},
            {5, 6, kBox, {0.09f, 0.08f, 0.06f}, {}, Look::Boot, "Boot"},
            {6, -1, kBox, {0.08f, 0.05f, 0.06f}, {0, 0, 0.02f}, Look::Boot, "Toe"},
        };
        const PartSpec leftArm[] = {
            {15, 16, kCapsule, {0.05f, 0, 0}, {}, Look::Suit, "Shoulder"},
            {16, 17, kCapsule, {0.05f, 0, 0}, {}, Look::Suit, "Upper Arm"},
            {17, 18, kCapsule, {0.045f, 0, 0}, {}, Look::Suit, "Forearm"},
            {18, -1, kBox, {0.08f, 0.04f, 0.10f}, {0, 0, 0.04f}, Look::Glove, "Glove"},
            {19, 20, kCapsule, {0.012f, 0, 0}, {}, Look::Glove, "Thumb"},
            {20, -1, kBox, {0.02f, 0.02f, 0.03f}, {0, 0, 0.015f}, Look::Glove, "Thumb Tip"},
            {21, 22, kCapsule, {0.014f, 0, 0}, {}, Look::Glove, "Fingers"},
            {22, -1, kBox, {0.06f, 0.02f, 0.03f}, {0, 0, 0.015f}, Look::Glove, "Finger Tips"},
        };
        // Adds each left part and its right twin: "Thigh" on bones 3 to 4 becomes "Left Thigh"
        // there and "Right Thigh" on 7 to 8. Offsets are copied without mirroring, which works
        // because the limb offsets all have x = 0.
        auto sides = [&p](std::span<const PartSpec> left, int toRight) {
            for (const PartSpec& l : left) {
                PartSpec r = l;
                r.bone += toRight;
                // A loose part's -1 must stay -1; shifted by 4 it would name bone 3 as its target.
                if (r.toward >= 0) r.toward += toRight;
                p.push_back(l);
                p.back().name = "Left " + l.name;
                r.name = "Right " + l.name;
                p.push_back(r);
            }
        };
        sides(leftLeg, 4);
        sides(leftArm, 8);
        return p;
    }();
    return parts;
}

// `rgb` must point to three floats. Each call makes a new material, so models do not share their
// colours or their fade.
std::shared_ptr<Material> MakeMaterial(const char* name, const float rgb[3]) {
    auto m = std::make_shared<Material>(engine::Shader::Default(), name);
    m->SetColor(engine::Color(rgb[0], rgb[1], rgb[2], 1));
    // The respawn flicker fades the rider through this.
    m->SetFloat("_Alpha", 1);
    return m;
}

// Places one part in its bone's local space. Segment parts are centred halfway to the child bone
// and turned to point at it; loose ones take their offset and stay unrotated.
GameObject* MakePart(const PartSpec& spec, Transform* bone, const std::shared_ptr<Material>& material) {
    auto* part = GameObject::Create(spec.name, bone);
    std::shared_ptr<engine::Mesh> mesh;
    Transform* t = part->transform();
    if (spec.toward >= 0) {
        Vector3 d = RiderBones()[static_cast<size_t>(spec.toward)].position;
        float len = d.magnitude();
        t->SetLocalPosition(d * 0.5f);
        if (spec.shape == kCapsule) {
            // The extra radius makes neighbouring limbs overlap at the joints: a thigh of 0.418
            // gets a height of 0.418 + 0.075 = 0.493.
            mesh = engine::Primitives::Capsule(spec.size.x, len + spec.size.x, 12, 4);
            // The capsule mesh stands along y, so up is the direction to turn from.
            t->SetLocalRotation(Quaternion::FromToRotation(Vector3::up(), d));
        } else {
            // A box carries its length in z, the axis LookRotation points along the segment. The
            // "Suit" part is about 0.161 + 0.04 = 0.201 long.
            mesh = engine::Primitives::Box({spec.size.x, spec.size.y, len + spec.size.z});
            t->SetLocalRotation(Quaternion::LookRotation(d));
        }
    } else {
        t->SetLocalPosition(spec.offset);
        // Anything but a sphere becomes a box here, so a capsule needs a `toward` bone.
        mesh = spec.shape == kSphere ? engine::Primitives::Sphere(spec.size.x, 16, 10) : engine::Primitives::Box(spec.size);
    }
    part->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return part;
}

}  // namespace

// BuildRider finds a look by exact name, so a catalogue rider needs an entry here with the same
// name.
const std::vector<RiderLook>& RiderLooks() {
    static const std::vector<RiderLook> looks = {
        {"RiderLeo", {0.86f, 0.68f, 0.55f}, {0.75f, 0.12f, 0.10f}, 1.0f},
        {"RiderMika", {0.95f, 0.80f, 0.70f}, {0.12f, 0.30f, 0.75f}, 0.96f},
        {"RiderRafa", {0.62f, 0.45f, 0.33f}, {0.15f, 0.15f, 0.17f}, 1.03f},
        {"RiderYuki", {0.93f, 0.78f, 0.64f}, {0.90f, 0.90f, 0.92f}, 0.97f},
    };
    return looks;
}

// The order of the steps matters: bones come before the parts and bodies that hang on them, and
// RiderModel is filled in last from objects that already exist.
GameObject* BuildRiderModel(const RiderLook& look, Transform* parent) {
    engine::BuildScope scope;
    auto* root = GameObject::Create(look.name, parent);
    auto* subRoot = GameObject::Create("Sub Root", root->transform());
    // Height scales the sub root only, so the shadow, a child of the root, keeps its size for
    // every rider.
    subRoot->transform()->SetLocalScale(Vector3::one() * look.height);

    // Skeleton: table order is creation order, so the hierarchy walk meets the bones in it.
    std::vector<Transform*> bones;
    for (const RiderBone& b : RiderBones()) {
        // The parent's transform is already in `bones` because the table lists parents first.
        Transform* parentBone = b.parent < 0 ? subRoot->transform() : bones[static_cast<size_t>(b.parent)];
        auto* bone = GameObject::Create(b.name, parentBone);
        bone->transform()->SetLocalPosition(b.position);
        bones.push_back(bone->transform());
    }

    const float glove[3] = {0.10f, 0.10f, 0.11f};
    const float boot[3] = {0.05f, 0.05f, 0.05f};
    // One material per look, shared by all the parts that wear it.
    auto suitMaterial = MakeMaterial("Suit", look.suit);
    auto skinMaterial = MakeMaterial("Skin", look.skin);
    auto gloveMaterial = MakeMaterial("Glove", glove);
    auto bootMaterial = MakeMaterial("Boot", boot);

    GameObject* suit = nullptr;
    for (const PartSpec& spec : Parts()) {
        const auto& m = spec.look == Look::Suit ? suitMaterial
                        : spec.look == Look::Skin ? skinMaterial
                        : spec.look == Look::Glove ? gloveMaterial
                                                   : bootMaterial;
        GameObject* part = MakePart(spec, bones[static_cast<size_t>(spec.bone)], m);
        if (spec.name == "Suit") suit = part;
    }
    // Relies on Parts() containing a part named "Suit"; without one `suit` would still be null
    // here.
    auto* dresser = suit->AddComponent<RiderSuit>();
    dresser->body = subRoot->transform();
    // Suit-look parts hold this same pointer, and RiderSuit picks the renderers to change by
    // comparing it. Skin, gloves and boots hold others and are left alone.
    dresser->applied = suitMaterial;

    auto* helmetPosition = GameObject::Create("Helmet Position", bones[14]);
    // Same offset as the head sphere, so the anchor is the head's centre, around which helmets are
    // modelled.
    helmetPosition->transform()->SetLocalPosition({0, 0.07f, 0.02f});

    // A soft shadow on the ground, shown only while the rider stands beside a bike.
    auto* shadow = GameObject::Create("Shadow", root->transform());
    // The small lift keeps the quad from flickering against the ground at the same height; the 90
    // degree turn lays it flat.
    shadow->transform()->SetLocalPosition({0, 0.01f, 0});
    shadow->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    auto shade = std::make_shared<Material>(engine::Shader::Find("Shadow"), "Rider Shadow");
    shade->SetColor(engine::Color(0, 0, 0, 0.45f));
    shadow->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Quad(0.7f, 0.5f));
    shadow->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shade);
    shadow->SetActive(false);

    auto* animation = subRoot->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    // A clip that fails to load is skipped without a message, and the model is still built with
    // the others.
    for (const std::string& clipName : RiderClipNames())
        if (auto clip = engine::AnimationClip::Load(RiderClipFile(clipName))) animation->AddClip(clip, clipName);

    // Needs the complete bone list. The root is passed, not the sub root, so the controller ends
    // up beside RiderModel.
    RagdollController* ragdoll = BuildRiderRagdoll(root->transform(), bones, animation);

    auto* model = root->AddComponent<RiderModel>();
    model->root = root->transform();
    model->subRoot = subRoot->transform();
    model->ragdoll = ragdoll;
    model->suit = suit;
    model->helmetPosition = helmetPosition->transform();
    // Called with the hierarchy complete and the references above set; Refresh follows it.
    model->bip.Initialize(root->transform(), model->bipObjectFirstWord);
    model->Refresh();
    return root;
}

engine::AnimationCurve FlickeringCurve() {
    // Blinks between faint and full for the immunity after a respawn (read at 3 x the seconds
    // since the respawn); it never reaches 0, so the slow turn-off always brings the rider back.
    std::vector<engine::Keyframe> keys;
    // Makes 31 keys from time 0 to 15, 0.5 apart, alternating 1 and 0.25. Read at 3 x the seconds,
    // they last 5 seconds and one full blink takes a third of a second.
    for (int i = 0; i <= 30; ++i) keys.emplace_back(0.5f * static_cast<float>(i), i % 2 == 0 ? 1.0f : 0.25f);
    return engine::AnimationCurve(std::move(keys));
}

GameObject* BuildRider(RiderData& record) {
    const RiderLook* look = nullptr;
    for (const RiderLook& l : RiderLooks())
        if (l.name == record.name) look = &l;
    // Checked before anything is created, so an unknown name leaves no half-built rider behind.
    if (!look) {
        engine::Debug::LogWarningFormat("[RiderTemplate] no rider model named {}; the rider is not made", record.name);
        return nullptr;
    }
    engine::BuildScope scope;
    auto* root = GameObject::Create(record.name);
    GameObject* modelObject = BuildRiderModel(*look, root->transform());
    auto* model = modelObject->GetComponent<RiderModel>();
    auto* rider = root->AddComponent<RiderController>();
    // The controller keeps a pointer to the caller's record, not a copy, so the record has to
    // outlive the rider.
    rider->data = &record;
    rider->modelOriginal = model;
    // Found by the name BuildRiderModel gives it; if it is missing, the controller's field is left
    // alone.
    if (Transform* shadow = modelObject->transform()->Find("Shadow")) rider->shawdow = shadow->gameObject();
    rider->flickeringCurve = FlickeringCurve();
    // Closes the link the ragdoll builder could not make, as the controller did not exist then. A
    // bare model from its own template has no rider set here.
    if (RagdollController* ragdoll = model->ragdoll.get()) ragdoll->rider = rider;
    return root;
}

void RegisterRiderTemplates() {
    engine::Shader player;
    player.name = "Rider/Player";
    // Alpha blending and the transparent queue let a faded rider show what is behind him.
    player.blend = engine::BlendMode::AlphaBlend;
    player.renderQueue = engine::RenderQueue::Transparent;
    engine::Shader::Register(player);
    // The models come from the fixed looks and need no catalogue, so they are registered before
    // the check for one. Each lambda holds its own copy of the look.
    for (const RiderLook& look : RiderLooks())
        engine::Resources::RegisterTemplate(std::string(RIDER_MODEL_FOLDER) + "/" + look.name,
                                            [look] { return BuildRiderModel(look); });
    RegisterGearTemplates();
    GameData* data = GameData::instance();
    if (!data) return;
    for (RiderData& record : data->riderDatas) {
        if (record.template_.empty()) continue;
        const int id = record.ID;
        // The record is looked up again at build time: the catalogue may have been reloaded since.
        engine::Resources::RegisterTemplate(record.template_, [id]() -> GameObject* {
            GameData* d = GameData::instance();
            RiderData* r = d ? d->GetRiderDataWithID(id) : nullptr;
            return r ? BuildRider(*r) : nullptr;
        });
    }
}

}  // namespace content
