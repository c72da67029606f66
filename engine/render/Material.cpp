/*
 * Stores a material's shader and its named properties, one map per value type. Getters fall back
 * to built-in defaults for names that were never set, while setters write the map and then call
 * Changed(). resolved() gathers the common properties into a cached struct, rebuilt only when
 * version_ has moved on, so code that writes a property directly must call Changed() as well.
 */
#include "engine/render/Material.h"

#include "engine/core/Debug.h"

namespace engine {

// A null shader becomes the default one, because renderQueue() and SetShader() dereference shader_
// without a check.
Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : Object(std::move(name)), shader_(shader ? std::move(shader) : Shader::Default()) {}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(shader_, name());
    m->CopyPropertiesFrom(*this);
    return m;
}

// Replaces everything, shader included: properties set only on this material are lost. Textures
// are shared with the source, not duplicated, and the name stays.
void Material::CopyPropertiesFrom(const Material& o) {
    shader_ = o.shader_;
    floats_ = o.floats_;
    colors_ = o.colors_;
    vectors_ = o.vectors_;
    textures_ = o.textures_;
    textureST_ = o.textureST_;
    renderQueue_ = o.renderQueue_;
    Changed();
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (!shader) {
        Debug::LogWarning("Material " + name() + ": no shader given, keeping " + shader_->name);
        return;
    }
    shader_ = std::move(shader);
    Changed();
}

bool Material::HasProperty(const std::string& n) const {
    // A texture set to null still counts, since its key remains in the map.
    if (floats_.count(n) || colors_.count(n) || vectors_.count(n) || textures_.count(n)) return true;
    // These names exist without being set; _TintColor is left out, which lets resolved() report a
    // tint only when one was stored.
    return n == "_Color" || n == "_MainTex" || n == "_Alpha" || n == "_Cutoff" || n == "_EmissionColor";
}

float Material::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    if (it != floats_.end()) return it->second;
    if (n == "_Alpha") return 1.0f;
    if (n == "_Cutoff") return 0.5f;
    return 0.0f;
}
void Material::SetFloat(const std::string& n, float v) {
    floats_[n] = v;
    Changed();
}

Color Material::GetColor(const std::string& n) const {
    auto it = colors_.find(n);
    if (it != colors_.end()) return it->second;
    if (n == "_Color") return Color::white();
    if (n == "_TintColor") return Color(0.5f, 0.5f, 0.5f, 0.5f);
    if (n == "_EmissionColor") return Color::black();
    return Color::clear();
}
void Material::SetColor(const std::string& n, Color c) {
    colors_[n] = c;
    Changed();
}

Vector4 Material::GetVector(const std::string& n) const {
    auto it = vectors_.find(n);
    return it != vectors_.end() ? it->second : Vector4();
}
void Material::SetVector(const std::string& n, Vector4 v) {
    vectors_[n] = v;
    Changed();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
    auto it = textures_.find(n);
    return it != textures_.end() ? it->second : nullptr;
}
void Material::SetTexture(const std::string& n, std::shared_ptr<Texture> t) {
    textures_[n] = std::move(t);
    Changed();
}

Vector2 Material::GetTextureScale(const std::string& n) const {
    auto it = textureST_.find(n);
    return it != textureST_.end() ? Vector2(it->second.x, it->second.y) : Vector2::one();
}
Vector2 Material::GetTextureOffset(const std::string& n) const {
    auto it = textureST_.find(n);
    return it != textureST_.end() ? Vector2(it->second.z, it->second.w) : Vector2::zero();
}
void Material::SetTextureScale(const std::string& n, Vector2 s) {
    // Scale (x, y) and offset (z, w) share one vector, so the other half is read first and written
    // back: scale (2, 2) over offset (0.5, 0) stores (2, 2, 0.5, 0).
    Vector2 o = GetTextureOffset(n);
    textureST_[n] = Vector4(s.x, s.y, o.x, o.y);
    Changed();
}
void Material::SetTextureOffset(const std::string& n, Vector2 o) {
    Vector2 s = GetTextureScale(n);
    textureST_[n] = Vector4(s.x, s.y, o.x, o.y);
    Changed();
}

const Material::Resolved& Material::resolved() const {
    if (resolvedVersion_ == version_) return resolved_;
    Resolved& r = resolved_;
    r.color = GetColor("_Color");
    r.hasTint = HasProperty("_TintColor");
    r.tint = GetColor("_TintColor");
    r.alpha = GetFloat("_Alpha");
    r.cutoff = GetFloat("_Cutoff");
    r.emission = GetColor("_EmissionColor");
    // A plain pointer that owns nothing; textures_ keeps the texture alive until the entry is
    // replaced.
    r.mainTexture = GetTexture("_MainTex").get();
    r.textureScale = GetTextureScale("_MainTex");
    r.textureOffset = GetTextureOffset("_MainTex");
    // Marked current only after all fields are filled. The returned reference is to this cache, so
    // a later rebuild changes what its holder sees.
    resolvedVersion_ = version_;
    return r;
}

// A negative value means no override, so 0 is a real queue and does not fall through to the
// shader's.
int Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }

}  // namespace engine
