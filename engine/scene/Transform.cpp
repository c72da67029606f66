/*
 * Stores local poses and composes world poses lazily. Setters write a local value and call
 * MarkChanged, which flags the node and what lies under it; the next read finds the flag, and
 * Refresh recomputes from the parent's cached pose. World-space setters convert their value into
 * the parent's space and end in the same local setters. SetParent uses Detach and AttachTo to keep
 * parent_ and the parent's children_ in step, while the World holds the lists of roots. The
 * changed list and the counters are static, shared by the whole process and used here without a
 * lock.
 */
#include "engine/scene/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
// Plain float equality, so the smallest difference counts as a change. A NaN never equals itself,
// so setting one always goes through.
bool Exact(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Exact(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

Transform::~Transform() {
    if (changedSlot_ < 0) return;
    // Out of the changed list: the last entry takes this one's place.
    Transform* last = changed_.back();
    // With A, B, C listed, destroying A moves C into slot 0 and leaves C, B. If this is the last
    // entry itself, it is written over itself and then popped.
    changed_[static_cast<std::size_t>(changedSlot_)] = last;
    last->changedSlot_ = changedSlot_;
    changed_.pop_back();
}

// The swap hands over the list without copying, and clear drops whatever the caller's vector held
// before. With their slots back at -1 the transforms can be listed again, but their destructors no
// longer remove them from anywhere, so the caller must finish with the pointers before any of them
// is destroyed.
void Transform::TakeChanged(std::vector<Transform*>& out) {
    out.swap(changed_);
    changed_.clear();
    for (Transform* t : out) t->changedSlot_ = -1;
}

void Transform::MarkChanged() {
    ++sceneChangeCount_;
    // Listed even when already dirty: a reader may have taken it without reading its pose.
    if (watched_ && changedSlot_ < 0) {
        changedSlot_ = static_cast<std::int64_t>(changed_.size());
        changed_.push_back(this);
    }
    // Stopping here keeps repeated moves cheap: a hundred sets without a read walk the subtree
    // once and raise changeCount_ once. sceneChangeCount_ above still rises each time.
    if (dirty_) return;
    dirty_ = true;
    inverseDirty_ = true;
    ++changeCount_;
    for (Transform* c : children_) c->MarkChanged();
}

void Transform::Refresh() const {
    // The local matrix as Matrix4x4::TRS builds it, and the product as Matrix4x4's operator*
    // forms it, with the terms that are known to be zero or one left out: the same numbers,
    // a fraction of the work.
    const Quaternion& q = localRotation_;
    const Vector3& s = localScale_;
    float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    // Each row of l is one column of the local matrix: the three rotated axes, each times its
    // scale, then the translation.
    float l[4][3] = {{(1 - (yy + zz)) * s.x, (xy + wz) * s.x, (xz - wy) * s.x},
                     {(xy - wz) * s.y, (1 - (xx + zz)) * s.y, (yz + wx) * s.y},
                     {(xz + wy) * s.z, (yz - wx) * s.z, (1 - (xx + yy)) * s.z},
                     {localPosition_.x, localPosition_.y, localPosition_.z}};
    auto& m = world_.matrix.m;
    if (parent_) {
        // Brings the parent up to date first, and through it the whole chain above. That order
        // keeps the rule MarkChanged relies on: a node is never clean under a dirty parent.
        const WorldPose& p = parent_->Cached();
        const auto& pm = p.matrix.m;
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) m[c][r] = pm[0][r] * l[c][0] + pm[1][r] * l[c][1] + pm[2][r] * l[c][2];
        // Only the translation column adds the parent's own translation. With no rotation, a
        // parent at x = 1 with scale 2 puts a child at local x = 3 at 2 * 3 + 1 = 7.
        for (int r = 0; r < 3; ++r) m[3][r] = pm[0][r] * l[3][0] + pm[1][r] * l[3][1] + pm[2][r] * l[3][2] + pm[3][r];
        world_.rotation = p.rotation * localRotation_;
        // Scales multiply per axis, so skew from a rotated child under an unevenly scaled parent
        // shows in the matrix but not in this value.
        world_.scale = Vector3::Scale(p.scale, localScale_);
    } else {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r) m[c][r] = l[c][r];
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    m[0][3] = m[1][3] = m[2][3] = 0;
    m[3][3] = 1;
    world_.position = parent_ ? Vector3(m[3][0], m[3][1], m[3][2]) : localPosition_;
    dirty_ = false;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // Must come before the inverseDirty_ test, since the inverse is taken from the refreshed
    // matrix. MarkChanged sets both flags together, so a valid inverse never sits beside a dirty
    // pose.
    const WorldPose& w = Cached();
    if (inverseDirty_) {
        inverse_ = w.matrix.inverse();
        inverseDirty_ = false;
    }
    return inverse_;
}

void Transform::SetLocalPosition(Vector3 p) {
    if (Exact(p, localPosition_)) return;
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotationExact(Quaternion q) {
    if (Exact(q, localRotation_)) return;
    localRotation_ = q;
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    if (Exact(s, localScale_)) return;
    localScale_ = s;
    MarkChanged();
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the local one is inverse(parent) * q. Normalizing keeps
    // rounding errors from building up over repeated turns.
    SetLocalRotationExact((parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized());
}

Vector3 Transform::TransformPoint(Vector3 p) const { return Cached().matrix.MultiplyPoint3x4(p); }

// Undoes the chain from the root down: each level takes the parent's result, then removes its own
// translation, rotation and scale in that order. An axis with zero scale has no inverse and yields
// 0 instead of infinity.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 r = Quaternion::Inverse(localRotation_) * (local - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const { return Cached().matrix.MultiplyVector(v); }

// The same walk as for a point, without subtracting the translation: a vector has no place.
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
    Vector3 r = Quaternion::Inverse(localRotation_) * local;
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

// In Self space v is turned by this rotation but not scaled, so a length of 1 moves one world unit
// whatever the scale.
void Transform::Translate(Vector3 v, Space space) {
    if (space == Space::World)
        SetPosition(position() + v);
    else
        SetPosition(position() + TransformDirection(v));
}

void Transform::Translate(Vector3 v, const Transform* relativeTo) {
    if (relativeTo)
        SetPosition(position() + relativeTo->TransformDirection(v));
    else
        SetPosition(position() + v);
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // The position stays put either way.
    if (space == Space::Self)
        SetLocalRotationExact((localRotation_ * q).normalized());
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotationExact((localRotation_ * Quaternion::AngleAxis(angle, axis)).normalized());
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point, then adds the point back: 180 degrees about y through the
    // origin takes (1, 0, 0) to (-1, 0, 0). The second step turns the object by the same angle, so
    // it keeps facing the point the same way.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it
    // was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// A root has no parent list, so its place is looked up among its scene's roots. Without a world, a
// scene or an entry there, the answer is 0.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto* w = World::current();
        if (!w) return 0;
        auto* s = w->FindScene(gameObject()->scene().handle());
        if (!s) return 0;
        auto it = std::find(s->roots.begin(), s->roots.end(), gameObject());
        return it == s->roots.end() ? 0 : static_cast<int>(it - s->roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
        auto it = std::find(list->begin(), list->end(), this);
        if (it == list->end()) return;
        list->erase(it);
        // Clamped after the removal, so the index counts places among the remaining siblings. With
        // three children, 2 is the largest useful index and puts this one last. Order does not
        // affect the pose, so nothing is marked changed.
        index = std::clamp(index, 0, static_cast<int>(list->size()));
        list->insert(list->begin() + index, this);
        return;
    }
    auto* w = World::current();
    if (!w) return;
    auto* s = w->FindScene(gameObject()->scene().handle());
    if (!s) return;
    auto it = std::find(s->roots.begin(), s->roots.end(), gameObject());
    if (it == s->roots.end()) return;
    s->roots.erase(it);
    index = std::clamp(index, 0, static_cast<int>(s->roots.size()));
    s->roots.insert(s->roots.begin() + index, gameObject());
}

// Any index beyond the list is clamped to its end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself, which is how SetParent also refuses to put a node under
// itself. Null gives false.
bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

// Each part is matched against direct children only, and the first living one with that name is
// taken. There is no backtracking: if two children are called "Body", only the first is searched
// for "Wheel".
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->alive() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // Each SetParent call erases from children_, so the loop runs over a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose and the scene must be read before Detach, which clears parent_ and with it
    // the meaning of the local values.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    World* w = World::current();
    int sceneHandle = gameObject()->scene().handle();
    Detach();
    // parent_ is null by now in either case, so the object is dropped from the roots before it is
    // added under its new place.
    if (!parent_ && w) w->RemoveRoot(gameObject());
    if (newParent) {
        AttachTo(newParent, -1);
    } else if (w) {
        w->AddRoot(gameObject(), sceneHandle);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            // Gives the scale that restores the old one: a world scale of 6 under a parent of 2
            // becomes 3. Under a zero parent scale the old world value is kept as the local one.
            auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
            SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
        } else {
            SetLocalScale(ws);
        }
    }
    if (w) w->RefreshActive(gameObject());
}

// Does not leave an earlier parent, so Detach must have run first. A negative index, or one past
// the end, appends.
void Transform::AttachTo(Transform* p, int index) {
    parent_ = p;
    // A new parent can change the object's activity and its body, not only its pose.
    NoteSceneChange();
    MarkChanged();
    if (index < 0 || index >= static_cast<int>(p->children_.size()))
        p->children_.push_back(this);
    else
        p->children_.insert(p->children_.begin() + index, this);
}

void Transform::Detach() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Takes the scene from the old root while parent_ still leads there; after the next line the
    // way up is gone.
    gameObject()->sceneHandle_ = parent_->root()->gameObject()->sceneHandle_;
    parent_ = nullptr;
    NoteSceneChange();
    MarkChanged();
}

// Writes into the transform the target already has and returns it. Only the local pose is copied,
// not the parent or children, and the rotation is taken exactly, without normalizing again.
Component* Transform::CloneInto(GameObject* target) const {
    Transform* t = target->transform();
    t->SetLocalPosition(localPosition_);
    t->SetLocalRotationExact(localRotation_);
    t->SetLocalScale(localScale_);
    return t;
}

}  // namespace engine
