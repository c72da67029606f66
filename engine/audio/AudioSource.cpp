#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

#include <algorithm>

namespace engine {

AudioSource::AudioSource() { AudioSystem::instance().Register(this); }

AudioSource::~AudioSource() {
    auto& sys = AudioSystem::instance();
    if (voice_ && backendGeneration_ == sys.generation()) sys.backend().DestroyVoice(voice_);
    sys.Unregister(this);
}

int AudioSource::ensureVoice() {
    auto& sys = AudioSystem::instance();
    if (voice_ && backendGeneration_ == sys.generation()) return voice_;
    AudioBackend& b = sys.backend();
    backendGeneration_ = sys.generation();
    voice_ = b.CreateVoice();
    b.SetClip(voice_, clip_);
    b.SetLoop(voice_, loop_);
    b.SetVolume(voice_, outputVolume());
    b.SetPitch(voice_, pitch_);
    b.SetSpatial(voice_, spatial(), minDistance_, maxDistance_);
    return voice_;
}

// Setters reach the output only once the source has a voice; the voice starts from these values.
#define WITH_VOICE(call)                                                                        \
    do {                                                                                        \
        auto& sys_ = AudioSystem::instance();                                                   \
        if (voice_ && backendGeneration_ == sys_.generation()) sys_.backend().call;            \
    } while (0)

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    paused_ = false;
    WITH_VOICE(SetClip(voice_, clip_));
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    WITH_VOICE(SetLoop(voice_, loop_));
}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
    WITH_VOICE(SetVolume(voice_, outputVolume()));
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    WITH_VOICE(SetPitch(voice_, pitch_));
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    WITH_VOICE(SetVolume(voice_, outputVolume()));
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Mathf::Clamp01(blend);
    WITH_VOICE(SetSpatial(voice_, spatial(), minDistance_, maxDistance_));
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    minDistance_ = std::max(minDistance, 0.0f);
    maxDistance_ = std::max(maxDistance, minDistance_);
    WITH_VOICE(SetSpatial(voice_, spatial(), minDistance_, maxDistance_));
}

#undef WITH_VOICE

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("[Audio] cannot play a disabled audio source" +
                          (gameObject() ? " on " + gameObject()->name() : std::string()));
        return;
    }
    auto& sys = AudioSystem::instance();
    sys.EnsureFrameHook();
    int v = ensureVoice();
    paused_ = false;
    SyncPosition();
    sys.backend().Play(v);
    if (sys.paused()) sys.SetPaused(true);  // a source started under the master pause waits with the rest
}

void AudioSource::Stop() {
    paused_ = false;
    auto& sys = AudioSystem::instance();
    if (voice_ && backendGeneration_ == sys.generation()) sys.backend().Stop(voice_);
}

void AudioSource::Pause() {
    auto& sys = AudioSystem::instance();
    if (!voice_ || backendGeneration_ != sys.generation() || !sys.backend().IsPlaying(voice_)) return;
    paused_ = true;
    sys.backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    auto& sys = AudioSystem::instance();
    if (voice_ && backendGeneration_ == sys.generation() && !sys.paused()) sys.backend().Resume(voice_);
}

bool AudioSource::isPlaying() const {
    auto& sys = AudioSystem::instance();
    return voice_ && backendGeneration_ == sys.generation() && sys.backend().IsPlaying(voice_);
}

float AudioSource::time() const {
    auto& sys = AudioSystem::instance();
    return voice_ && backendGeneration_ == sys.generation() ? sys.backend().Time(voice_) : 0.0f;
}

void AudioSource::Awake() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SyncPosition() {
    auto& sys = AudioSystem::instance();
    if (!voice_ || backendGeneration_ != sys.generation() || !spatial()) return;
    if (Transform* t = transform()) sys.backend().SetPosition(voice_, t->position());
}

Component* AudioSource::CloneInto(GameObject* target) const {
    auto* c = target->AddComponent<AudioSource>();
    c->clip_ = clip_;
    c->loop_ = loop_;
    c->volume_ = volume_;
    c->pitch_ = pitch_;
    c->mute_ = mute_;
    c->spatialBlend_ = spatialBlend_;
    c->minDistance_ = minDistance_;
    c->maxDistance_ = maxDistance_;
    c->playOnAwake_ = playOnAwake_;
    c->SetEnabled(enabled());
    return c;
}

}  // namespace engine
