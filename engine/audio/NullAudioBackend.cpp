/*
 * Simulates voices without making a sound. Each id maps to a record holding the latest settings,
 * and Update moves the time of playing voices along until their clip ends or wraps. The voice
 * calls look the id up first, so an unknown or destroyed id is ignored, and queries on it give
 * false or 0. While recording is on, calls that change a known voice also go into a log that Count
 * and Values filter.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioBackend::Voice* NullAudioBackend::find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::record(VoiceId voice, const char* what, float value) {
    if (recording_) calls_.push_back({voice, what, value});
}

AudioBackend::VoiceId NullAudioBackend::CreateVoice() {
    // Ids count up from 1 and are not handed out again after DestroyVoice, which leaves 0 free to
    // mean "any voice" in Count and Values.
    VoiceId id = next_++;
    voices_[id] = Voice{};
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    if (auto* v = find(id)) {
        // A clip change stops and rewinds the voice, even when the same clip is set again, so Play
        // has to follow it.
        v->playing = false;
        v->paused = false;
        v->time = 0;
        v->clip = std::move(clip);
        // The length is read through the voice because the parameter has just been moved from.
        record(id, "clip", v->clip ? v->clip->length() : 0.0f);
    }
}

void NullAudioBackend::SetLoop(VoiceId id, bool loop) {
    if (auto* v = find(id)) {
        v->loop = loop;
        record(id, "loop", loop ? 1.0f : 0.0f);
    }
}

void NullAudioBackend::SetVolume(VoiceId id, float volume) {
    if (auto* v = find(id)) {
        v->volume = volume;
        record(id, "volume", volume);
    }
}

void NullAudioBackend::SetPitch(VoiceId id, float pitch) {
    if (auto* v = find(id)) {
        v->pitch = pitch;
        record(id, "pitch", pitch);
    }
}

void NullAudioBackend::SetSpatial(VoiceId id, bool spatial, float minDistance, float maxDistance) {
    if (auto* v = find(id)) {
        v->spatial = spatial;
        v->minDistance = minDistance;
        v->maxDistance = maxDistance;
        record(id, "spatial", spatial ? 1.0f : 0.0f);
    }
}

void NullAudioBackend::SetPosition(VoiceId id, Vector3 position) {
    if (auto* v = find(id)) {
        v->position = position;
        record(id, "position", 0.0f);
    }
}

void NullAudioBackend::Play(VoiceId id) {
    if (auto* v = find(id)) {
        v->time = 0;
        v->paused = false;
        // A voice without a clip does not start, yet the call still counts in plays and is logged.
        v->playing = v->clip != nullptr;
        ++v->plays;
        record(id, "play", 0.0f);
    }
}

void NullAudioBackend::Stop(VoiceId id) {
    if (auto* v = find(id)) {
        v->playing = false;
        v->paused = false;
        v->time = 0;
        record(id, "stop", 0.0f);
    }
}

void NullAudioBackend::Pause(VoiceId id) {
    if (auto* v = find(id)) {
        // A paused voice keeps playing set, so Resume has just this flag to clear, and IsPlaying
        // has to test both.
        if (v->playing) v->paused = true;
        record(id, "pause", 0.0f);
    }
}

void NullAudioBackend::Resume(VoiceId id) {
    if (auto* v = find(id)) {
        v->paused = false;
        record(id, "resume", 0.0f);
    }
}

bool NullAudioBackend::IsPlaying(VoiceId id) const {
    const Voice* v = voice(id);
    return v && v->playing && !v->paused;
}

float NullAudioBackend::Time(VoiceId id) const {
    const Voice* v = voice(id);
    return v ? v->time : 0.0f;
}

void NullAudioBackend::SetListener(Vector3 position, Vector3 forward, Vector3) {
    listenerPosition_ = position;
    listenerForward_ = forward;
}

void NullAudioBackend::Update(float dt) {
    for (auto& [id, v] : voices_) {
        if (!v.playing || v.paused) continue;
        const float length = v.clip ? v.clip->length() : 0.0f;
        // A negative pitch counts as 0 and holds the time still. With a pitch of 2, a step of 0.5
        // seconds moves the clip by 1 second.
        v.time += dt * std::max(v.pitch, 0.0f);
        if (v.time < length) continue;
        // The length test keeps fmod from dividing by 0, so a looping clip of no length ends here
        // instead.
        if (v.loop && length > 0) {
            // The overshoot is carried into the next round: a 2 second clip at 5.5 seconds goes on
            // from 1.5.
            v.time = std::fmod(v.time, length);
        } else {
            v.playing = false;
            v.time = 0;
        }
    }
}

int NullAudioBackend::Count(VoiceId voice, const std::string& what) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
        return (voice == 0 || c.voice == voice) && c.what == what;
    }));
}

std::vector<float> NullAudioBackend::Values(VoiceId voice, const std::string& what) const {
    std::vector<float> out;
    for (const Call& c : calls_)
        if ((voice == 0 || c.voice == voice) && c.what == what) out.push_back(c.value);
    return out;
}

}  // namespace engine
