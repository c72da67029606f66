/*
 * Runs one sound from Play to Stop. Play binds the item, parent and source and sets the starting
 * volume; Update then advances the fade, passes the resulting volume to the source and, once the
 * source falls silent, starts the next clip or stops. Stop hands the object back to the
 * controller's pool. The controller reference is static, so all these objects share the one given
 * to the latest Play.
 */
#include "foundation/AudioObject.h"

#include "foundation/CTime.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Random.h"

using engine::AudioSource;

void AudioObject::Awake() {
    if (!audio) audio = GetComponent<AudioSource>();
    if (!audio) audio = gameObject()->AddComponent<AudioSource>();
    parentedSpatialBlend = audio->spatialBlend();
}

engine::Component* AudioObject::CloneInto(engine::GameObject* target) const {
    auto* c = target->AddComponent<AudioObject>();
    c->parentedSpatialBlend = parentedSpatialBlend;
    c->SetEnabled(enabled());
    return c;
}

// Maps the user's 0..1 into the item's range: minVolume 0.4, diffVolume 0.2 and a user volume of
// 0.5 give 0.5.
float AudioObject::RealUserVolume() const { return _item ? _item->minVolume + _item->diffVolume * _userVolume : 0.0f; }

float AudioObject::totalVolume() const {
    float category = _item && _item->category ? _item->category->volume : 1.0f;
    float all = _controller ? _controller->allVolume : 1.0f;
    return _realUserVolume * category * all * _fadeVolume;
}

void AudioObject::SetVolume(float value) {
    _userVolume = value;
    _realUserVolume = RealUserVolume();
}

void AudioObject::PushPitch() {
    if (_item && audio) audio->SetPitch(_item->minPitch + _item->diffPitch * _userPitch);
}

void AudioObject::SetPitch(float value) {
    if (value == _userPitch) return;
    _userPitch = value;
    PushPitch();
}

void AudioObject::SetAudioVolume(float value) {
    if (value == _audioVolume) return;
    _audioVolume = value;
    if (audio) audio->SetVolume(value);
}

void AudioObject::PickClip() {
    const int count = _item ? static_cast<int>(_item->clips.size()) : 0;
    if (count == 0) return;
    if (_item->pickClipMode == AudioController::Item::PickClipMode::Random) {
        _clipIndex = engine::Random::Range(0, count);
    } else {
        // With three clips the index runs 0, 1, 2, 0. Play sets it to -1 beforehand so that the
        // first pick lands on clip 0.
        _clipIndex = _clipIndex + 1 < count ? _clipIndex + 1 : 0;
    }
    if (audio) audio->SetClip(_item->clips[static_cast<size_t>(_clipIndex)]);
}

void AudioObject::Play(AudioController* controller, AudioController::Item* item, engine::Transform* parent,
                       float volume, float pitch, bool fadeIn, float fadeInTime) {
    // Raised before anything else, so handles to the object's previous sound go stale even when no
    // source is found and the method returns early.
    ++_serial;
    engine::Transform* t = transform();
    t->SetParent(parent, false);
    t->SetLocalPosition(VECTOR3_ZERO);
    t->SetLocalRotation(engine::Quaternion::identity());
    _controller = controller;
    _item = item;
    if (!audio) audio = GetComponent<AudioSource>();
    if (!audio) return;
    audio->SetSpatialBlend(parent ? parentedSpatialBlend : 0.0f);

    // Two or more looping clips are chained by Update, so the source's own loop must be off: a
    // looping source would not fall silent and the next clip would never be picked.
    const bool chained = item->loop && item->clips.size() >= 2;
    audio->SetLoop(item->loop && !chained);
    _userLoop = chained;

    _clipIndex = -1;
    PickClip();

    _userPitch = pitch;
    PushPitch();

    _fadeInTime = fadeInTime;
    _fadeInVolume = fadeIn;
    _fadeVolume = fadeIn ? 0.0f : 1.0f;
    _fadeOutVolume = false;

    _userVolume = volume;
    _realUserVolume = RealUserVolume();
    _audioVolume = totalVolume();
    // Set directly, since SetAudioVolume skips a value equal to the stored one, and before Play so
    // the sound starts at its proper level.
    audio->SetVolume(_audioVolume);
    audio->Play();
    _play = true;
}

void AudioObject::Stop() {
    if (!_play) return;
    if (audio) audio->Stop();
    // Cleared before the return to the pool, so a Stop arriving from within ReturnToPool finds
    // nothing to do.
    _play = false;
    if (AudioController* c = _controller.get()) c->ReturnToPool(this);
}

void AudioObject::StopFadeOut(float fadeOutTime) {
    if (!_play) return;
    // Written as a negated test so that NaN is caught too; Update divides by this time.
    if (!(fadeOutTime > 0.0f)) {
        engine::Debug::LogWarning(fmt::format("[AudioObject] fade-out time {} for \"{}\" is not above 0; stopped at once",
                                              fadeOutTime, _item ? _item->ID : std::string()));
        Stop();
        return;
    }
    _fadeOutTime = fadeOutTime;
    _fadeOutVolume = true;
}

void AudioObject::Update() {
    if (!_play) return;
    if (_fadeOutVolume) {
        // The time is that of a full fade from 1 to 0: with 2 s, a 0.1 s step takes off 0.05, and
        // a fade-out begun at 0.5 lasts about 1 s.
        _fadeVolume -= CTime::deltaTime() / _fadeOutTime;
        if (_fadeVolume < 0.0f) {
            _fadeOutVolume = false;
            _fadeVolume = 0.0f;
            Stop();
            return;
        }
    } else if (_fadeInVolume) {
        _fadeVolume += CTime::deltaTime() / _fadeInTime;
        if (_fadeVolume > 1.0f) {
            _fadeInVolume = false;
            _fadeVolume = 1.0f;
        }
    }
    SetAudioVolume(totalVolume());

    // A source silenced by an application pause has not finished its clip, so it must neither
    // advance the chain nor end the sound.
    if ((_controller && _controller->applicationPause) || (audio && audio->isPlaying())) return;
    if (_userLoop) {
        PickClip();
        audio->Play();
    } else {
        Stop();
    }
}
