#pragma once
// A shader here is a named set of drawing rules (lighting, blending, depth writes, culling, queue);
// the renderer has one program that serves them all. The built-in names are those the game's
// materials ask for; content may register more.
#include <memory>
#include <string>

namespace engine {

enum class BlendMode { Opaque, Cutout, AlphaBlend, Additive };
enum class CullMode { Back, Front, Off };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct Shader {
    std::string name;
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;
    bool zWrite = true;
    CullMode cull = CullMode::Back;
    bool fog = true;
    int renderQueue = RenderQueue::Geometry;

    // Null (and a warning) for an unknown name.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static void Register(const Shader& shader);
    // "Standard": lit and opaque.
    static std::shared_ptr<Shader> Default();
};

}  // namespace engine
