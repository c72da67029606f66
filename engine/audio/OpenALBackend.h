#pragma once
// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip (made on first use and
// kept while the backend lives).
#include "engine/audio/AudioBackend.h"

#include <map>

namespace engine {

class OpenALBackend final : public AudioBackend {
public:
    // Opens the default output device, or the one named. Null when there is none; `error` says why.
    static std::unique_ptr<OpenALBackend> Open(std::string* error = nullptr, const char* deviceName = nullptr);
    ~OpenALBackend() override;

    std::string name() const override { return "OpenAL (" + deviceName_ + ")"; }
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
    void SetMasterVolume(float volume) override;
    void Update(float unscaledDeltaTime) override {}

private:
    OpenALBackend() = default;
    unsigned source(VoiceId voice) const;
    unsigned buffer(const std::shared_ptr<const AudioClip>& clip);

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::string deviceName_;
    std::map<VoiceId, unsigned> sources_;
    struct Buffer {
        std::shared_ptr<const AudioClip> clip;
        unsigned id = 0;
    };
    std::map<const AudioClip*, Buffer> buffers_;
    VoiceId next_ = 1;
    bool sourceLimitLogged_ = false;
};

}  // namespace engine
