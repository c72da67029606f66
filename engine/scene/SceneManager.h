#pragma once
// Scenes are builders registered by name. Loads are single or additive, synchronous (done before
// the call returns) or asynchronous (done at the start of a later frame).
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

#include <vector>

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    // While false, an asynchronous load stays at 0.9 and does not activate.
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;
    Scene scene() const { return scene_; }

private:
    friend class SceneManager;
    friend class World;
    bool done_ = false;
    float progress_ = 0.0f;
    long long readyFrame_ = 0;
    Scene scene_;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene)>;
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    // The registered scene names, sorted.
    static std::vector<std::string> SceneNames();

    // An unknown name is logged and loads nothing.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    // The scene that holds objects kept across loads.
    static Scene dontDestroyOnLoadScene();

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();
};

}  // namespace engine
