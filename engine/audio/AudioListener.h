#pragma once
// The ears of the scene: the enabled listener that was enabled last hears the spatial sounds from
// its transform. Master volume and master pause act on every source.
#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Behaviour {
public:
    AudioListener() = default;
    ~AudioListener() override;

    void OnEnable() override;
    void OnDisable() override;
    Component* CloneInto(GameObject* target) const override;

    // The listener in use, or null.
    static AudioListener* current();

    static float volume();
    static void SetVolume(float volume);
    // Pausing holds every playing source; un-pausing resumes exactly those.
    static bool pause();
    static void SetPause(bool pause);
};

}  // namespace engine
