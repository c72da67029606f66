/*
 * Builds the bikes out of engine primitives from one table of tunings, and registers the builders
 * as templates. RegisterAll gives each row of the table two of them: BuildModel makes the visible
 * and collision model, while BuildBike makes the controller and then builds the model template
 * beneath itself, found through its path. Both builders place things from the same two numbers,
 * wheel radius and wheel base, with the origin on the ground under the rear axle and z pointing
 * forward. The name in the row ties the tuning, the catalogue record and both paths together.
 */
#include "content/bikes/BikeTemplates.h"

#include "content/bikes/BikeDecals.h"
#include "content/bikes/BikeEffects.h"
#include "content/bikes/ShadowTemplates.h"
#include "content/mesh/ShapedPart.h"
#include "data/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Resources.h"
#include "race/DistanceLOD.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeCustomizer.h"
#include "vehicle/MotorbikeModel.h"

#include <memory>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr int kBikeLayer = 9;
// Masks hold one bit per layer, so layer 11 becomes 1 << 11 = 2048, while SetLayer takes the plain
// number. Layer 10 is in the forward mask and is also the whole of limitLayerMask in BuildBike.
constexpr int kGroundLayers = (1 << 11) | (1 << 12) | (1 << 13) | (1 << 14) | (1 << 15);
constexpr int kForwardLayers = (1 << 10) | (1 << 20) | (1 << 21);

// The materials of one model. BuildModel makes a fresh set on each call, and the parts of that
// model share them, so changing one here recolours every part that uses it.
struct Paint {
    std::shared_ptr<engine::Material> paint, trim, dark, rubber, metal, seat, lamp;
};

std::shared_ptr<engine::Material> Lit(Color c, const std::string& name) { return content::LitColor(c, name); }

GameObject* Part(const std::string& name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> material, Vector3 position, Vector3 euler = Vector3::zero()) {
    return content::ShapedPart(name, parent, std::move(mesh), std::move(material), position, euler);
}

