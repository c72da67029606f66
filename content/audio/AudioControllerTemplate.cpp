#include "content/audio/AudioControllerTemplate.h"

#include "foundation/AudioController.h"
#include "foundation/AudioObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"

namespace content {

void RegisterAudioControllerTemplate() {
    engine::Resources::RegisterTemplate(AudioController::ASSET_PATH, [] {
        auto* root = engine::GameObject::Create("AudioController");
        auto* manager = root->AddComponent<AudioController>();
        manager->LoadTable(AudioController::ASSET_PATH);

        // Sounds on a parent (the bikes) are placed in the world and fade over a race-sized
        // distance; the pool clones this object.
        auto* base = engine::GameObject::Create("AudioObject", root->transform());
        auto* source = base->AddComponent<engine::AudioSource>();
        source->SetSpatialBlend(1.0f);
        source->SetDistances(4.0f, 250.0f);
        manager->baseAudioObject = base->AddComponent<AudioObject>();
        return root;
    });
}

}  // namespace content
