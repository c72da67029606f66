#pragma once
// A material: a shader and named properties. The renderer reads "_Color" (tint), "_MainTex" (with
// its scale and offset), "_Alpha" (multiplies the alpha, default 1), "_Cutoff" (cutout threshold,
// default 0.5), "_EmissionColor" (added, default black) and "_TintColor" (particles: doubled tint).
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Material : public Object {
public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr, std::string name = "Material");
    // A copy with the same shader and properties, named like the original (renderers' private copies
    // add " (Instance)").
    std::shared_ptr<Material> Clone() const;
    void CopyPropertiesFrom(const Material& other);

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    // A null shader keeps the current one (and logs).
    void SetShader(std::shared_ptr<Shader> shader);

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

    bool HasProperty(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color c);
    Vector4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, Vector4 v);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
    Vector2 GetTextureScale(const std::string& name) const;
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureScale(const std::string& name, Vector2 s);
    void SetTextureOffset(const std::string& name, Vector2 o);

    // -1 (the default) uses the shader's queue.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // The properties the renderer reads, looked up once per change of the material rather than
    // by name on every draw.
    struct Resolved {
        Color color = Color::white();
        bool hasTint = false;  // "_TintColor" set or given a value
        Color tint;
        float alpha = 1;
        float cutoff = 0.5f;
        Color emission = Color::black();
        Texture* mainTexture = nullptr;  // held by the material
        Vector2 textureScale = Vector2::one(), textureOffset = Vector2::zero();
    };
    const Resolved& resolved() const;
    // Bumped by every change of a property or of the shader.
    std::uint64_t version() const { return version_; }

private:
    void Changed() { ++version_; }

    std::shared_ptr<Shader> shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vector4> textureST_;  // scale xy, offset zw
    int renderQueue_ = -1;
    std::uint64_t version_ = 1;
    mutable Resolved resolved_;
    mutable std::uint64_t resolvedVersion_ = 0;
};

}  // namespace engine
