#include "screens/ZoreLoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

std::vector<std::string>& ZoreLoadingScreen::requests() {
    static std::vector<std::string> list;
    return list;
}

ZoreLoadingScreen* ZoreLoadingScreen::instance() {
    if (!engine::World::current()) return nullptr;
    if (auto* found = engine::FindObjectOfType<ZoreLoadingScreen>(true)) return found;
    engine::GameObject* go = engine::GameObject::Create("ZoreLoadingScreen");
    engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<ZoreLoadingScreen>();
}

void ZoreLoadingScreen::OpenInGame(const std::string& sceneName, const std::string& sceneBannerName) {
    requests().push_back("OpenInGame|" + sceneName + "|" + sceneBannerName);
}