// An empty transform used as a pivot or a marker. The position is local to the parent, so offsets
// add up down the tree: a node at zero under the fork sits on the front axle.
GameObject* Node(const std::string& name, Transform* parent, Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

TransformHelper* Helper(const std::string& name, Transform* parent, Vector3 position) {
    return Node(name, parent, position)->AddComponent<TransformHelper>();
}

// A wheel: tyre, rim and a spoke bar that shows it turning. Returns the tyre's renderer.
engine::Renderer* Wheel(Transform* wheel, float radius, float width, const Paint& p) {
    // Without this quarter turn about z the wheel would lie flat like a coin.
    const Vector3 axle(0, 0, 90);  // cylinders stand along y; the axle runs along x
    GameObject* tyre = Part("Tire", wheel, engine::Primitives::Cylinder(radius, width), p.rubber, Vector3::zero(), axle);
    Part("Rim", wheel, engine::Primitives::Cylinder(radius * 0.68f, width + 0.01f), p.metal, Vector3::zero(), axle);
    // The widths step up by 0.01 so that each piece shows on the tyre's side: the rim stands out
    // 0.005 on either face and the spoke 0.01. The spoke is 1.3 radii long, less than the tyre's
    // diameter of 2, so it stays inside the wheel.
    Part("Spoke", wheel, engine::Primitives::Box(Vector3(width + 0.02f, radius * 1.3f, 0.06f)), p.dark, Vector3::zero());
    return tyre->GetComponent<engine::MeshRenderer>();
}

// Two levels of detail: every part up close; from FAR_DETAIL_DISTANCE on, a painted body block and
// a dark engine block stand in for the frame, tank, seat, panels, bars, forks and rims. The tyres
// and the shadow stay in both.
constexpr float FAR_DETAIL_DISTANCE = 35;

// Sorts the renderers that exist at the time of the call into the near level, so it has to run
// after the ordinary parts are built. Anything added to the model later belongs to neither level
// and is not switched by distance.
void AddFarDetail(GameObject* rootGo, Transform* body, const Paint& p, float wb, float r, float top) {
    std::vector<engine::MeshRenderer*> near;
    for (engine::MeshRenderer* mr : rootGo->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const std::string& name = mr->gameObject()->name();
        // The match is on the exact part name. Renaming "Tire" in Wheel or "Shadow" in BuildModel
        // would move those renderers into the near level, and they would vanish with it at a
        // distance.
        if (name != "Tire" && name != "Shadow") near.push_back(mr);
    }
    // Created only after the near list is filled, otherwise the two far blocks would land in both
    // levels. With r = 0.30 and top = 0.75 the block is 0.35 high around y = 0.625, so it spans
    // 0.45 to 0.80, about from the engine to just above the seat.
    GameObject* farBody = Part("Far Body", body, engine::Primitives::Box(Vector3(0.32f, top - r - 0.1f, wb * 0.95f)), p.paint,
                               Vector3(0, (top + r + 0.2f) * 0.5f, wb * 0.5f));
    // For r = 0.30 this spans y 0.21 to 0.51 and so overlaps the body block, which begins at 0.45;
    // no gap shows between them.
    GameObject* farEngine = Part("Far Engine", body, engine::Primitives::Box(Vector3(0.28f, 0.3f, wb * 0.55f)), p.dark,
                                 Vector3(0, r + 0.06f, wb * 0.45f));
    auto* lod = rootGo->AddComponent<DistanceLOD>();
    // One limit per level, in the order of the level numbers passed to Add: 35 for level 0, and
    // for level 1 a distance far beyond the size of a track.
    lod->Initialize({FAR_DETAIL_DISTANCE, 100000});
    for (engine::MeshRenderer* mr : near) lod->Add(0, mr);
    lod->Add(1, farBody->GetComponent<engine::MeshRenderer>());
    lod->Add(1, farEngine->GetComponent<engine::MeshRenderer>());
}

// Assembles one model and fills the fields of MotorbikeModel as it goes. Parts that move on their
// own hang under a pivot (body, handle, fork, swing arm) beneath Render, and the rest of the
// measures follow from r and wb, so a new row in the table needs no change here.
GameObject* BuildModel(const BikeTemplates::Tuning& t) {
    const float r = t.wheelRadius;
    const float wb = t.wheelBase;
    Paint p;
    p.paint = Lit(t.paint, t.name + " Paint");
    p.trim = Lit(t.trim, t.name + " Trim");
    p.dark = Lit(Color(0.12f, 0.12f, 0.13f), "Frame");
    p.rubber = Lit(Color(0.05f, 0.05f, 0.05f), "Rubber");
    p.metal = Lit(Color(0.72f, 0.72f, 0.75f), "Metal");
    p.seat = Lit(Color(0.08f, 0.07f, 0.07f), "Seat");
    p.lamp = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"), "Lamp");
    p.lamp->SetColor(Color(1.0f, 0.95f, 0.7f));

    GameObject* rootGo = GameObject::Create(t.name + " Model");
    rootGo->SetLayer(kBikeLayer);
    Transform* root = rootGo->transform();
    auto* model = rootGo->AddComponent<MotorbikeModel>();
    auto* body = rootGo->AddComponent<engine::Rigidbody>();
    body->SetMass(300);
    body->SetDrag(0);
    // Gravity and drag are off, so the physics engine neither pulls the body down nor slows it by
    // itself.
    body->SetUseGravity(false);
    auto* box = rootGo->AddComponent<engine::BoxCollider>();
    // For r = 0.30 and wb = 1.36 the box spans y 0.15 to 0.95, which keeps it clear of the road,
    // and z -0.27 to 1.63. The tyres reach from -0.30 to 1.66, so they stick out 0.03 at each end.
    box->SetCenter(Vector3(0, r + 0.25f, wb * 0.5f));
    box->SetSize(Vector3(0.5f, 0.8f, wb + 1.8f * r));
    box->SetEnabled(false);  // the race copy switches it on
    model->root = root;
    model->bodyBoxColider = box;

    // Reference points in the root's own space, since "Position" has no offset. They hang beside
    // Render and not under it, so moving the visible parts does not move them. Front lies 0.05
    // ahead of the tyre: 1.36 + 0.30 + 0.05 = 1.71 for the Street300.
    Transform* points = Node("Position", root, Vector3::zero())->transform();
    model->position.bottom = Node("Bottom", points, Vector3::zero())->transform();
    model->position.front = Node("Front", points, Vector3(0, r, wb + r + 0.05f))->transform();
    model->position.frontWheel = Node("Front Wheel", points, Vector3(0, r, wb))->transform();
    model->position.frontWheelBottom = Node("Front Wheel Bottom", points, Vector3(0, 0, wb))->transform();
    model->position.rearWheel = Node("Rear Wheel", points, Vector3(0, r, 0))->transform();
    model->position.rearWheelBottom = Node("Rear Wheel Bottom", points, Vector3::zero())->transform();
    // Reads the box's centre back, so the collider must have been placed before this line.
    model->position.bodyBoxColiderCenter = Node("Body Box Colider Center", points, box->center())->transform();

    Transform* render = Node("Render", root, Vector3::zero())->transform();
    model->render = render;

    // Frame, engine, tank, seat, side panels, tail, muffler and lamp ride on the sprung body.
    TransformHelper* bodyPart = Helper("Body", render, Vector3::zero());
    Transform* b = bodyPart->transform();
    model->body = bodyPart;
    // Height of the seat's middle, and the base for the tank, tail, lamp and bars: 0.75 on a wheel
    // of radius 0.30.
    const float top = r + 0.45f;
    Part("Frame", b, engine::Primitives::Box(Vector3(0.08f, 0.08f, wb * 0.8f)), p.dark, Vector3(0, r + 0.28f, wb * 0.48f),
         Vector3(-9, 0, 0));
    Part("Engine", b, engine::Primitives::Box(Vector3(0.3f, 0.3f, 0.38f)), p.dark, Vector3(0, r + 0.06f, wb * 0.48f));
    // The tank and the side panels leave room for the rider's knees and thighs.
    GameObject* tank = Part("Decal Tank", b, engine::Primitives::Box(Vector3(0.3f, 0.22f, 0.46f)), p.paint,
                            Vector3(0, top + 0.06f, wb * 0.64f), Vector3(-6, 0, 0));
    Part("Seat", b, engine::Primitives::Box(Vector3(0.27f, 0.08f, 0.5f)), p.seat, Vector3(0, top, wb * 0.3f));
    // The panels' inner faces lie at x = 0.14, just outside the seat, whose edge is at 0.135.
    Part("Decal Side Left", b, engine::Primitives::Box(Vector3(0.02f, 0.17f, 0.36f)), p.trim,
         Vector3(-0.15f, r + 0.3f, wb * 0.2f));
    Part("Decal Side Right", b, engine::Primitives::Box(Vector3(0.02f, 0.17f, 0.36f)), p.trim,
         Vector3(0.15f, r + 0.3f, wb * 0.2f));
    GameObject* tail = Part("Decal Tail", b, engine::Primitives::Box(Vector3(0.22f, 0.12f, 0.34f)), p.paint,
                            Vector3(0, top + 0.02f, wb * 0.04f), Vector3(10, 0, 0));
    // The cylinder stands along y; 80 degrees about x lays it nearly flat along the bike.
    GameObject* muffler = Part("Muffler", b, engine::Primitives::Cylinder(0.055f, 0.55f), p.metal,
                               Vector3(0.19f, r - 0.02f, wb * 0.16f), Vector3(80, 0, 0));
    model->muffler = muffler->transform();
    Part("Lamp", b, engine::Primitives::Sphere(0.09f), p.lamp, Vector3(0, top + 0.1f, wb * 0.95f));
    // The seat is 0.08 thick and centred on top, so top + 0.04 is exactly its upper face.
    model->riderPosition = Node("Rider Position", b, Vector3(0, top + 0.04f, wb * 0.32f))->transform();
    model->audioListener = Node("Audio Listener", b, Vector3(0, r + 0.3f, wb * 0.5f))->transform();

    // Bars with the grips the rider's hands hold.
    TransformHelper* bars = Helper("Handle", render, Vector3(0, top + 0.2f, wb * 0.86f));
    model->handle = bars;
    Part("Bar", bars->transform(), engine::Primitives::Cylinder(0.018f, 0.66f), p.dark, Vector3::zero(), Vector3(0, 0, 90));
    // The bar is 0.66 long and ends at x = 0.33 on each side, so a grip sits 0.05 in from its end.
    // The grips are children of the handle and turn with it.
    model->leftHandPosition = Node("Left Hand Position", bars->transform(), Vector3(-0.28f, 0, 0))->transform();
    model->rightHandPosition = Node("Right Hand Position", bars->transform(), Vector3(0.28f, 0, 0))->transform();

    // Fork and front wheel, pivoting at the front axle.
    TransformHelper* fork = Helper("Front Fork", render, Vector3(0, r, wb));
    model->frontFork = fork;
    // From the axle up to the height of the bars. As top is r + 0.45, this comes to 0.65 for every
    // wheel size. Leaning back 12 degrees about its middle, a leg ends about 0.01 from the axle's
    // height and depth, which is why it is shifted by -0.08 along z.
    const float forkLength = top + 0.2f - r;
    for (float side : {-1.0f, 1.0f})
        Part(side < 0 ? "Fork Left" : "Fork Right", fork->transform(),
             engine::Primitives::Box(Vector3(0.045f, forkLength, 0.045f)), p.metal,
             Vector3(0.09f * side, forkLength * 0.5f, -0.08f), Vector3(-12, 0, 0));
    Part("Mudguard", fork->transform(), engine::Primitives::Box(Vector3(0.14f, 0.03f, r * 1.2f)), p.paint,
         Vector3(0, r + 0.05f, 0));
    // The wheel has a node of its own inside the fork, so it can spin about the axle while the
    // fork, its mudguard and the legs do not. The rear wheel is set in the swing arm the same way.
    Transform* frontWheel = Node("Front Wheel", fork->transform(), Vector3::zero())->transform();
    model->frontWheel = frontWheel;
    model->frontTires[0] = Wheel(frontWheel, r, 0.11f, p);

    // Swing arm and rear wheel, about the rear axle.
    TransformHelper* arm = Helper("Swing Arm", render, Vector3(0, r, 0));
    model->swingArm = arm;
    // The box is centred half its length ahead of the axle, so it runs forward from there; the
    // tilt lifts its front end.
    Part("Arm", arm->transform(), engine::Primitives::Box(Vector3(0.06f, 0.06f, wb * 0.42f)), p.dark,
         Vector3(0.11f, 0.05f, wb * 0.21f), Vector3(-6, 0, 0));
    Transform* rearWheel = Node("Rear Wheel", arm->transform(), Vector3::zero())->transform();
    model->rearWheel = rearWheel;
    model->rearTires[0] = Wheel(rearWheel, r, 0.15f, p);

    // Hangs under the root, so movement of Render or the body does not carry it along. It floats
    // between 0.008 and 0.012 above the root's plane to keep it from flickering against the road,
    // and its length of wb + 2r reaches from tyre edge to tyre edge.
    GameObject* shadow = Part("Shadow", root, engine::Primitives::Box(Vector3(0.55f, 0.004f, wb + 2 * r)),
                              Lit(Color(0, 0, 0, 0.5f), "Shadow"), Vector3(0, 0.01f, wb * 0.5f));
    model->shadow = shadow->transform();

    // Decal slots, one per decal the shop sells: the painted tank and tail take decal 0 (the
    // bike's own paint) or the paint with one of the stripe patterns in the trim colour.
    auto* customizer = rootGo->AddComponent<MotorbikeCustomizer>();
    std::vector<std::shared_ptr<engine::Material>> decals{p.paint};
    // Starts at 1 because decal 0 is the plain paint already in the list. The base colour is white
    // so that it leaves the colours of the texture, made from paint and trim, unchanged.
    for (int i = 1; i < content::BIKE_DECAL_COUNT; ++i) {
        auto striped = Lit(Color::white(), t.name + " Decal " + std::to_string(i));
        striped->SetMainTexture(content::BikeDecalTexture(t.paint, t.trim, i));
        decals.push_back(std::move(striped));
    }
    // Adds the holders in the order of the list, so an index in decalHolders is the decal's
    // number. Each holder names the same two renderers, tank and tail, and differs only in the
    // material.
    for (const auto& material : decals) {
        MotorbikeCustomizer::RenderPair pair;
        pair.material = material;
        for (GameObject* place : {tank, tail})
            pair.meshRenderers.push_back({place->GetComponent<engine::MeshRenderer>(), 0});
        customizer->decalHolders.push_back(std::move(pair));
    }

    // Before the effects: the lamps and flashes switch their own renderers.
    AddFarDetail(rootGo, b, p, wb, r, top);
    BikeEffects::AddTo(*model, b, wb, r);

    for (TransformHelper* h : {bodyPart, bars, fork, arm}) h->Memory();
    // Comes last, when the model's fields, the decals and the effects are all in place.
    model->Refresh();
    return rootGo;
}

// Both graphs run over 0 to 1. Each key gives a position, a value and the slopes into and out of
// it: the volume falls from 1 through 0.35 at 0.45 to 0, while the pitch climbs from 0.05 through
// 0.6 at 0.6 to 1.
void SetEngineCurves(MotorbikeController& bike) {
    // The first loop is the low-revs sound and fades out as the revs climb; the second takes over
    // and rises in pitch.
    bike.engineCrossAudioVolumeGraph = engine::AnimationCurve(
        {engine::Keyframe(0, 1, 0, -1.2f), engine::Keyframe(0.45f, 0.35f, -1.2f, -0.6f), engine::Keyframe(1, 0, -0.3f, 0)});
    bike.enginePitchGraph = engine::AnimationCurve(
        {engine::Keyframe(0, 0.05f, 0.9f, 0.9f), engine::Keyframe(0.6f, 0.6f, 1, 1), engine::Keyframe(1, 1, 0.9f, 0)});
}

void SetRiderPose(MotorbikeController& bike, const BikeTemplates::Tuning& t) {
    // Sportier bikes put the rider further over the tank.
    const bool crouched = t.type == "SuperSport" || t.type == "Sport";
    // The comparison is with the whole type string, so "DualSport" is not crouched and gets 12, as
    // do the scooter, touring and adventure types.
    const float lean = crouched ? 24.0f : (t.type == "Cruiser" ? 4.0f : 12.0f);
    auto& rp = bike.riderPosition;
    // The two spine joints share the lean, 55 and 45 percent, so together they bend by the full
    // amount: 13.2 + 10.8 = 24 for a sport bike.
    rp.BIP_SPINE1 = Vector3(0, 0, lean * 0.55f);
    rp.BIP_SPINE2 = Vector3(0, 0, lean * 0.45f);
    // Left and right mirror each other by flipping the signs of x and y and keeping z; change them
    // in pairs. The limbs follow the lean: at 24 the thighs go from 70 to 84.4 and the calves from
    // -95 to -114.2, folding the legs tighter.
    rp.BIP_L_UPPERARM = Vector3(-12, 38 + lean * 0.5f, -8);
    rp.BIP_R_UPPERARM = Vector3(12, -38 - lean * 0.5f, -8);
    rp.BIP_L_FOREARM = Vector3(0, 0, -28 + lean * 0.3f);
    rp.BIP_R_FOREARM = Vector3(0, 0, -28 + lean * 0.3f);
    rp.BIP_L_THIGH = Vector3(8, -14, 70 + lean * 0.6f);
    rp.BIP_R_THIGH = Vector3(-8, 14, 70 + lean * 0.6f);
    rp.BIP_L_CALF = Vector3(0, 0, -95 - lean * 0.8f);
    rp.BIP_R_CALF = Vector3(0, 0, -95 - lean * 0.8f);
    // These two do not depend on the lean, so every type shares them.
    rp.BIP_STOP_R_THIGH = Vector3(-4, 22, 28);
    rp.BIP_STOP_R_CALF = Vector3(0, 0, -18);
}

// Makes the controller from the tuning, joins it to its catalogue record and then adds the model.
// A missing record or model template does not stop it; the bike comes back without that part.
GameObject* BuildBike(const BikeTemplates::Tuning& t) {
    GameObject* rootGo = GameObject::Create(t.name);
    auto* bike = rootGo->AddComponent<MotorbikeController>();
    const float r = t.wheelRadius;
    bike->bodyHeight = t.bodyHeight;
    bike->wheelBase = t.wheelBase;
    // The same points as the Front Wheel and Rear Wheel nodes in BuildModel; the two places have
    // to agree.
    bike->frontWheelPosition = Vector3(0, r, t.wheelBase);
    bike->rearWheelPosition = Vector3(0, r, 0);
    // Degrees of wheel turn per metre rolled.
    const float perMetre = 360.0f / (2 * 3.14159265f * r);
    bike->speedToFrontWheelRotateAngle = perMetre;
    bike->speedToRearWheelRotateAngle = perMetre;
    bike->groundLayerMask = kGroundLayers;
    bike->checkLayerMask = kGroundLayers;
    bike->forwardLayerMask = kForwardLayers;
    bike->limitLayerMask = 1 << 10;
    bike->gravityToAngle = 30;
    bike->torqueResistance = 9.943182f;
    bike->brakeTorqueResistance = 1.088701f;
    bike->CVT = t.CVT;
    bike->idleRPMRatioElse = t.CVT ? 0.9f : 0.82f;
    bike->begin2ToNGearRPMRatioElse = 0.25f;
    // The engine and gear sounds are chosen by type, for example "Engine1 Scooter", so a new type
    // in the table needs sounds with matching IDs. The skid sounds are common to all types.
    bike->engineAudio1.ID = "Engine1 " + t.type;
    bike->engineAudio2.ID = "Engine2 " + t.type;
    bike->gearUpAudio.ID = "Gear Up " + t.type;
    bike->gearDownAudio.ID = "Gear Down " + t.type;
    bike->tireBrakeSkidAudio.ID = "Tire Brake Skid";
    bike->tireCurveSkidAudio.ID = "Tire Curve Skid";
    SetEngineCurves(*bike);
    SetRiderPose(*bike, t);

    // Keeps the address of the record itself, hence the loop by reference: a copy would be gone
    // after its turn. The record must stay where it is while the bike uses it. If a name occurred
    // twice, the later record would win.
    for (MotorbikeData& record : GameData::instance()->motorbikeDatas)
        if (record.name == t.name) bike->data = &record;
    if (!bike->data) engine::Debug::LogWarning("[BikeTemplates] no catalogue record named " + t.name);

    // The model is looked up when a bike is built, not when it is registered, so the order of the
    // two registrations does not matter.
    const engine::Template* modelTemplate = engine::Resources::LoadTemplate(BikeTemplates::ModelPath(t.name));
    if (GameObject* modelGo = modelTemplate ? modelTemplate->Build(rootGo->transform()) : nullptr) {
        bike->modelOriginal = modelGo->GetComponent<MotorbikeModel>();
        // The link back from the model to its controller, which BuildModel cannot set because it
        // knows no bike.
        bike->modelOriginal->motorbike = bike;
    }
    return rootGo;
}

// Dividing by 255.0f keeps the fraction: 200 becomes 0.784, where whole-number division would give
// 0.
Color Rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f); }

