#pragma once
// The sound output of the run. It picks the backend on first use (null when headless, else OpenAL,
// falling back to null with one log line when there is no device) and, once per frame after the
// late updates, moves the spatial sources and the listener to their transforms and lets the backend
// advance.
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem {
public:
    static AudioSystem& instance();

    AudioBackend& backend();
    bool hasBackend() const { return backend_ != nullptr; }
    // Replaces the output (tests, or a device change); sources re-create their voices on demand.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Back to "not chosen": the next use picks a backend again.
    void ResetBackend();
    // Bumped on every backend change so sources know their voice ids are stale.
    unsigned generation() const { return generation_; }

    // The per-frame step (also run by the frame hook).
    void Update(float unscaledDeltaTime);
    // Makes sure the current world calls Update every frame.
    void EnsureFrameHook();

private:
    // The audio components' side.
    friend class AudioSource;
    friend class AudioListener;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void ListenerEnabled(AudioListener* listener);
    void ListenerDisabled(AudioListener* listener);
    AudioListener* listener() const;
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused);
    const std::vector<AudioSource*>& sources() const { return sources_; }

    AudioSystem() = default;
    void chooseBackend();

    std::unique_ptr<AudioBackend> backend_;
    unsigned generation_ = 1;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    std::vector<AudioSource*> pausedByMaster_;
};

}  // namespace engine
