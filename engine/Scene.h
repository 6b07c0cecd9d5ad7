// Scene objects, components and the scene that owns them.
//
// A GameObject has a name, an active flag, a parent and a transform. Components hang on objects;
// they are created with the scene (Awake), may update once per frame, and own timed sequences.
// Templates are ordinary (inactive) objects; Clone copies an object with its children and
// components and points references inside the copied tree at the copies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Sequence.h"

namespace engine {

class Scene;
class GameObject;
class Component;

// Maps objects and components of a template tree to those of its clone.
class CloneMap {
public:
    std::unordered_map<const void*, void*> map;
    template <class T>
    void Fix(T*& p) const {
        if (!p) return;
        auto it = map.find(static_cast<const void*>(p));
        if (it != map.end()) p = static_cast<T*>(it->second);
    }
    template <class T>
    void Fix(std::vector<T*>& v) const {
        for (auto& p : v) Fix(p);
    }
};

// One address per component type.
template <class T>
inline const char kComponentTypeTag = 0;

class Component {
public:
    virtual ~Component();
    GameObject* gameObject = nullptr;
    bool enabled = true;

    // Creation step, run once when the scene starts (or when a clone is made at run time).
    virtual void Awake() {}
    // Called once per frame while enabled on an active object, if WantsUpdate() is true.
    virtual void Update() {}
    [[nodiscard]] virtual bool WantsUpdate() const { return false; }

    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapRefs(const CloneMap&) {}

    SeqHandle StartSequence(Seq seq);
    void StopAllSequences();
    void StopSequence(SeqHandle h);
    [[nodiscard]] bool IsRunning(SeqHandle h) const;

    [[nodiscard]] Scene& GetScene() const;

    // Whether the component is of the type with this tag or derives from it (ComponentT answers
    // for its type and asks its base): the game's casts go by it instead of a dynamic_cast, which
    // compares type names, and the web build carries no type information.
    [[nodiscard]] virtual bool Is(const void* tag) const { return tag == &kComponentTypeTag<Component>; }

    // The concrete type's tag (ComponentT sets it): GameObject::Get finds a final type by it
    // without asking each component.
    const void* typeTag = nullptr;
};

// Gives a component type its Clone by copy construction, and its type tag.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using ComponentType = Derived;
    ComponentT() { this->typeTag = &kComponentTypeTag<Derived>; }
    [[nodiscard]] bool Is(const void* tag) const override {
        return tag == &kComponentTypeTag<Derived> || Base::Is(tag);
    }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// The component as a T (T itself or a type derived from it), else nullptr; const stays const.
template <class T, class C>
[[nodiscard]] T* ComponentAs(C* c) {
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_same_v<Plain, Component>) {
        return c;
    } else {
        static_assert(std::is_same_v<typename Plain::ComponentType, Plain>,
                      "a component type is made with ComponentT<Type, Base>, which tags it");
        return c && c->Is(&kComponentTypeTag<Plain>) ? static_cast<T*>(c) : nullptr;
    }
}