// The mark painted on the road where a racer starts; its origin sits 0.25 m above the road.
GameObject* BuildStartMarker() {
    GameObject* marker = GameObject::Create("racer start");
    // The slab's middle is 0.24 below the origin and it is 0.01 thick, so with the origin at 0.25
    // it lies 0.005 to 0.015 above the road.
    Part("Mark", marker->transform(), engine::Primitives::Box(Vector3(1.4f, 0.01f, 0.25f)),
         Lit(Color(0.95f, 0.95f, 0.95f), "Start Mark"), Vector3(0, -0.24f, 0));
    return marker;
}

}  // namespace

const std::vector<BikeTemplates::Tuning>& BikeTemplates::Tunings() {
    // Built on the first call and kept until the program ends, so pointers into it stay valid.
    // Values follow the order of the fields in Tuning; swapping two of the three sizes would still
    // compile.
    static const std::vector<Tuning> tunings = {
        {"Scout125", "Scooter", true, 1.28f, 0.26f, 0.55f, Rgb(240, 200, 40), Rgb(245, 245, 245)},
        {"Street300", "Sport", false, 1.36f, 0.30f, 0.6f, Rgb(200, 30, 35), Rgb(240, 240, 240)},
        {"Rally390", "DualSport", false, 1.46f, 0.34f, 0.65f, Rgb(245, 120, 20), Rgb(30, 30, 30)},
        {"Strada500", "Touring", false, 1.48f, 0.31f, 0.6f, Rgb(40, 70, 140), Rgb(200, 200, 210)},
        {"Corsa650", "Sport", false, 1.40f, 0.30f, 0.6f, Rgb(20, 130, 70), Rgb(235, 235, 235)},
        {"Tempest700", "Adventure", false, 1.50f, 0.33f, 0.65f, Rgb(90, 95, 60), Rgb(230, 180, 40)},
        {"Vento800", "Sport", false, 1.40f, 0.30f, 0.6f, Rgb(230, 230, 235), Rgb(200, 30, 35)},
        {"Raptor890", "SuperSport", false, 1.41f, 0.30f, 0.6f, Rgb(30, 30, 35), Rgb(250, 200, 0)},
        {"Furia950", "Cruiser", false, 1.62f, 0.32f, 0.6f, Rgb(110, 20, 30), Rgb(200, 200, 200)},
        {"Apex1000", "SuperSport", false, 1.42f, 0.30f, 0.6f, Rgb(20, 60, 200), Rgb(250, 250, 250)},
        {"Zenith1100", "Sport", false, 1.44f, 0.30f, 0.6f, Rgb(120, 40, 160), Rgb(30, 30, 30)},
        {"Blade1200", "SuperSport", false, 1.43f, 0.30f, 0.6f, Rgb(0, 150, 170), Rgb(20, 20, 20)},
        {"StormRR", "SuperSport", false, 1.42f, 0.30f, 0.6f, Rgb(120, 200, 30), Rgb(20, 20, 20)},
        {"PhantomRR", "SuperSport", false, 1.42f, 0.30f, 0.6f, Rgb(60, 60, 70), Rgb(220, 20, 20)},
        {"MonarchRR", "SuperSport", false, 1.43f, 0.30f, 0.6f, Rgb(200, 160, 40), Rgb(25, 25, 30)},
    };
    return tunings;
}

