/*
 * Holds the rider motions and converts them to and from JSON. Deserialize passes each list entry
 * to ReadMotion, which either returns a complete motion or a reason, so one bad entry is logged
 * and skipped while the rest load. ToJson writes the same layout that ReadMotion expects, so a
 * change to one needs the same change in the other.
 */
#include "vehicle/BipDatas.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>

using engine::Json;

BipDatas* BipDatas::instance() {
    if (auto* d = LoadAsset(ASSET_PATH)) return d;
    engine::Debug::LogErrorFormat("[BipDatas] no asset at \"{}\"; there are no rider motions", ASSET_PATH);
    // An empty asset is registered under the path so the load below has something to find.
    engine::Resources::RegisterAsset(ASSET_PATH, std::make_unique<BipDatas>());
    return LoadAsset(ASSET_PATH);
}

std::shared_ptr<BipDatas::BipMotion> BipDatas::GetMotion(std::string_view name) const {
    // The first match wins. Deserialize appends without checking names, so of two loaded motions
    // with the same name the earlier one is returned.
    for (const auto& m : bipMotions)
        if (m && m->name == name) return m;
    return nullptr;
}

void BipDatas::AddMotion(std::shared_ptr<BipMotion> motion) {
    if (!motion) return;
    const std::string& name = motion->name;
    // The name refers into the motion itself, which the parameter keeps alive even if the list
    // already held this same object. A replaced motion moves to the end of the list.
    std::erase_if(bipMotions, [&](const std::shared_ptr<BipMotion>& m) { return m && m->name == name; });
    bipMotions.push_back(std::move(motion));
}

namespace {

// Null with the reason when the motion is malformed.
std::shared_ptr<BipManager::BipMotion> ReadMotion(const Json& j, std::string& why) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        why = "no name";
        return nullptr;
    }
    auto motion = std::make_shared<BipManager::BipMotion>();
    motion->name = j["name"].get<std::string>();
    if (!j.contains("bipFrames") || !j["bipFrames"].is_array()) {
        why = "no bipFrames list";
        return nullptr;
    }
    // An empty list is accepted and gives a motion with no frames.
    motion->bipFrames.reserve(j["bipFrames"].size());
    int f = 0;
    for (const Json& frame : j["bipFrames"]) {
        const Json* bones = frame.is_object() && frame.contains("bipDatas") ? &frame["bipDatas"] : nullptr;
        // The exact count keeps the bone index below within the frame's bones.
        if (!bones || !bones->is_array() || bones->size() != static_cast<size_t>(BipManager::BIP_SIZE)) {
            why = fmt::format("frame {} does not hold {} bones", f, BipManager::BIP_SIZE);
            return nullptr;
        }
        BipManager::BipFrame& out = motion->bipFrames.emplace_back();
        for (size_t b = 0; b < bones->size(); ++b) {
            const Json& v = (*bones)[b];
            float n[7];
            bool ok = v.is_array() && v.size() == 7;
            for (size_t k = 0; ok && k < 7; ++k) {
                ok = v[k].is_number();
                if (ok) n[k] = v[k].get<float>();
                // A JSON number such as 1e39 is too large for a float, so the check is made after
                // the conversion.
                if (ok) ok = std::isfinite(n[k]);
            }
            // A failed read leaves part of the array unset, so its values are used only when all
            // seven were read.
            engine::Quaternion q{ok ? n[3] : 0, ok ? n[4] : 0, ok ? n[5] : 0, ok ? n[6] : 0};
            // A squared length under 1e-8 means a length under 0.0001, too short to give a
            // direction. A rotation of 0, 0, 0, 2 has a squared length of 4, passes, and is stored
            // as 0, 0, 0, 1.
            if (!ok || engine::Quaternion::Dot(q, q) < 1e-8f) {
                why = fmt::format("frame {} bone {} is not 7 numbers with a rotation", f, b);
                return nullptr;
            }
            out.bipDatas[b] = BipManager::BipData({n[0], n[1], n[2]}, q.normalized());
        }
        ++f;
    }
    return motion;
}

}  // namespace

void BipDatas::Deserialize(const Json& json) {
    if (!json.contains("bipMotions")) return;
    if (!json["bipMotions"].is_array()) {
        engine::Debug::LogError("[BipDatas] bipMotions is not a list; there are no rider motions");
        return;
    }
    int index = 0;
    for (const Json& m : json["bipMotions"]) {
        std::string why;
        if (auto motion = ReadMotion(m, why)) {
            bipMotions.push_back(std::move(motion));
        } else {
            std::string name = m.is_object() && m.contains("name") && m["name"].is_string() ? m["name"].get<std::string>() : "";
            engine::Debug::LogError(fmt::format("[BipDatas] motion {} \"{}\" is left out: {}", index, name, why));
        }
        // Rejected entries count too, so the logged number is the zero-based position in the JSON
        // list.
        ++index;
    }
}

Json BipDatas::ToJson() const {
    // Six decimals keep millimetres and well under a tenth of a degree.
    auto round = [](float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; };
    Json list = Json::array();
    for (const auto& m : bipMotions) {
        if (!m) continue;
        Json frames = Json::array();
        for (const auto& f : m->bipFrames) {
            Json bones = Json::array();
            for (const auto& d : f.bipDatas)
                bones.push_back({round(d.position.x), round(d.position.y), round(d.position.z), round(d.rotation.x),
                                 round(d.rotation.y), round(d.rotation.z), round(d.rotation.w)});
            frames.push_back({{"bipDatas", std::move(bones)}});
        }
        list.push_back({{"name", m->name}, {"bipFrames", std::move(frames)}});
    }
    return {{"bipMotions", std::move(list)}};
}
