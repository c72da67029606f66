#include "content/scenes/BootScenes.h"
#include "content/ui/UiBits.h"

#include "content/ads/AdLayer.h"
#include "content/lobby/LobbyScene.h"

#include "data/GameData.h"
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/AudioController.h"
#include "foundation/ParticleHoming.h"
#include "screens/Fade.h"
#include "screens/PreInitialize.h"
#include "screens/UI.h"
#include "screens/UI_Initialize.h"
#include "screens/ZoreLoadingScreen.h"
#include "services/InternetConnectionManager.h"
#include "services/TrackerController.h"

namespace content {

namespace {

void BuildBoot() {
    auto* go = engine::GameObject::Create("PreInitialize");
    auto* pre = go->AddComponent<PreInitialize>();
    if (const engine::Template* audio = engine::Resources::LoadTemplate(AudioController::ASSET_PATH))
        pre->audioController = engine::Object::Instantiate(audio)->GetComponent<AudioController>();
    pre->gameData = GameData::instance();
    AdLayer::BuildAdLayer();  // run-long: the scheduler, the ad controller and its networks
    // Analytics from the first frame on, kept across loads: the loading screen reports through it.
    engine::GameObject::Create("TrackerController")->AddComponent<Analytics::TrackerController>();
}

// The loading overlay: a canvas above every screen, kept across loads by its singleton.
void BuildLoadingOverlay() {
    engine::Canvas* canvas = UIFactory::NewCanvas("ZoreLoadingScreen");
    canvas->sortingOrder = 100;
    auto* loading = canvas->gameObject()->AddComponent<ZoreLoadingScreen>();
    engine::Image* bg = UIFactory::NewImage("RootBG", canvas->transform(), UIPlace::Fill(), Color(0.05f, 0.06f, 0.09f, 1));
    engine::Text* text = Label("LoadingText", bg->transform(), UIPlace::At({0.5f, 0.5f}, {0, -80}, {900, 90}), "LOADING", 56);
    engine::Image* circle = UIFactory::NewImage("LoadingCircle", bg->transform(),
                                                UIPlace::At({0.5f, 0.5f}, {0, 60}, {90, 90}), Color(0.95f, 0.55f, 0.1f, 1));
    UIFactory::NewImage("Notch", circle->transform(), UIPlace::At({0.5f, 1.0f}, {0, -12}, {18, 24}), Color::white());
    bg->gameObject()->SetActive(false);
    loading->rootBG = bg->gameObject();
    loading->loadingText = text;
    loading->loadingCircle = circle->transform();
}

void BuildInitialize() {
    BuildLoadingOverlay();
    auto* screen = UIFactory::NewNode("UI_Initialize", UI::root2D(), UIPlace::Fill());
    screen->gameObject()->AddComponent<UI_Initialize>();
}

}  // namespace

// The run-long game manager with its overlays on a canvas of their own (kept with the manager).
VeskManager* BuildGameManager() {
    // Objects made while a scene is built wake once it is loaded, so the manager made here may not
    // have named itself yet: only a manager that exists already makes this one a duplicate.
    VeskManager* first = VeskManager::Instance.get();
    auto* go = engine::GameObject::Create("VeskManager");
    auto* manager = go->AddComponent<VeskManager>();
    if (first && first != manager) return first;  // the run has its manager; this one removes itself
    if (!manager->alive()) return nullptr;
    engine::Canvas* canvas = UIFactory::NewCanvas("Manager Overlays");
    canvas->sortingOrder = 500;
    canvas->transform()->SetParent(go->transform(), false);

    engine::Image* blocker = UIFactory::NewImage("Blocker", canvas->transform(), UIPlace::Fill(), Color(0, 0, 0, 0));
    blocker->gameObject()->SetActive(false);
    manager->blocker = blocker->gameObject();

    engine::RectTransform* wait = UIFactory::NewNode("Waiting", canvas->transform(), UIPlace::Fill());
    manager->waitCG = wait->gameObject()->AddComponent<engine::CanvasGroup>();
    UIFactory::NewImage("Dim", wait->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.5f));
    Label("Label", wait->transform(), UIPlace::At({0.5f, 0.5f}, {}, {600, 80}), "PLEASE WAIT...", 44);
    wait->gameObject()->SetActive(false);
    manager->waitGO = wait->gameObject();

    engine::Text* text = Caption("Floating Text", canvas->transform(), UIPlace::At({0.5f, 0.62f}, {}, {1400, 90}), "", 54);
    text->color = Color(1, 1, 1, 0);
    text->gameObject()->AddComponent<engine::Outline>()->effectDistance = Vector2(2, -2);
    manager->tempText = text->gameObject();

    engine::RectTransform* fx = UIFactory::NewNode("FX Cash Blast", canvas->transform(), UIPlace::Fill());
    manager->fx_cash_blast = fx->gameObject()->AddComponent<ParticleHoming>();

    // Clear until a screen fades in from black through it; it never takes a press.
    engine::Image* fade = UIFactory::NewImage("Fade", canvas->transform(), UIPlace::Fill(), Color(0, 0, 0, 0));
    fade->raycastTarget = false;
    manager->fade = fade->gameObject()->AddComponent<Fade>();
    manager->internetRequire = InternetConnectionManager::CreatePopup(go->transform());
    return manager;
}

void RegisterBootScenes() {
    engine::SceneManager::RegisterScene(FIRST_SCENE, [](engine::Scene) { BuildBoot(); });
    engine::SceneManager::RegisterScene("Initialize", [](engine::Scene) { BuildInitialize(); });
    engine::SceneManager::RegisterScene(ZoreLoadingScreen::LOBBY_SCENE, [](engine::Scene) { BuildLobbyScene(); });
}

}  // namespace content
