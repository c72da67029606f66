#include "content/scenes/BootScenes.h"

#include "content/ads/AdLayer.h"

#include "data/GameData.h"
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/AudioController.h"
#include "foundation/ParticleHoming.h"
#include "screens/PreInitialize.h"
#include "screens/UI.h"
#include "screens/UI_Initialize.h"
#include "screens/ZoreLoadingScreen.h"
#include "services/AdManager.h"
#include "services/InternetConnectionManager.h"
#include "services/TrackerController.h"

namespace content {

namespace {

using engine::Color;
using engine::UIFactory;
using engine::UIPlace;
using engine::Vector2;
using engine::Vector3;

void BuildBoot() {
    auto* go = engine::GameObject::Create("PreInitialize");
    auto* pre = go->AddComponent<PreInitialize>();
    if (const engine::Template* audio = engine::Resources::LoadTemplate(AudioController::ASSET_PATH))
        pre->audioController = engine::Object::Instantiate(audio)->GetComponent<AudioController>();
    pre->gameData = GameData::instance();
    AdLayer::BuildAdLayer();  // run-long: the scheduler, the ad controller and its networks
}

// The loading overlay: a canvas above every screen, kept across loads by its singleton.
void BuildLoadingOverlay() {
    engine::Canvas* canvas = UIFactory::NewCanvas("ZoreLoadingScreen");
    canvas->sortingOrder = 100;
    auto* loading = canvas->gameObject()->AddComponent<ZoreLoadingScreen>();
    engine::Image* bg = UIFactory::NewImage("RootBG", canvas->transform(), UIPlace::Fill(), Color(0.05f, 0.06f, 0.09f, 1));
    engine::Text* text = UIFactory::NewText("LoadingText", bg->transform(), UIPlace::At({0.5f, 0.5f}, {0, -80}, {900, 90}),
                                            "LOADING", 56);
    text->alignment = engine::TextAnchor::MiddleCenter;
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

// Until the lobby's own screens exist the lobby shows its showroom and a label naming it.
void BuildLobby() {
    auto* cameraGo = engine::GameObject::Create("Lobby Camera");
    cameraGo->SetTag("MainCamera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->backgroundColor = Color(0.12f, 0.13f, 0.17f, 1);
    cameraGo->transform()->SetPosition(Vector3(0, 1.6f, -5.5f));
    cameraGo->transform()->LookAt(Vector3(0, 0.7f, 0));

    auto* lightGo = engine::GameObject::Create("Directional light");
    lightGo->AddComponent<engine::Light>();
    lightGo->transform()->SetEulerAngles(Vector3(50, -30, 0));

    engine::GameObject* floor = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Plane, "Showroom Floor");
    floor->transform()->SetLocalScale(Vector3(3, 1, 3));
    floor->GetComponent<engine::MeshRenderer>()->material()->SetColor("_Color", Color(0.3f, 0.31f, 0.34f, 1));
    engine::GameObject* stand = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cylinder, "Motorbike Stand");
    stand->transform()->SetLocalScale(Vector3(3, 0.08f, 3));
    stand->transform()->SetPosition(Vector3(0, 0.08f, 0));
    stand->GetComponent<engine::MeshRenderer>()->material()->SetColor("_Color", Color(0.75f, 0.45f, 0.12f, 1));

    auto* label = UIFactory::NewText("Lobby Label", UI::root2D(), UIPlace::At({0.5f, 0.9f}, {}, {900, 100}), "Lobby", 64);
    label->alignment = engine::TextAnchor::MiddleCenter;

    // The run-long game manager and the services that start with the lobby (a second copy of each,
    // when the lobby is loaded again, removes itself).
    BuildGameManager();
    engine::GameObject::Create("TrackerController")->AddComponent<Analytics::TrackerController>();
    AdManager::AddToScene();
}

}  // namespace

// The run-long game manager with its overlays on a canvas of their own (kept with the manager).
VeskManager* BuildGameManager() {
    auto* go = engine::GameObject::Create("VeskManager");
    auto* manager = go->AddComponent<VeskManager>();
    if (!manager->alive() || VeskManager::Instance.get() != manager) return VeskManager::Instance.get();  // the run has its manager
    engine::Canvas* canvas = UIFactory::NewCanvas("Manager Overlays");
    canvas->sortingOrder = 500;
    canvas->transform()->SetParent(go->transform(), false);

    engine::Image* blocker = UIFactory::NewImage("Blocker", canvas->transform(), UIPlace::Fill(), Color(0, 0, 0, 0));
    blocker->gameObject()->SetActive(false);
    manager->blocker = blocker->gameObject();

    engine::RectTransform* wait = UIFactory::NewNode("Waiting", canvas->transform(), UIPlace::Fill());
    manager->waitCG = wait->gameObject()->AddComponent<engine::CanvasGroup>();
    UIFactory::NewImage("Dim", wait->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.5f));
    UIFactory::NewText("Label", wait->transform(), UIPlace::At({0.5f, 0.5f}, {}, {600, 80}), "PLEASE WAIT...", 44)
        ->alignment = engine::TextAnchor::MiddleCenter;
    wait->gameObject()->SetActive(false);
    manager->waitGO = wait->gameObject();

    engine::Text* text = UIFactory::NewText("Floating Text", canvas->transform(),
                                            UIPlace::At({0.5f, 0.62f}, {}, {1400, 90}), "", 54);
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    text->color = Color(1, 1, 1, 0);
    text->gameObject()->AddComponent<engine::Outline>()->effectDistance = Vector2(2, -2);
    manager->tempText = text->gameObject();

    engine::RectTransform* fx = UIFactory::NewNode("FX Cash Blast", canvas->transform(), UIPlace::Fill());
    manager->fx_cash_blast = fx->gameObject()->AddComponent<ParticleHoming>();
    manager->internetRequire = InternetConnectionManager::CreatePopup(go->transform());
    return manager;
}

void RegisterBootScenes() {
    engine::SceneManager::RegisterScene(FIRST_SCENE, [](engine::Scene) { BuildBoot(); });
    engine::SceneManager::RegisterScene("Initialize", [](engine::Scene) { BuildInitialize(); });
    engine::SceneManager::RegisterScene(ZoreLoadingScreen::LOBBY_SCENE, [](engine::Scene) { BuildLobby(); });
}

}  // namespace content