class GameObject {
public:
    GameObject(Scene* scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    int layer = 0;
    // Unique for the life of the scene; Scene::ById finds the object while it exists.
    [[nodiscard]] uint64_t Id() const { return id_; }

    [[nodiscard]] bool ActiveSelf() const { return active_; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    void SetActive(bool a) { active_ = a; }
    [[nodiscard]] bool Destroyed() const { return destroyed_; }

    // Transform, local to the parent.
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One();

    [[nodiscard]] GameObject* Parent() const { return parent_; }
    // Re-parents; with keepWorld the world placement is kept.
    void SetParent(GameObject* parent, bool keepWorld = true);
    [[nodiscard]] const std::vector<GameObject*>& Children() const { return children_; }
    [[nodiscard]] GameObject* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Depth-first search of the descendants by name.
    [[nodiscard]] GameObject* FindChild(const std::string& n) const;

    // World placement, kept between calls: worked out again only when the object's or an
    // ancestor's local placement (or parent) has changed since, found by comparing them.
    [[nodiscard]] Mat4 LocalToWorld() const;
    [[nodiscard]] Vec3 Position() const;
    void SetPosition(Vec3 world);
    [[nodiscard]] Quat Rotation() const;
    void SetRotation(Quat world);
    [[nodiscard]] Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    [[nodiscard]] Vec3 LossyScale() const;

    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    template <class T>
    [[nodiscard]] T* Get() const {
        if constexpr (std::is_final_v<T>) {
            // No type derives from it: the component is a T exactly when its tag is T's.
            for (const auto& c : components_)
                if (c->typeTag == &kComponentTypeTag<T>) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : components_)
                if (auto* t = ComponentAs<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] T* GetInChildren() const {
        if (auto* t = Get<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetInChildren<T>()) return t;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component* AddComponent(std::unique_ptr<Component> c);

    [[nodiscard]] Scene& GetScene() const { return *scene_; }

private:
    friend class Scene;
    // The world placement as last worked out, with what it was worked out from. `version`
    // changes whenever it is worked out again, so that the children see it changed.
    struct WorldCache {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        const GameObject* parent = nullptr;
        uint64_t parentVersion = 0;
        uint64_t version = 0;  // 0: never worked out
        Mat4 world;
        Quat worldRotation;
        Vec3 worldScale;
        bool haveInverse = false;
        Mat4 inverse;
    };
    const WorldCache& World() const;
    const Mat4& WorldInverse() const;
    mutable WorldCache world_;

    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    uint64_t id_ = 0;
};

// A material: a colour and named float and integer properties. Shared by reference.
struct Material {
    std::string name;
    Color color;
    std::unordered_map<std::string, float> floats;
    std::unordered_map<std::string, int> ints;
    std::string texture;  // optional picture name, drawn by the renderer
    void SetFloat(const std::string& k, float v) { floats[k] = v; }
    [[nodiscard]] float GetFloat(const std::string& k) const {
        auto it = floats.find(k);
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetInt(const std::string& k, int v) { ints[k] = v; }
    [[nodiscard]] int GetInt(const std::string& k) const {
        auto it = ints.find(k);
        return it == ints.end() ? 0 : it->second;
    }
};

class Scene {
public:
    explicit Scene(Scheduler& scheduler);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Copies the object with its children and components under parent; the copy is active.
    // Awake runs on the copy's components when the scene has already started.
    GameObject* Clone(const GameObject& original, GameObject* parent);
    // Marks the object and its children destroyed: deactivated, sequences stopped, detached.
    // The memory is freed at the end of the frame (Collect).
    void Destroy(GameObject* obj);
    void Collect();

    [[nodiscard]] GameObject* Find(const std::string& name) const;
    // The object with this id, or nullptr once it has been destroyed.
    [[nodiscard]] GameObject* ById(uint64_t id) const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindAll() const {
        return Cached<T>();
    }
    // Every component of type T (or derived) on objects not destroyed, in creation order. The
    // list is rebuilt only after the scene's objects or components change.
    template <class T>
    [[nodiscard]] const std::vector<T*>& Cached() const {
        return static_cast<CacheOf<T>&>(Cache(&kComponentTypeTag<std::remove_const_t<T>>, &MakeCache<T>)).items;
    }
    // Bumped whenever objects or components are added, destroyed or freed.
    void Changed() { ++version_; }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    // Collision layers by name, as the scene's builder defines them (0..31); "Default" is 0.
    void DefineLayer(const std::string& name, int layer);
    // -1 for a name the scene does not define.
    [[nodiscard]] int LayerNamed(const std::string& name) const;

    Material* CreateMaterial(const std::string& name, Color color = {});

    // Runs Awake on every component in creation order, with the components listed in
    // `first` before all others (the manager registry must come first).
    void Start(const std::vector<Component*>& first = {});
    [[nodiscard]] bool Started() const { return started_; }
    void UpdateComponents();

    Scheduler& scheduler;

private:
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::unordered_map<std::string, int> layers_{{"Default", 0}};
    std::unordered_map<uint64_t, GameObject*> byId_;
    uint64_t nextId_ = 1;
    bool started_ = false;
    struct CacheBase {
        virtual ~CacheBase() = default;
        // Takes a component made after the list was built, if it is of the list's type.
        virtual void Offer(Component* c) = 0;
        virtual void Clear() = 0;
        uint64_t version = ~0ull;
    };
    template <class T>
    struct CacheOf : CacheBase {
        std::vector<T*> items;
        void Offer(Component* c) override {
            if (auto* t = ComponentAs<T>(c)) items.push_back(t);
        }
        void Clear() override { items.clear(); }
    };
    template <class T>
    static std::unique_ptr<CacheBase> MakeCache() {
        return std::make_unique<CacheOf<T>>();
    }
    // The list of the type with this tag, made by make the first time and rebuilt when the scene
    // has changed since. One body for every type: each Cached<T> is only a call.
    CacheBase& Cache(const void* tag, std::unique_ptr<CacheBase> (*make)()) const;
    // A clone's components, appended at the end of the scene: lists that were up to date take
    // them in the order a rebuild would give, so pooling new objects costs no full rebuild.
    void Appended(const std::vector<Component*>& made);
    mutable std::unordered_map<const void*, std::unique_ptr<CacheBase>> caches_;  // by type tag
    uint64_t version_ = 0;
    bool collectPending_ = false;  // objects were destroyed since the last Collect
    std::vector<Component*> updatables_;
    uint64_t updatablesVersion_ = ~0ull;
};

}  // namespace engine
