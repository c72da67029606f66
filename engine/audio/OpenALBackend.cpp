/*
 * Plays voices through OpenAL. Open sets up the device and a current context, on which the other
 * calls depend. A voice id leads to an AL source, and SetClip attaches a buffer that is uploaded
 * once per clip and shared between voices. A voice that got no source keeps the value 0, and calls
 * on it do nothing, so callers need not handle running out of sources.
 */
#include "engine/audio/OpenALBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The engine is left-handed with z forward; OpenAL is right-handed with -z forward.
void toAL(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Replaces NaN and infinity before the limits are applied, because std::max and std::clamp hand a
// NaN in their first argument straight back.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Open(std::string* error, const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) {
        if (error) *error = "no sound output device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // Undone in reverse order, since a device cannot be closed while it still has a context.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the sound device refused a context";
        return nullptr;
    }
    // The object is made once device and context both work, so its destructor does not meet a
    // half-opened output.
    std::unique_ptr<OpenALBackend> backend(new OpenALBackend());
    backend->device_ = device;
    backend->context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    backend->deviceName_ = name ? name : "default";
    // The distance model belongs to the current context, so it is set after alcMakeContextCurrent.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return backend;
}

OpenALBackend::~OpenALBackend() {
    // Sources go before buffers, as OpenAL refuses to delete a buffer that is still attached to a
    // source. The context is released before it is destroyed, and the device closes last.
    for (auto& [id, src] : sources_) {
        alSourceStop(src);
        alDeleteSources(1, &src);
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Gives 0 both for an unknown voice and for one that got no source, so callers have a single test
// for "nothing to do".
unsigned OpenALBackend::source(VoiceId voice) const {
    auto it = sources_.find(voice);
    return it == sources_.end() ? 0u : it->second;
}

unsigned OpenALBackend::buffer(const std::shared_ptr<const AudioClip>& clip) {
    // The key is the clip's address. The entry also holds a shared pointer, so the clip stays
    // alive and its address cannot pass to another clip. A stored id of 0 marks a clip that
    // failed, which is neither tried nor logged again.
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
    const int ch = clip->channels();
    if (ch != 1 && ch != 2) {
        Debug::LogError("[Audio] " + clip->name() + ": only mono and stereo clips can be played");
        buffers_[clip.get()] = {clip, 0};
        return 0;
    }
    ALuint id = 0;
    // OpenAL keeps an error until it is read, so an older one is cleared here to let the next
    // check speak for alGenBuffers alone.
    alGetError();
    alGenBuffers(1, &id);
    // This failure is not stored, so the next SetClip with the clip tries again, unlike a failed
    // upload below.
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& data = clip->data();
    alBufferData(id, ch == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data.data(),
                 static_cast<ALsizei>(data.size() * sizeof(data[0])), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        id = 0;
    }
    buffers_[clip.get()] = {clip, id};
    return id;
}

AudioBackend::VoiceId OpenALBackend::CreateVoice() {
    ALuint src = 0;
    alGetError();
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) {
        // The voice still gets an id, mapped to 0. The warning is logged once per backend.
        src = 0;
        if (!sourceLimitLogged_) Debug::LogWarning("[Audio] out of sound voices; further sources stay silent");
        sourceLimitLogged_ = true;
    } else {
        alSourcef(src, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(src, AL_MAX_DISTANCE, 500.0f);
        // Voices start relative to the listener at offset 0, so they are heard without distance or
        // direction until SetSpatial turns that on.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    VoiceId id = next_++;
    sources_[id] = src;
    return id;
}

void OpenALBackend::DestroyVoice(VoiceId voice) {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    if (it->second) {
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
    }
    sources_.erase(it);
}

void OpenALBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    ALuint src = source(voice);
    if (!src) return;
    // OpenAL does not accept a new buffer on a playing or paused source, so it is stopped first.
    // Buffer 0 detaches the old clip.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, clip ? static_cast<ALint>(buffer(clip)) : 0);
}

void OpenALBackend::SetLoop(VoiceId voice, bool loop) {
    if (ALuint src = source(voice)) alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALBackend::SetVolume(VoiceId voice, float volume) {
    if (ALuint src = source(voice)) alSourcef(src, AL_GAIN, std::max(finiteOr(volume, 0.0f), 0.0f));
}

void OpenALBackend::SetPitch(VoiceId voice, float pitch) {
    // OpenAL takes no negative pitch; a pitch of 0 holds the sound still.
    if (ALuint src = source(voice)) alSourcef(src, AL_PITCH, std::clamp(finiteOr(pitch, 1.0f), 0.0f, 10.0f));
}

void OpenALBackend::SetSpatial(VoiceId voice, bool spatial, float minDistance, float maxDistance) {
    ALuint src = source(voice);
    if (!src) return;
    alSourcei(src, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    // A position left from spatial use would now be read as an offset from the listener, so it is
    // put back to 0.
    if (!spatial) alSource3f(src, AL_POSITION, 0, 0, 0);
    // Keeps the reference distance above 0 and the maximum no smaller than the minimum: 0 becomes
    // 0.01, and a minimum of 5 with a maximum of 3 gives 5 for both.
    alSourcef(src, AL_REFERENCE_DISTANCE, std::max(minDistance, 0.01f));
    alSourcef(src, AL_MAX_DISTANCE, std::max(maxDistance, minDistance));
}

void OpenALBackend::SetPosition(VoiceId voice, Vector3 position) {
    ALuint src = source(voice);
    if (!src) return;
    ALint relative = AL_FALSE;
    alGetSourcei(src, AL_SOURCE_RELATIVE, &relative);
    // A world position on a relative source would act as an offset from the listener, so it is
    // dropped. SetSpatial must therefore come before SetPosition.
    if (relative) return;
    ALfloat p[3];
    toAL(position, p);
    alSourcefv(src, AL_POSITION, p);
}

void OpenALBackend::Play(VoiceId voice) {
    if (ALuint src = source(voice)) alSourcePlay(src);
}
void OpenALBackend::Stop(VoiceId voice) {
    if (ALuint src = source(voice)) alSourceStop(src);
}
void OpenALBackend::Pause(VoiceId voice) {
    if (ALuint src = source(voice)) alSourcePause(src);
}
void OpenALBackend::Resume(VoiceId voice) {
    ALuint src = source(voice);
    if (!src) return;
    ALint state = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    // alSourcePlay restarts a playing source and starts a stopped one, so it is called just for a
    // paused one, which goes on from where it was.
    if (state == AL_PAUSED) alSourcePlay(src);
}

bool OpenALBackend::IsPlaying(VoiceId voice) const {
    ALuint src = source(voice);
    if (!src) return false;
    ALint state = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenALBackend::Time(VoiceId voice) const {
    ALuint src = source(voice);
    if (!src) return 0.0f;
    ALfloat t = 0;
    alGetSourcef(src, AL_SEC_OFFSET, &t);
    return t;
}

void OpenALBackend::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    ALfloat p[3];
    toAL(position, p);
    alListenerfv(AL_POSITION, p);
    ALfloat orientation[6];
    toAL(forward, orientation);
    // OpenAL wants six floats in one array, forward first and then up.
    toAL(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

// The listener's gain scales the whole mix. A value that is not finite falls back to 1 here,
// whereas SetVolume falls back to silence.
void OpenALBackend::SetMasterVolume(float volume) { alListenerf(AL_GAIN, std::max(finiteOr(volume, 1.0f), 0.0f)); }

}  // namespace engine
