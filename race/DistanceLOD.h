#pragma once
// Picks a model's level of detail by its smoothed distance to the race camera. Levels run from the
// most detailed; a level's renderers are switched only when the level's state changes.
#include "foundation/floatAverage.h"

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Renderer;
}

class DistanceLOD : public engine::Behaviour {
public:
    class Data {
    public:
        float distance = 0;  // the level serves up to this smoothed distance
        // The distance as authored, before the quality's bias: a copy of a model woken before
        // must not take the bias twice. Negative until the first wake.
        float _authoredDistance = -1;
        std::vector<engine::Ref<engine::Renderer>> renderers;
        bool _enabled = true;

        bool enabled() const { return _enabled; }
        // Switches the level's renderers when the state changes.
        void SetEnabled(bool value);
        // Switches them whatever the recorded state.
        void Apply(bool value);
    };

    static constexpr int AVERAGE_SAMPLES = 5;

    // The point distances are measured from (the race camera), shared by every instance.
    static inline engine::Ref<engine::Transform> target;
    // The lowest level the distance rule may pick, shared by every instance; the options reset it.
    static inline int beginLevel = 0;

    std::vector<Data> datas;
    int datasLength = 0;
    engine::Ref<engine::Transform> _transform;
    floatAverage _distanceAverage{AVERAGE_SAMPLES};
    float _distance = 0;
    int _level = 0;
    Data* _data = nullptr;
    // Always show the highest level of detail, whatever the distance.
    bool forceHighestLOD = false;

    // One enabled level per distance, without renderers.
    void Initialize(const std::vector<float>& distances);
    // Appends a renderer to a level; a missing renderer is ignored.
    void Add(int level, engine::Renderer* renderer);
    void SetForceLOD(bool force) { forceHighestLOD = force; }
    // The level shown now (the last one handled).
    int level() const { return _level; }

    void Awake() override;
    void Update() override;

private:
    void Show(int level);
};
