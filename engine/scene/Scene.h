#pragma once
// A loaded scene, as a value handle; a handle of an unloaded scene reads as not loaded.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}
    int handle() const { return handle_; }
    bool IsValid() const;
    bool isLoaded() const;
    const std::string& name() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& o) const { return handle_ == o.handle_; }

private:
    int handle_ = 0;
};

enum class LoadSceneMode { Single, Additive };

}  // namespace engine
