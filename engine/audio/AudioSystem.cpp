/*
 * Owns the audio backend and the lists of sources and listeners, and drives them once per frame.
 * The backend is chosen on first use and can be replaced at any time; each replacement raises a
 * generation number by which sources recognise that their voices are gone. A hook on the current
 * World calls Update, which places the sources, then the listener, then advances the backend.
 * Master volume and pause are kept here, so they can be set before a backend exists.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

AudioSystem& AudioSystem::instance() {
    // Never destroyed: sources may be torn down during static destruction.
    static AudioSystem* s = new AudioSystem();
    return *s;
}

namespace {

// The sound device is closed when the app quits, while the library is still fully alive; sources
// that outlive it fall silent.
void CloseDeviceOnQuit() {
    auto& sys = AudioSystem::instance();
    // hasBackend() is asked first because backend() would open a device just to close it.
    if (sys.hasBackend() && sys.backend().name() != "null") sys.SetBackend(std::make_unique<NullAudioBackend>());
}

}  // namespace

void AudioSystem::chooseBackend() {
    if (Application::isHeadless()) {
        backend_ = std::make_unique<NullAudioBackend>();
    } else {
        std::string error;
        backend_ = OpenALBackend::Open(&error);
        if (!backend_) {
            Debug::LogWarning("[Audio] " + error + "; the game runs without sound");
            backend_ = std::make_unique<NullAudioBackend>();
        } else {
            // Removing before adding leaves the handler registered once, even when a reset makes
            // this run again.
            Application::quitting().Remove(Delegate<void()>(&CloseDeviceOnQuit));
            Application::quitting().Add(Delegate<void()>(&CloseDeviceOnQuit));
        }
    }
    // Applies a volume that was set before there was a backend to receive it.
    backend_->SetMasterVolume(masterVolume_);
}

AudioBackend& AudioSystem::backend() {
    if (!backend_) chooseBackend();
    return *backend_;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    // Voice numbers from the old backend mean nothing now. Raising the generation makes sources
    // drop theirs, and the list of held sources is cleared because their voices went with it. With
    // a null backend, the next backend() call chooses again.
    ++generation_;
    pausedByMaster_.clear();
    if (backend_) backend_->SetMasterVolume(masterVolume_);
}

void AudioSystem::ResetBackend() { SetBackend(nullptr); }

void AudioSystem::EnsureFrameHook() {
    World* w = World::current();
    // The hook belongs to one World, so a new World needs its own; calling this on every play or
    // enable is cheap once it is set.
    if (!w || w->HasSubsystem(FrameSubsystem::Audio)) return;
    w->SetSubsystem(FrameSubsystem::Audio, [] { AudioSystem::instance().Update(Time::unscaledDeltaTime()); });
}

void AudioSystem::Update(float dt) {
    AudioBackend& b = backend();
    for (AudioSource* s : sources_)
        if (s->alive() && s->gameObject()) s->SyncPosition();
    if (AudioListener* l = listener()) {
        if (Transform* t = l->transform()) b.SetListener(t->position(), t->forward(), t->up());
    }
    b.Update(dt);
}

void AudioSystem::Register(AudioSource* source) { sources_.push_back(source); }

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(sources_, source);
    // The master pause list holds plain pointers as well, and un-pausing would otherwise reach a
    // destroyed source.
    std::erase(pausedByMaster_, source);
}

void AudioSystem::ListenerEnabled(AudioListener* listener) {
    // Erasing first moves a listener to the end instead of listing it twice: with A and B listed,
    // enabling A again gives B, A.
    std::erase(listeners_, listener);
    listeners_.push_back(listener);
}

void AudioSystem::ListenerDisabled(AudioListener* listener) { std::erase(listeners_, listener); }

AudioListener* AudioSystem::listener() const {
    // Searched from the newest back, so when the last enabled listener goes away the one before it
    // takes over.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if ((*it)->alive() && (*it)->isActiveAndEnabled()) return *it;
    return nullptr;
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = Mathf::Clamp01(volume);
    // Setting the volume does not open a device; chooseBackend() passes the stored value on later.
    if (backend_) backend_->SetMasterVolume(masterVolume_);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused) {
        // Voices already held do not count as playing, so a repeated pause adds only sources
        // started since. Play relies on this to hold a new sound under the master pause.
        for (AudioSource* s : sources_)
            if (s->alive() && s->isPlaying()) {
                backend().Pause(s->voiceId());
                pausedByMaster_.push_back(s);
            }
    } else {
        // Only sources held by the master pause resume; one paused on its own beforehand was not
        // playing and so is not in this list.
        for (AudioSource* s : pausedByMaster_)
            if (s->alive() && !s->isPaused()) backend().Resume(s->voiceId());
        pausedByMaster_.clear();
    }
    paused_ = paused;
}

}  // namespace engine
