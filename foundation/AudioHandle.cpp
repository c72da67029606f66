/*
 * Forwards calls to a pooled audio object through get(), which the other methods ask first. The
 * serial is compared anew on each call, so a handle goes stale without being told when its object
 * starts another play. From then on getters answer false, 0 or null, and setters do nothing.
 */
#include "foundation/AudioHandle.h"

#include "foundation/AudioObject.h"

AudioHandle::AudioHandle(AudioObject* object, unsigned serial) : object_(object), serial_(serial) {}

AudioObject* AudioHandle::get() const {
    AudioObject* o = object_.get();
    // A handle made for serial 4 yields null once Play has raised the object's serial to 5.
    return o && o->serial() == serial_ ? o : nullptr;
}

bool AudioHandle::isPlaying() const {
    AudioObject* o = get();
    return o && o->isPlaying();
}

float AudioHandle::volume() const {
    AudioObject* o = get();
    return o ? o->volume() : 0.0f;
}

void AudioHandle::SetVolume(float volume) const {
    if (AudioObject* o = get()) o->SetVolume(volume);
}

float AudioHandle::pitch() const {
    AudioObject* o = get();
    return o ? o->pitch() : 0.0f;
}

void AudioHandle::SetPitch(float pitch) const {
    if (AudioObject* o = get()) o->SetPitch(pitch);
}

float AudioHandle::totalVolume() const {
    AudioObject* o = get();
    return o ? o->totalVolume() : 0.0f;
}

void AudioHandle::Stop() const {
    if (AudioObject* o = get()) o->Stop();
}

void AudioHandle::StopFadeOut(float fadeOutTime) const {
    if (AudioObject* o = get()) o->StopFadeOut(fadeOutTime);
}

engine::GameObject* AudioHandle::gameObject() const {
    AudioObject* o = get();
    return o ? o->gameObject() : nullptr;
}
