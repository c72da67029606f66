/*
 * Keeps a table of shaders by name, filled with the built-in ones on first use and shared by the
 * whole process. Find and Default hand out the table's own shared objects, so a change made
 * through one pointer is seen by everyone who holds that shader. Register adds an entry or
 * replaces one.
 */
#include "engine/render/Shader.h"

#include "engine/core/Debug.h"

#include <map>

namespace engine {
namespace {

Shader Make(std::string name, BlendMode blend, bool lit, bool zWrite, CullMode cull, int queue, bool fog = true) {
    Shader s;
    s.name = std::move(name);
    s.blend = blend;
    s.lit = lit;
    s.zWrite = zWrite;
    s.cull = cull;
    s.renderQueue = queue;
    s.fog = fog;
    return s;
}

std::map<std::string, std::shared_ptr<Shader>>& Table() {
    // The lambda runs once, on the first call, so the built-in entries are in place before a
    // lookup or a Register can reach the map.
    static std::map<std::string, std::shared_ptr<Shader>> t = [] {
        std::map<std::string, std::shared_ptr<Shader>> m;
        auto add = [&](Shader s) {
            // Copied out first, because s is moved into the shared object in the next statement.
            std::string key = s.name;
            m[key] = std::make_shared<Shader>(std::move(s));
        };
        using B = BlendMode;
        using C = CullMode;
        namespace Q = RenderQueue;
        for (const char* n : {"Standard", "Legacy Shaders/Diffuse", "Mobile/Diffuse", "Diffuse", "Lit"})
            add(Make(n, B::Opaque, true, true, C::Back, Q::Geometry));
        for (const char* n : {"Unlit/Color", "Unlit/Texture", "Mobile/Unlit (Supports Lightmap)", "Unlit"})
            add(Make(n, B::Opaque, false, true, C::Back, Q::Geometry));
        for (const char* n : {"Legacy Shaders/Transparent/Cutout/Diffuse", "Transparent/Cutout/Diffuse"})
            add(Make(n, B::Cutout, true, true, C::Back, Q::AlphaTest));
        add(Make("Unlit/Transparent Cutout", B::Cutout, false, true, C::Back, Q::AlphaTest));
        // These blend but are still lit, write depth and cull back faces, unlike the unlit group
        // below, which does none of the three.
        for (const char* n : {"Legacy Shaders/Transparent/Diffuse", "Transparent/Diffuse", "Player"})
            add(Make(n, B::AlphaBlend, true, true, C::Back, Q::Transparent));
        for (const char* n : {"Unlit/Transparent", "Sprites/Default", "Shadow"})
            add(Make(n, B::AlphaBlend, false, false, C::Off, Q::Transparent));
        // The last argument turns fog off; the other groups leave it at its default of true.
        for (const char* n : {"Particles/Additive", "Mobile/Particles/Additive", "Legacy Shaders/Particles/Additive"})
            add(Make(n, B::Additive, false, false, C::Off, Q::Transparent, false));
        for (const char* n : {"Particles/Alpha Blended", "Mobile/Particles/Alpha Blended",
                              "Legacy Shaders/Particles/Alpha Blended", "Particles/Standard Unlit"})
            add(Make(n, B::AlphaBlend, false, false, C::Off, Q::Transparent));
        return m;
    }();
    return t;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& t = Table();
    auto it = t.find(name);
    if (it != t.end()) return it->second;
    Debug::LogWarning("Shader " + name + " not found");
    return nullptr;
}

// Stores a copy under the shader's name. Replacing an entry does not touch the old object: holders
// of the earlier pointer keep the old rules, and only later lookups get the new ones.
void Shader::Register(const Shader& shader) { Table()[shader.name] = std::make_shared<Shader>(shader); }

// at() throws on a missing key, but the table is built with "Standard" and nothing here erases
// entries. Registering another shader under that name changes what this returns.
std::shared_ptr<Shader> Shader::Default() { return Table().at("Standard"); }

}  // namespace engine
