/*
 * Passes a listener's enabling, disabling and destruction on to the shared AudioSystem, whose list
 * decides which one is heard; the static functions read and set that system's master volume and
 * pause.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

// Leaves no pointer to a destroyed listener in the system's list; removing one that is already
// gone does nothing.
AudioListener::~AudioListener() { AudioSystem::instance().ListenerDisabled(this); }

void AudioListener::OnEnable() {
    auto& sys = AudioSystem::instance();
    sys.ListenerEnabled(this);
    sys.EnsureFrameHook();
}

void AudioListener::OnDisable() { AudioSystem::instance().ListenerDisabled(this); }

Component* AudioListener::CloneInto(GameObject* target) const {
    auto* c = target->AddComponent<AudioListener>();
    c->SetEnabled(enabled());
    return c;
}

AudioListener* AudioListener::current() { return AudioSystem::instance().listener(); }
float AudioListener::volume() { return AudioSystem::instance().masterVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::instance().SetMasterVolume(volume); }
bool AudioListener::pause() { return AudioSystem::instance().paused(); }
void AudioListener::SetPause(bool pause) { AudioSystem::instance().SetPaused(pause); }

}  // namespace engine
