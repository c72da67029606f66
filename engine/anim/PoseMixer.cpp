/*
 * Blends keyed values from several clips onto the nodes under one root. Bind turns a clip's tracks
 * into indices into one shared slot table, and tracks that key the same node and property share a
 * slot, which is what lets clips blend. A frame then runs Begin, an Add per playing clip and
 * Apply, in that order. The indices are plain positions in the table, so after Clear or a change
 * of root the clips must be bound again before the next Add.
 */
#include "engine/anim/PoseMixer.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void PoseMixer::SetRoot(Transform* root) {
    if (root_.get() == root) return;
    root_ = root;
    slots_.clear();
}

void PoseMixer::Clear() { slots_.clear(); }

int PoseMixer::FindOrAddSlot(Transform* node, ClipProperty property) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].node.get() == node && slots_[i].property == property) return static_cast<int>(i);
    Slot slot;
    slot.node = node;
    slot.property = property;
    if (property == ClipProperty::Alpha) {
        for (auto& c : node->gameObject()->components())
            if (auto* a = dynamic_cast<AlphaAnimatable*>(c.get())) {
                slot.alpha = a;
                slot.alphaOwner = c.get();
                break;
            }
        // Returning before the push leaves no slot behind, and Bind counts the track as missing
        // although its node exists.
        if (!slot.alpha) return -1;
    }
    slots_.push_back(slot);
    return static_cast<int>(slots_.size()) - 1;
}

void PoseMixer::Bind(const AnimationClip& clip, std::vector<int>& slots) {
    slots.assign(clip.tracks.size(), -1);
    Transform* root = root_.get();
    if (!root) return;
    int missing = 0;
    std::string first;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& track = clip.tracks[i];
        Transform* node = track.path.empty() ? root : root->Find(track.path);
        int slot = node ? FindOrAddSlot(node, track.property) : -1;
        if (slot < 0 && missing++ == 0) first = track.path;
        slots[i] = slot;
    }
    if (missing)
        Debug::LogWarning(fmt::format("[Animation] clip {} on {}: {} track(s) find no node, first \"{}\"", clip.name,
                                      root->gameObject()->name(), missing, first));
}

void PoseMixer::Begin() {
    for (Slot& s : slots_) {
        s.sum = {};
        s.weight = 0;
    }
}

void PoseMixer::Add(const AnimationClip& clip, const std::vector<int>& slots, float time, float weight) {
    if (weight <= 0) return;
    size_t n = std::min(slots.size(), clip.tracks.size());
    for (size_t i = 0; i < n; ++i) {
        int index = slots[i];
        if (index < 0) continue;
        Slot& s = slots_[static_cast<size_t>(index)];
        Vector4 v = clip.tracks[i].Sample(time);
        // q and -q are one rotation: keep every sample on the first one's side before summing.
        if (s.property == ClipProperty::LocalRotation && s.weight > 0 &&
            s.sum.x * v.x + s.sum.y * v.y + s.sum.z * v.z + s.sum.w * v.w < 0)
            v = v * -1.0f;
        // Weights need not add up to 1, since Apply divides by their total: values 0 and 4 with
        // weights 1 and 3 give a sum of 12 over 4, so 3.
        s.sum = s.sum + v * weight;
        s.weight += weight;
    }
}

void PoseMixer::Apply() {
    for (Slot& s : slots_) {
        if (s.weight <= 0) continue;
        Transform* node = s.node.get();
        if (!node) continue;
        Vector4 v = s.sum * (1.0f / s.weight);
        switch (s.property) {
            case ClipProperty::LocalPosition: node->SetLocalPosition(Vector3(v)); break;
            case ClipProperty::LocalRotation: node->SetLocalRotation({v.x, v.y, v.z, v.w}); break;
            case ClipProperty::LocalScale: node->SetLocalScale(Vector3(v)); break;
            case ClipProperty::Alpha:
                // The alpha pointer is raw, so the reference to its component is tested before the
                // call.
                if (s.alphaOwner) s.alpha->SetAnimatedAlpha(v.x);
                break;
            case ClipProperty::Active: {
                // A flag cannot be half set, so the mean is cut at one half: on at weight 1
                // against off at weight 3 gives 0.25, so off.
                bool on = v.x >= 0.5f;
                if (node->gameObject()->activeSelf() != on) node->gameObject()->SetActive(on);
                break;
            }
        }
    }
}

}  // namespace engine
