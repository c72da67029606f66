/*
 * Keeps a source's settings in its own fields and mirrors them to a backend voice that is created
 * on the first Play. Setters store the value first and forward it only if liveBackend() finds a
 * voice belonging to the current backend; ensureVoice() copies the fields into a new voice. A
 * source is registered with the AudioSystem from construction to destruction, which lets the
 * system move it every frame and hold it under the master pause.
 */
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
    // A voice from a replaced backend is not destroyed here, since its number could belong to
    // another source in the new one.
    if (AudioBackend* b = liveBackend()) b->DestroyVoice(voice_);
    AudioSystem::instance().Unregister(this);
}

int AudioSource::ensureVoice() {
    auto& sys = AudioSystem::instance();
    // A matching generation proves that the voice was made by the backend now in use. If the
    // backend was replaced after voice 3 was made, the numbers differ and a new voice is created
    // from the stored settings.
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
AudioBackend* AudioSource::liveBackend() const {
    auto& sys = AudioSystem::instance();
    return voice_ && backendGeneration_ == sys.generation() ? &sys.backend() : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    // A pause belongs to the old clip; clearing it makes a later UnPause do nothing instead of
    // resuming the voice with the new one.
    paused_ = false;
    if (AudioBackend* b = liveBackend()) b->SetClip(voice_, clip_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioBackend* b = liveBackend()) b->SetLoop(voice_, loop_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
    if (AudioBackend* b = liveBackend()) b->SetVolume(voice_, outputVolume());
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (AudioBackend* b = liveBackend()) b->SetPitch(voice_, pitch_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioBackend* b = liveBackend()) b->SetVolume(voice_, outputVolume());
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Mathf::Clamp01(blend);
    if (AudioBackend* b = liveBackend()) b->SetSpatial(voice_, spatial(), minDistance_, maxDistance_);
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    minDistance_ = std::max(minDistance, 0.0f);
    // The range is kept from inverting: distances of 10 and 5 become 10 and 10, and -1 and 5
    // become 0 and 5.
    maxDistance_ = std::max(maxDistance, minDistance_);
    if (AudioBackend* b = liveBackend()) b->SetSpatial(voice_, spatial(), minDistance_, maxDistance_);
}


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
    // Placed before the start, so a 3D sound does not begin at the position left from an earlier
    // play.
    SyncPosition();
    sys.backend().Play(v);
    if (sys.paused()) sys.SetPaused(true);  // a source started under the master pause waits with the rest
}

void AudioSource::Stop() {
    paused_ = false;
    if (AudioBackend* b = liveBackend()) b->Stop(voice_);
}

void AudioSource::Pause() {
    AudioBackend* b = liveBackend();
    // Only a sounding voice is marked as paused, so UnPause cannot start a source that was stopped
    // or had ended.
    if (!b || !b->IsPlaying(voice_)) return;
    paused_ = true;
    b->Pause(voice_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioBackend* b = liveBackend();
    // Under the master pause the mark is cleared but the voice stays silent.
    if (b && !AudioSystem::instance().paused()) b->Resume(voice_);
}

bool AudioSource::isPlaying() const {
    AudioBackend* b = liveBackend();
    return b && b->IsPlaying(voice_);
}

float AudioSource::time() const {
    AudioBackend* b = liveBackend();
    return b ? b->Time(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SyncPosition() {
    // 2D sources and sources without a live voice have no position to update.
    AudioBackend* b = spatial() ? liveBackend() : nullptr;
    if (!b) return;
    if (Transform* t = transform()) b->SetPosition(voice_, t->position());
}

// Settings are copied and the clip is shared, but the voice and the playing or paused state are
// not: the clone gets its own voice when first played.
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
