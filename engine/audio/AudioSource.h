#pragma once
// A sound emitter on a scene object: plays one clip at a time, 2D or placed at its transform
// (followed every frame). Disabling or destroying it stops the sound.
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class AudioBackend;
class AudioClip;

class AudioSource final : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops what was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // 0..1
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // 0 plays at the listener (2D), 1 at the transform (3D); the output treats 0.5 and above as 3D.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void SetDistances(float minDistance, float maxDistance);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // From the start of the clip. Ignored (with a warning) on a disabled source.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True while the clip sounds: false once it ended, after Stop, and while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Playback position in seconds.
    float time() const;

    // The output voice (0 until the first play); tests use it to inspect the null backend.
    int voiceId() const { return voice_; }

    // A source set to play on awake starts whenever it becomes active and enabled.
    void OnEnable() override;
    void OnDisable() override;
    Component* CloneInto(GameObject* target) const override;

    // Called by the audio system once per frame.
    void SyncPosition();

private:
    int ensureVoice();
    AudioBackend* liveBackend() const;
    bool spatial() const { return spatialBlend_ >= 0.5f; }
    float outputVolume() const { return mute_ ? 0.0f : volume_; }

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool playOnAwake_ = false;
    bool paused_ = false;
    int voice_ = 0;
    unsigned backendGeneration_ = 0;
};

}  // namespace engine
