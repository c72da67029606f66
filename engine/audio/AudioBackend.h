#pragma once
// What an audio source needs of a sound output: voices that play a clip with a volume, a pitch and
// a place, and one listener. The game uses OpenAL; headless runs and tests use the null backend,
// which plays in time but makes no sound and can record every call.
#include "engine/math/Vector.h"

#include <memory>
#include <string>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    using VoiceId = int;
    virtual ~AudioBackend() = default;

    virtual std::string name() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;

    virtual void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    // Spatial voices are placed in the world and fade with distance between min and max distance;
    // the others play at the listener.
    virtual void SetSpatial(VoiceId voice, bool spatial, float minDistance, float maxDistance) = 0;
    virtual void SetPosition(VoiceId voice, Vector3 position) = 0;

    // Play starts the clip from its beginning.
    virtual void Play(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    // True while the clip is sounding (not once it has ended, been stopped or paused).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Playback position in seconds.
    virtual float Time(VoiceId voice) const = 0;

    // Engine coordinates (left-handed, y up, z forward).
    virtual void SetListener(Vector3 position, Vector3 forward, Vector3 up) = 0;
    virtual void SetMasterVolume(float volume) = 0;

    // Once per frame with the frame's unscaled step.
    virtual void Update(float unscaledDeltaTime) = 0;
};

}  // namespace engine
