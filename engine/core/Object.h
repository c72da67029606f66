#pragma once
// Base of every engine object, and Ref<T>: a handle that reads as null once the object's
// destruction has taken effect. Raw pointers to scene objects never live past one call.
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;
class GameObject;
class Component;
class Transform;
class Template;

namespace detail {
struct Life {
    Object* object = nullptr;
    bool alive = true;
};

// While a component of a cloned tree is being copied, every Ref copied is noted and every Ref
// destroyed is forgotten: what is left are the copy's own (its members, also inside containers), so
// one that names an object of the copied tree can be pointed at that object's copy afterwards.
struct CloneRemap;
using RefRemapFn = void (*)(void* ref, const CloneRemap& map);
inline thread_local CloneRemap* activeCloneRemap = nullptr;
void NoteCopiedRef(void* ref, RefRemapFn remap);
void ForgetRef(void* ref);
Object* FindClone(const CloneRemap& map, const Object* source);
}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return id_; }
    const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // True until destruction takes effect.
    bool alive() const { return life_->alive; }
    const std::shared_ptr<detail::Life>& life() const { return life_; }

    // Destruction at the end of the frame (or `delay` seconds of scaled time later).
    static void Destroy(Object* object, float delay = 0.0f);
    // Destruction now: callbacks run and every Ref reads null at once.
    static void DestroyImmediate(Object* object);
    // Moves a root game object (or the root of a component's object) to the scene that survives loads.
    static void DontDestroyOnLoad(Object* object);

    // Clones a scene object tree; the clone is named "<name>(Clone)".
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    // Builds a template's object tree; the instance keeps the template's exact name.
    static GameObject* Instantiate(const Template* tmpl, Transform* parent = nullptr);

protected:
    // A copy is a new object (own id, own life) with the same name; used when cloning components.
    Object(const Object& other) : Object(other.name_) {}
    void MarkDead() { life_->alive = false; }
    friend class World;

private:
    static bool CloneComponent(const Component& src, GameObject* target, detail::CloneRemap& map);
    static GameObject* CloneTree(GameObject* src, Transform* parent, detail::CloneRemap& map);

    int id_;
    std::string name_;
    std::shared_ptr<detail::Life> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->life() : nullptr), ptr_(p) {}
    Ref(const Ref& o) : life_(o.life_), ptr_(o.ptr_) {
        if (detail::activeCloneRemap) detail::NoteCopiedRef(this, &Ref::Remap);
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref&) = default;
    Ref& operator=(Ref&&) noexcept = default;
    ~Ref() {
        if (detail::activeCloneRemap) detail::ForgetRef(this);
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : life_(o.life_), ptr_(o.ptr_) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { life_.reset(); ptr_ = nullptr; }

    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    // Points this copy at the clone of its target. The clone has the target's dynamic type, so
    // the target's offset from its Object base holds for the clone too (T may be incomplete here).
    static void Remap(void* self, const detail::CloneRemap& map) {
        auto* r = static_cast<Ref*>(self);
        if (!r->ptr_ || !r->life_ || !r->life_->alive || !r->life_->object) return;
        Object* source = r->life_->object;
        Object* clone = detail::FindClone(map, source);
        if (!clone) return;
        auto offset = reinterpret_cast<const char*>(r->ptr_) - reinterpret_cast<const char*>(source);
        r->ptr_ = reinterpret_cast<T*>(reinterpret_cast<char*>(clone) + offset);
        r->life_ = clone->life();
    }
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

// Dynamic cast that treats destroyed objects as null.
template <class T, class U>
T* As(U* p) {
    if (!p || !p->alive()) return nullptr;
    return dynamic_cast<T*>(p);
}

}  // namespace engine
