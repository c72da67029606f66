#pragma once
// Editor asset paths. The loading and saving operations serve the editor only: in the game they
// return null or do nothing.
#include "engine/core/GameObject.h"

#include <string>

class AssetTool {
public:
    // The application's data folder.
    static std::string assetsFullPath();
    // The data folder without its last 6 characters (its own folder name): the project folder,
    // with its trailing "/". Empty when the path is shorter.
    static std::string rootFullPath();
    // Empty ("null") for an empty path; otherwise path + "/" with doubled slashes collapsed and
    // one leading "/" removed: "/a//b" gives "a/b/".
    static std::string CorrectPath(const std::string& path);
    // "Assets/" + CorrectPath(subPath) + filename, prefixed by rootFullPath when fullPath.
    static std::string GetPath(const std::string& subPath = {}, const std::string& filename = {}, bool fullPath = false);

    template <class T>
    static T* Load(const std::string& subPath, const std::string& filename) {
        return nullptr;
    }
    static engine::GameObject* Instantiate(const std::string& subPath, const std::string& filename) { return nullptr; }
    static engine::GameObject* SavePrefab(engine::GameObject* obj, const std::string& subPath, const std::string& filename,
                                          bool refresh = true) {
        return nullptr;
    }
    static void Save(const engine::Object* obj, const std::string& subPath, const std::string& filename, bool refresh = true) {}
    static void SavePNGImage(const engine::Object* texture2D, const std::string& subPath, const std::string& filename,
                             bool refresh = true) {}
    static void SaveJPEGImage(const engine::Object* texture2D, const std::string& subPath, const std::string& filename,
                              int quality = 75, bool refresh = true) {}
};
