#pragma once
// A silent output that keeps time: a voice plays for its clip's length divided by its pitch, then
// stops (or wraps when looping). Tests switch recording on to see every call a voice was given.
#include "engine/audio/AudioBackend.h"

#include <map>
#include <vector>

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool spatial = false;
        float minDistance = 1.0f, maxDistance = 500.0f;
        Vector3 position;
        bool playing = false;
        bool paused = false;
        float time = 0.0f;
        int plays = 0;  // how many times Play was called
    };
    struct Call {
        VoiceId voice;
        std::string what;  // "clip", "loop", "volume", "pitch", "spatial", "position", "play", "stop", "pause", "resume"
        float value;
    };

    std::string name() const override { return "null"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetSpatial(VoiceId voice, bool spatial, float minDistance, float maxDistance) override;
    void SetPosition(VoiceId voice, Vector3 position) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void SetListener(Vector3 position, Vector3 forward, Vector3 up) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void Update(float unscaledDeltaTime) override;

    // ---- inspection ----
    const Voice* voice(VoiceId id) const;
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    Vector3 listenerPosition() const { return listenerPosition_; }
    Vector3 listenerForward() const { return listenerForward_; }
    float masterVolume() const { return masterVolume_; }

    // Recording is off by default so long headless runs keep no history.
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<Call>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Calls of one kind to one voice (any voice when `voice` is 0).
    int Count(VoiceId voice, const std::string& what) const;
    std::vector<float> Values(VoiceId voice, const std::string& what) const;

private:
    Voice* find(VoiceId id);
    void record(VoiceId voice, const char* what, float value);

    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    Vector3 listenerPosition_, listenerForward_{0, 0, 1};
    float masterVolume_ = 1.0f;
    bool recording_ = false;
    std::vector<Call> calls_;
};

}  // namespace engine
