#pragma once
// What a play returns: a handle to the playing object that controls only the sound it was given
// for. Once the object has been taken from the pool for another sound (or destroyed), the handle
// reads false and every call on it does nothing, so a caller that kept it too long cannot change
// or stop somebody else's sound.
#include "engine/core/Object.h"

class AudioObject;

class AudioHandle {
public:
    AudioHandle() = default;
    AudioHandle(AudioObject* object, unsigned serial);

    // The object while it still carries this handle's sound, else null.
    AudioObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const AudioHandle& o) const { return get() == o.get() && serial_ == o.serial_; }
    void reset() { *this = AudioHandle(); }

    bool isPlaying() const;
    float volume() const;
    void SetVolume(float volume) const;
    float pitch() const;
    void SetPitch(float pitch) const;
    float totalVolume() const;
    void Stop() const;
    void StopFadeOut(float fadeOutTime) const;
    engine::GameObject* gameObject() const;

private:
    engine::Ref<AudioObject> object_;
    unsigned serial_ = 0;
};
