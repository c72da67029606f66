#pragma once
// A lobby for the top bar and its popups: the player state loaded from this test's store, the
// game manager with its overlays, the screen templates, a lobby screen node to put the bar under
// and an audio manager whose plays are counted by clip name.
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "data/GameData.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"

#include <map>
#include <string>

namespace testsupport {

class TopBarRig {
public:
    explicit TopBarRig(engine::testing::TestWorld& world) : world(world) {
        CTime::instance();
        Vor::PlayerPrefs::Restart();
        data = GameData::instance();
        data->Load();
        data->Save();
        content::RegisterScreenTemplates();
        manager = content::BuildGameManager();
        auto* go = engine::GameObject::Create("AudioController");
        audio = go->AddComponent<AudioController>();
        audio->categorys = {{"Effect", 1.0f}};
        for (const char* id : {"efx_ui_coin_01", "efx_ui_helmet_change_01"}) {
            AudioController::Item item;
            item.ID = id;
            item.categoryID = "Effect";
            item.clips = {engine::AudioClip::Create(id, std::vector<float>(20, 0.1f), 1, 1000)};
            audio->items.push_back(item);
        }
        audio->itemCount = static_cast<int>(audio->items.size());
        AudioController::AllocInstance(audio);
        out().SetRecording(true);
        canvas = engine::UIFactory::NewCanvas("Lobby Canvas");
        screen = engine::UIFactory::NewNode("UI_Lobby", canvas->transform(), engine::UIPlace::Fill());
    }

    engine::NullAudioBackend& out() {
        return dynamic_cast<engine::NullAudioBackend&>(engine::AudioSystem::instance().backend());
    }
    // Steps frames and counts the sounds they started, by clip name.
    std::map<std::string, int> StepCountingSounds(int frames = 1) {
        std::map<std::string, int> plays;
        for (int i = 0; i < frames; ++i) {
            out().ClearCalls();
            world.Step();
            for (const auto& call : out().calls()) {
                if (call.what != "play") continue;
                const auto* voice = out().voice(call.voice);
                if (voice && voice->clip) ++plays[voice->clip->name()];
            }
        }
        return plays;
    }
    // Opens the first n campaign levels and locks the rest.
    void UnlockLevels(int n) {
        for (int i = 0; i < manager->RaceDataCount(); ++i) manager->GetRaceData(i)->star = i < n ? 0 : -1;
    }

    engine::testing::TestWorld& world;
    GameData* data = nullptr;
    VeskManager* manager = nullptr;
    AudioController* audio = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* screen = nullptr;
};

}  // namespace testsupport
