/*
 * Advances the particle systems, turns the world's cameras and renderers into a FrameRecord and
 * passes it to the backend. RenderFrame drives the rest: it builds a pass for each live camera,
 * adds flares to one screen camera, renders, keeps the record in last_ and finally reports
 * visibility changes. EnsureHooked has to run in a world before its render phase calls
 * RenderFrame. Game callbacks run between these steps and may destroy objects, which is why
 * handles are tested again around them. Screenshots are a separate path that reads pixels back
 * from the backend.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Notify.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ColliderPointers.h"
#include "engine/render/LODGroup.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace engine {
namespace {

// Inherits the ReadPixels and ReadWindowPixels that return false, so screenshots end in a logged
// error with this backend.
class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    void Render(const FrameRecord&) override {}
};

}  // namespace

std::unique_ptr<RenderBackend> CreateNullBackend() { return std::make_unique<NullBackend>(); }

int FrameRecord::drawCallCount() const {
    int n = 0;
    for (auto& p : passes) n += static_cast<int>(p.draws.size());
    return n;
}

int FrameRecord::triangleCount() const {
    size_t n = 0;
    for (auto& p : passes)
        for (auto& d : p.draws) {
            // Three indices make a triangle, and a submesh index past the mesh's count adds
            // nothing.
            if (d.mesh && d.submesh < d.mesh->subMeshCount()) n += d.mesh->submeshes[static_cast<size_t>(d.submesh)].size() / 3;
            // A particle counts as two triangles, so 10 particles add 20.
            if (d.particles) n += static_cast<size_t>(d.particles->particleCount()) * 2;
        }
    return static_cast<int>(n);
}

int FrameRecord::CountDraws(const Renderer* r) const {
    int n = 0;
    for (auto& p : passes)
        for (auto& d : p.draws)
            if (d.renderer == r) ++n;
    return n;
}

// Returns null when the camera drew nothing this frame; the pointer goes into passes and lasts
// only as long as that record's list.
const CameraPass* FrameRecord::PassOf(const Camera* c) const {
    for (auto& p : passes)
        if (p.camera == c) return &p;
    return nullptr;
}

RenderSystem& RenderSystem::instance() {
    static RenderSystem s;
    return s;
}

RenderSystem::RenderSystem() : backend_(CreateNullBackend()) {}

// A null argument installs the null backend, so backend_ is never null and can be used without a
// check.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> b) { backend_ = b ? std::move(b) : CreateNullBackend(); }

// Decided by name: a backend that also calls itself "null" would have its cameras skipped while
// recording is off.
bool RenderSystem::isNull() const { return std::strcmp(backend_->name(), "null") == 0; }

void RenderSystem::EnsureHooked() {
    World* w = World::current();
    // The world's own subsystem slot shows whether it is hooked, so repeated calls do nothing and
    // a new world is hooked on the next call.
    if (!w || w->HasSubsystem(FrameSubsystem::Render)) return;
    w->SetSubsystem(FrameSubsystem::Render, [] { RenderSystem::instance().RenderFrame(); });
    ColliderPointers::EnsureHooked();
}

// Copies the camera's values, works out which detail levels may show, culls, collects the draws
// and sorts them. Matrices and vectors are stored by value, but objects by pointer.
void RenderSystem::BuildPass(Camera* cam, CameraPass& pass, long long frame) {
    pass.camera = cam;
    pass.target = cam->targetTexture.get();
    pass.pixelRect = cam->pixelRect();
    pass.view = cam->worldToCameraMatrix();
    pass.projection = cam->projectionMatrix();
    Transform* t = cam->transform();
    pass.position = t->position();
    pass.forward = t->forward();
    pass.right = t->right();
    pass.up = t->up();
    pass.farClip = cam->farClipPlane;
    pass.clearFlags = cam->clearFlags;
    pass.background = cam->backgroundColor;

    // Levels of detail first: renderers of a group's other levels are skipped for this camera.
    std::unordered_map<const Renderer*, bool> lodAllowed;
    for (LODGroup* g : LODGroup::all()) {
        // A disabled or inactive group adds no entries, so it holds back none of its renderers.
        if (!g->alive() || !g->enabled || !g->gameObject() || !g->gameObject()->activeInHierarchy()) continue;
        int active = g->ActiveLOD(*cam);
        for (int i = 0; i < g->lodCount(); ++i)
            for (auto& r : g->GetLODs()[static_cast<size_t>(i)].renderers)
                if (Renderer* rr = r.get()) {
                    // A renderer listed in several levels stays allowed if one of them is active.
                    // One that is in no group has no entry and passes the later test.
                    bool& a = lodAllowed.try_emplace(rr, false).first->second;
                    a = a || i == active;
                }
    }

    const Camera::Culling culling = cam->MakeCulling();
    // A part whose box shows under this many pixels high draws its mesh's coarser stand-in, if any
    // (the quality's LOD bias keeps detail further out).
    constexpr float kFarDetailPixels = 12;
    const float pixelsAtUnitDistance =
        cam->orthographic ? 0 : pass.pixelRect.height / (2 * std::tan(cam->fieldOfView() * Mathf::Deg2Rad * 0.5f));
    // A bias of 2 lowers the limit to 6 pixels and 0.5 raises it to 24; the floor of 0.01 keeps
    // the divisor above zero.
    const float farDetailBelow = kFarDetailPixels / std::max(0.01f, QualitySettings::lodBias());
    for (Renderer* r : Renderer::all()) {
        if (!r->isActiveAndEnabled()) continue;
        int layer = r->gameObject()->layer();
        if (!(cam->cullingMask & (1 << layer))) continue;
        auto lod = lodAllowed.find(r);
        if (lod != lodAllowed.end() && !lod->second) {
            ++pass.culled;
            continue;
        }
        auto* ps = dynamic_cast<ParticleSystem*>(r);
        // A renderer that is neither a particle system nor a mesh renderer ends up without a mesh
        // and is skipped below.
        auto* mr = ps ? nullptr : dynamic_cast<MeshRenderer*>(r);
        Mesh* mesh = mr ? mr->mesh() : nullptr;
        if (!ps && (!mesh || mesh->vertices.empty())) continue;
        if (ps && ps->particleCount() == 0) continue;
        Bounds b = r->bounds();
        if (!cam->ShouldDraw(b, layer, culling)) {
            ++pass.culled;
            continue;
        }
        // Marked before the submeshes are looked at, so a renderer in view counts as visible even
        // if each of its submeshes is then skipped.
        r->MarkVisible(frame);
        float dist = Vector3::Distance(pass.position, b.center);
        // Compares the box diagonal in pixels with the limit, multiplied out so that a distance of
        // zero needs no division. At 935 pixels per unit and a limit of 12, a diagonal of 1 turns
        // coarse beyond about 78 units.
        if (mesh && pixelsAtUnitDistance > 0 && b.extents.magnitude() * 2 * pixelsAtUnitDistance < farDetailBelow * dist)
            if (Mesh* coarse = mesh->FarDetail()) mesh = coarse;
        Matrix4x4 model = r->transform()->localToWorldMatrix();
        auto& mats = r->sharedMaterials();
        if (ps) {
            DrawCall d;
            d.renderer = r;
            d.particles = ps;
            // Particles without a material are still recorded, in the transparent queue, whereas a
            // null material slot drops a mesh's submesh.
            d.material = mats.empty() ? nullptr : mats[0].get();
            d.model = model;
            d.distance = dist;
            d.queue = d.material ? d.material->renderQueue() : RenderQueue::Transparent;
            pass.draws.push_back(d);
            continue;
        }
        // Counted on the mesh chosen above, so the submesh indices fit the mesh stored in the draw
        // even when it is the coarse one.
        int subs = mesh->subMeshCount();
        for (int s = 0; s < subs; ++s) {
            if (mesh->submeshes[static_cast<size_t>(s)].empty()) continue;
            // Slots beyond the materials reuse the last one, as extra submeshes do.
            Material* m = mats.empty() ? Primitives::DefaultMaterial().get()
                                       : mats[std::min(static_cast<size_t>(s), mats.size() - 1)].get();
            if (!m) continue;
            DrawCall d;
            d.renderer = r;
            d.mesh = mesh;
            d.submesh = s;
            d.material = m;
            d.model = model;
            d.distance = dist;
            d.queue = m->renderQueue();
            pass.draws.push_back(d);
        }
    }
    // Stable, so draws with equal keys, such as submeshes of one renderer in the same queue, keep
    // the order they were added in.
    std::stable_sort(pass.draws.begin(), pass.draws.end(), [](const DrawCall& a, const DrawCall& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Both queues are equal at this point, so testing one is enough. sortingOrder matters only
        // above 2500, where it outranks distance.
        bool transparent = a.queue > 2500;
        if (transparent) {
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            return a.distance > b.distance;
        }
        return a.distance < b.distance;
    });
}

// Meant to run once per frame, for one camera: a second call would pass the same frame time to
// Fade again.
void RenderSystem::BuildFlares(Camera* cam, CameraPass& pass) {
    // Unscaled time keeps the fade moving while the game's time scale is zero.
    const float dt = Time::unscaledDeltaTime();
    for (LensFlare* flare : LensFlare::all()) {
        if (!flare->isActiveAndEnabled()) continue;
        const Vector3 at = flare->transform()->position();
        const Vector3 v = cam->WorldToViewportPoint(at);
        const bool inView = v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
        bool shown = inView;
        if (inView) {
            const Vector3 toward = at - pass.position;
            // Anything solid toward the flare hides it, however far (the anchor may sit close by).
            shown = !Physics::Raycast(pass.position, toward.normalized(), pass.farClip, flare->occludingLayers,
                                      QueryTriggerInteraction::Ignore);
        }
        // Called for hidden flares too, so they can fade out. A flare that has left the viewport
        // is still drawn while some visibility remains, but not once it is behind the camera.
        flare->Fade(shown, dt);
        if (flare->visibility() <= 0 || v.z <= 0) continue;
        FlareDraw d;
        d.flare = flare;
        d.viewport = Vector2(v.x, v.y);
        const Color c = flare->color;
        // Brightness scales the colour channels only; alpha stays as set.
        d.color = Color(c.r * flare->brightness, c.g * flare->brightness, c.b * flare->brightness, c.a);
        d.visibility = flare->visibility();
        pass.flares.push_back(d);
    }
}

void RenderSystem::RenderFrame() {
    long long frame = Time::frameCount();
    std::vector<std::pair<Ref<GameObject>, std::vector<Ref<GameObject>>>> hits;
    for (ParticleSystem* ps : ParticleSystem::all())
        if (ps->isActiveAndEnabled()) {
            // Particles advance even with the null backend, since this loop comes before the early
            // return.
            ps->Simulate(ps->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime(), frame);
            if (ps->collision.enabled) {
                auto hit = ps->TakeCollisions();
                if (!hit.empty()) hits.emplace_back(ps->gameObject(), std::move(hit));
            }
        }
    // Told after every system has moved: a receiver may make or destroy particle systems.
    for (auto& [source, others] : hits)
        for (const Ref<GameObject>& other : others) {
            // An earlier receiver may have destroyed either object, so both handles are tested for
            // each pair.
            if (!source || !other) continue;
            GameObject* from = source.get();
            GameObject* to = other.get();
            Notify(to, [from](Behaviour& b) { b.OnParticleCollision(from); });
            // Tested again because the first notification may have destroyed one of the two.
            if (source && other) Notify(from, [to](Behaviour& b) { b.OnParticleCollision(to); });
        }

    // With nothing to read the lists, camera passes, camera callbacks and visibility reports are
    // all skipped. last_ becomes an empty record with the frame number, so it keeps no pointers
    // from older frames.
    if (!recording_ && isNull()) {
        Renderer::SetLastRenderFrame(frame);
        last_ = FrameRecord();
        last_.frame = frame;
        return;
    }

    FrameRecord rec;
    rec.frame = frame;
    rec.width = Screen::width();
    rec.height = Screen::height();
    // Without a sun the record keeps its defaults, a black light pointing straight down.
    if (Light* sun = Light::Sun()) {
        rec.sunDirection = sun->transform()->forward();
        rec.sunColor = sun->color * sun->intensity;
    }
    rec.ambient = RenderSettings::ambientLight;
    rec.fog = RenderSettings::fog;
    rec.fogMode = RenderSettings::fogMode;
    rec.fogColor = RenderSettings::fogColor;
    rec.fogDensity = RenderSettings::fogDensity;
    rec.fogStart = RenderSettings::fogStartDistance;
    rec.fogEnd = RenderSettings::fogEndDistance;
    rec.skyTop = RenderSettings::skyTopColor;
    rec.skyHorizon = RenderSettings::skyHorizonColor;
    rec.skyGround = RenderSettings::skyGroundColor;

    auto cams = Camera::allCameras();
    // Cameras drawing into textures go first, so the screen's cameras can show what they drew.
    std::stable_partition(cams.begin(), cams.end(), [](Camera* c) { return c->targetTexture != nullptr; });
    // The flare belongs to the view the player watches: the main camera, or else the last camera
    // drawing to the screen.
    Camera* flareCamera = nullptr;
    // The last screen camera in the list wins here, and the main camera replaces it only if it is
    // in the list and draws to the screen.
    for (Camera* cam : cams)
        if (!cam->targetTexture) flareCamera = cam;
    if (Camera* main = Camera::main(); main && !main->targetTexture && std::find(cams.begin(), cams.end(), main) != cams.end())
        flareCamera = main;
    // Receivers may switch cameras off or make new ones: the list is held by handles.
    std::vector<Ref<Camera>> drawn;
    for (Camera* cam : cams) {
        Ref<Camera> live(cam);
        Notify(cam->gameObject(), [](Behaviour& b) { b.OnPreCull(); });
        // OnPreCull may have destroyed this camera or switched it off, and then it gets no pass.
        if (!live || !live->isActiveAndEnabled()) continue;
        CameraPass pass;
        BuildPass(cam, pass, frame);
        if (cam == flareCamera) BuildFlares(cam, pass);
        rec.passes.push_back(std::move(pass));
        drawn.push_back(live);
    }
    // Runs after all passes are built, so moving an object in OnPreRender no longer changes this
    // frame's matrices or culling.
    for (const Ref<Camera>& cam : drawn)
        if (cam) Notify(cam->gameObject(), [](Behaviour& b) { b.OnPreRender(); });
    Renderer::SetLastRenderFrame(frame);
    backend_->Render(rec);
    // Stored before OnPostRender, so receivers already find this frame in lastFrame().
    last_ = std::move(rec);
    for (const Ref<Camera>& cam : drawn)
        if (cam) Notify(cam->gameObject(), [](Behaviour& b) { b.OnPostRender(); });
    ReportVisibility();
}

// Collects the changes first and notifies afterwards, because a receiver may create or destroy
// renderers, which must not happen while the list is being walked.
void RenderSystem::ReportVisibility() {
    std::vector<std::pair<Ref<Renderer>, bool>> changed;
    for (Renderer* r : Renderer::all()) {
        const bool visible = r->isVisible();
        if (visible == r->reportedVisible) continue;
        // Updated before anyone is told, so a change is reported once.
        r->reportedVisible = visible;
        changed.emplace_back(r, visible);
    }
    for (const auto& [r, visible] : changed) {
        if (!r) continue;
        if (visible) Notify(r->gameObject(), [](Behaviour& b) { b.OnBecameVisible(); });
        else Notify(r->gameObject(), [](Behaviour& b) { b.OnBecameInvisible(); });
    }
}

bool RenderSystem::WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
    // A 2 x 2 image needs 16 bytes; a larger buffer is accepted and the surplus ignored.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Debug::LogError("Screenshot: no image to write");
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // With the error code this call does not throw; if the folder cannot be made, the write below
    // fails and logs it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // PNG rows run top to bottom.
    const std::uint8_t* last = rgba.data() + static_cast<size_t>(h - 1) * w * 4;
    // The buffer holds the bottom row first, so writing starts at its last row and steps
    // backwards. For 4 x 3 pixels it starts at byte 32 with a stride of -16 and ends with the row
    // at byte 0.
    int ok = stbi_write_png(path.c_str(), w, h, 4, last, -w * 4);
    if (!ok) Debug::LogError("Screenshot: cannot write " + path);
    return ok != 0;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // The backend fills in the size along with the pixels.
    if (!backend_->ReadPixels(px, w, h)) {
        Debug::LogError(std::string("Screenshot: the ") + backend_->name() + " renderer has no image (run with a window)");
        return false;
    }
    return WritePng(path, w, h, px);
}

bool RenderSystem::SaveWindowScreenshot(const std::string& path) {
    std::vector<std::uint8_t> px;
    // Here the size goes in as a request, unlike in SaveScreenshot, and is also the size of the
    // PNG.
    const int w = Screen::windowWidth(), h = Screen::windowHeight();
    if (!backend_->ReadWindowPixels(px, w, h)) {
        Debug::LogError(std::string("Screenshot: the ") + backend_->name() + " renderer has no image (run with a window)");
        return false;
    }
    return WritePng(path, w, h, px);
}

}  // namespace engine
