#pragma once
// The blending core shared by the clip player and the state machine: it binds clip tracks to the
// nodes under one root once, gathers weighted samples each frame and writes the blended values.
// A node or property that no playing clip keys this frame keeps its value. Nothing is allocated
// once a clip is bound.
#include "engine/anim/AlphaAnimatable.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Component;
class Transform;

class PoseMixer {
public:
    void SetRoot(Transform* root);
    // A slot per track of `clip` (-1 where its node is missing, logged once per clip and path).
    void Bind(const AnimationClip& clip, std::vector<int>& slots);
    void Clear();

    void Begin();
    void Add(const AnimationClip& clip, const std::vector<int>& slots, float time, float weight);
    void Apply();

private:
    struct Slot {
        Ref<Transform> node;
        Ref<Component> alphaOwner;
        AlphaAnimatable* alpha = nullptr;
        ClipProperty property = ClipProperty::LocalPosition;
        Vector4 sum;
        float weight = 0;
    };
    int FindOrAddSlot(Transform* node, ClipProperty property);

    Ref<Transform> root_;
    std::vector<Slot> slots_;
};

}  // namespace engine
