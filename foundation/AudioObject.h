#pragma once
// One playing sound of the audio manager: a scene object with an audio source, taken from the pool
// for a play, attached to a parent, driven each frame (fades on the game clock, clip chaining) and
// returned to the pool when it stops.
#include "foundation/AudioController.h"

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class AudioSource;
}

class AudioObject : public engine::Behaviour {
public:
    static constexpr engine::Vector3 VECTOR3_ZERO{0, 0, 0};

    engine::Ref<engine::AudioSource> audio;
    // Spatial blend of the source while the sound sits on a parent; a sound without a parent plays
    // at the listener (music, interface sounds).
    float parentedSpatialBlend = 1.0f;

    // User volume 0..1; the source follows on the next frame.
    float volume() const { return _userVolume; }
    void SetVolume(float value);
    // User pitch 0..1; a change reaches the source at once.
    float pitch() const { return _userPitch; }
    void SetPitch(float value);
    // The item's range x category volume x allVolume x fade.
    float totalVolume() const;
    // The volume last given to the source.
    float audioVolume() const { return _audioVolume; }
    void SetAudioVolume(float value);
    bool isPlaying() const { return _play; }

    void Stop();
    // Fades out from the current fade factor, then stops.
    void StopFadeOut(float fadeOutTime);

    const AudioController::Item* item() const { return _item; }
    int clipIndex() const { return _clipIndex; }
    float fadeVolume() const { return _fadeVolume; }
    bool userLoop() const { return _userLoop; }
    // Bumped at every play; handles compare it to know whether the sound is still theirs.
    unsigned serial() const { return _serial; }

    // The manager's start of a play (steps of a play after the object was taken).
    void Play(AudioController* controller, AudioController::Item* item, engine::Transform* parent, float volume,
              float pitch, bool fadeIn, float fadeInTime);

    void Awake() override;
    void Update() override;
    engine::Component* CloneInto(engine::GameObject* target) const override;

private:
    void PickClip();
    void PushPitch();
    float RealUserVolume() const;

    static inline engine::Ref<AudioController> _controller;
    AudioController::Item* _item = nullptr;
    bool _play = false;
    bool _userLoop = false;
    int _clipIndex = -1;
    float _userVolume = 0.0f;
    float _realUserVolume = 0.0f;
    float _fadeVolume = 1.0f;
    float _audioVolume = 0.0f;
    float _userPitch = 1.0f;
    bool _fadeInVolume = false;
    float _fadeInTime = 1.0f;
    bool _fadeOutVolume = false;
    float _fadeOutTime = 1.0f;
    unsigned _serial = 0;
};
