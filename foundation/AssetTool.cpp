/*
 * Builds project paths by string work alone; nothing here checks that a file or folder exists.
 */
#include "foundation/AssetTool.h"

#include "engine/core/Application.h"

std::string AssetTool::assetsFullPath() { return engine::Application::dataPath(); }

std::string AssetTool::rootFullPath() {
    const std::string& data = engine::Application::dataPath();
    return data.size() < 6 ? std::string() : data.substr(0, data.size() - 6);
}

std::string AssetTool::CorrectPath(const std::string& path) {
    if (path.empty()) return {};
    std::string out = path + "/";
    // The search resumes at the same position, so longer runs collapse too: "a///b/" becomes
    // "a//b/", then "a/b/". A lone "/" ends up empty.
    for (std::size_t at = out.find("//"); at != std::string::npos; at = out.find("//", at)) out.erase(at, 1);
    if (!out.empty() && out[0] == '/') out.erase(0, 1);
    return out;
}

std::string AssetTool::GetPath(const std::string& subPath, const std::string& filename, bool fullPath) {
    std::string path = "Assets/" + CorrectPath(subPath) + filename;
    return fullPath ? rootFullPath() + path : path;
}