// Needs the exact name, including case, and returns null when no row has it. The pointer leads
// into the shared table, so the caller must not delete it.
const BikeTemplates::Tuning* BikeTemplates::Find(const std::string& name) {
    for (const Tuning& t : Tunings())
        if (t.name == name) return &t;
    return nullptr;
}

void BikeTemplates::RegisterAll() {
    // Registering again would replace templates that live objects were built from.
    BikeEffects::RegisterTireSkidManager();
    if (!engine::Resources::LoadTemplate(MotorbikeController::RACER_START_PATH))
        engine::Resources::RegisterTemplate(MotorbikeController::RACER_START_PATH, BuildStartMarker);
    content::RegisterHalfShadowTemplates();
    // Each path is checked on its own, so a template someone registered earlier is kept and only
    // the absent ones are added. The builders capture their row by value and carry their own copy
    // of the tuning.
    for (const Tuning& t : Tunings()) {
        if (!engine::Resources::LoadTemplate(ModelPath(t.name)))
            engine::Resources::RegisterTemplate(ModelPath(t.name), [t] { return BuildModel(t); });
        if (!engine::Resources::LoadTemplate(TemplatePath(t.name)))
            engine::Resources::RegisterTemplate(TemplatePath(t.name), [t] { return BuildBike(t); });
    }
}
