// Scene objects, components, cloning and the scene itself.
#include "engine/Scene.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/Function.h"

namespace engine {

// Keeps a tree of objects that the scene owns in creation order, while parent and child links are
// plain pointers. World placements are worked out on demand from the local ones and kept until a
// version or a local value differs. Component lists are likewise kept per type and compared with
// the scene's version counter, which adding, cloning, destroying and freeing move on. Destroying
// only marks objects, so pointers to them stay usable until Collect frees them.
Component::~Component() = default;

// Needs gameObject, which is set after construction, so neither this nor the sequence calls work
// in a component's constructor.
Scene& Component::GetScene() const {
    return gameObject->GetScene();
}

// The component is passed as the owner, which is what lets StopAllSequences and Scene::Destroy
// stop its sequences later.
SeqHandle Component::StartSequence(Seq seq) {
    return GetScene().scheduler.Start(this, std::move(seq));
}
void Component::StopAllSequences() {
    GetScene().scheduler.StopAll(this);
}
void Component::StopSequence(SeqHandle h) {
    GetScene().scheduler.Stop(h);
}
bool Component::IsRunning(SeqHandle h) const {
    return GetScene().scheduler.IsRunning(h);
}

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

// With keepWorld false the local values stay as they are, so the object moves with its new parent.
// The new parent must not be a descendant, because World climbs the parents until it meets null.
void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    const WorldCache& w = World();
    // Taken by value before the links change, since w refers to the live cache that later World
    // calls overwrite.
    const Vec3 wp = parent_ ? parent_->LocalToWorld().MultiplyPoint(localPosition) : localPosition;
    const Quat wr = w.worldRotation;
    const Vec3 ws = w.worldScale;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        const Vec3 ps = parent_ ? parent_->World().worldScale : Vec3::One();
        // World scale is the product of the scales down the chain, so dividing undoes the
        // parent's: world 6 under a parent of 2 gives local 3. An axis where the parent is 0 takes
        // the world scale unchanged.
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
}

// Each child is tested before its own subtree, and that subtree before the next sibling.
GameObject* GameObject::FindChild(const std::string& n) const {
    for (auto* c : children_) {
        if (c->name == n && !c->destroyed_) return c;
        if (auto* f = c->FindChild(n)) return f;
    }
    return nullptr;
}

namespace {
// Every working-out of a world placement anywhere gets a number of its own, so a number stands
// for one placement (a clone starts with none and works its own out).
std::atomic<uint64_t> gWorldVersions{0};
}  // namespace

// The same products in the same order as working the chain out afresh each time, so a kept
// placement is the very value a fresh one would be.
const GameObject::WorldCache& GameObject::World() const {
    // The parent is brought up to date first, so a change anywhere above arrives here as a new
    // parent version. If the parent goes from 5 to 9, a child that stored 5 recomputes and takes a
    // new number too, which its own children then notice.
    const WorldCache* up = parent_ ? &parent_->World() : nullptr;
    WorldCache& c = world_;
    const uint64_t upVersion = up ? up->version : 0;
    if (c.version != 0 && c.parent == parent_ && c.parentVersion == upVersion &&
        std::memcmp(&c.position, &localPosition, sizeof localPosition) == 0 &&
        std::memcmp(&c.rotation, &localRotation, sizeof localRotation) == 0 &&
        std::memcmp(&c.scale, &localScale, sizeof localScale) == 0)
        return c;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = parent_;
    c.parentVersion = upVersion;
    // Adding 1 keeps 0 free to mean never worked out. Relaxed order is enough because the number
    // only has to be unique.
    c.version = gWorldVersions.fetch_add(1, std::memory_order_relaxed) + 1;
    const Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    c.world = up ? up->world * local : local;
    c.worldRotation = up ? (up->worldRotation * localRotation).Normalized() : localRotation;
    c.worldScale = up ? Scale(up->worldScale, localScale) : localScale;
    c.haveInverse = false;
    return c;
}

const Mat4& GameObject::WorldInverse() const {
    const WorldCache& c = World();
    // The inverse is worked out only when asked for and kept until World recomputes the matrix,
    // which clears haveInverse.
    if (!c.haveInverse) {
        world_.inverse = c.world.Inverse();
        world_.haveInverse = true;
    }
    return world_.inverse;
}

Mat4 GameObject::LocalToWorld() const {
    return World().world;
}

Vec3 GameObject::Position() const {
    return parent_ ? parent_->LocalToWorld().MultiplyPoint(localPosition) : localPosition;
}

void GameObject::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->WorldInverse().MultiplyPoint(world) : world;
}

Quat GameObject::Rotation() const {
    return World().worldRotation;
}

void GameObject::SetRotation(Quat world) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Inverse only
    // negates x, y and z, which holds for unit quaternions.
    localRotation = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world;
}

Vec3 GameObject::LossyScale() const {
    return World().worldScale;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    c->gameObject = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Comes before Awake, so that a list fetched there already includes the new component. Before
    // the scene starts, Awake is left to Scene::Start.
    scene_->Changed();
    if (scene_->Started()) raw->Awake();
    return raw;
}

Scene::Scene(Scheduler& s) : scheduler(s) {}

Scene::~Scene() {
    // Runs before the members are destroyed, so sequences stop while their components still exist.
    scheduler.StopEverything();
}

GameObject* Scene::Create(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    GameObject* o = objects_.back().get();
    o->id_ = nextId_++;
    byId_[o->id_] = o;
    // An object without components changes none of the component lists.
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    return o;
}

GameObject* Scene::Clone(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::vector<Component*> made;
    // Copy the tree, keeping the local placement of the root.
    Function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& src, GameObject* dstParent) {
        GameObject* dst = Create(src.name, dstParent);
        dst->layer = src.layer;
        dst->active_ = src.active_;
        dst->localPosition = src.localPosition;
        dst->localRotation = src.localRotation;
        dst->localScale = src.localScale;
        map.map[&src] = dst;
        for (const auto& c : src.components_) {
            auto cc = c->Clone();
            cc->gameObject = dst;
            map.map[c.get()] = cc.get();
            made.push_back(cc.get());
            // Added directly rather than through AddComponent, which would call Awake before the
            // references are remapped and make every kept list stale.
            dst->components_.push_back(std::move(cc));
        }
        for (const auto* ch : src.children_)
            if (!ch->destroyed_) copy(*ch, dst);
        return dst;
    };
    GameObject* root = copy(original, parent);
    // Only the root is switched on; copies further down keep the flags of their originals.
    root->active_ = true;
    Appended(made);
    // All references are remapped before the first Awake, so no Awake sees a sibling still
    // pointing into the template.
    for (auto* c : made) c->RemapRefs(map);
    if (started_)
        for (auto* c : made) c->Awake();
    return root;
}

Scene::CacheBase& Scene::Cache(const void* tag, std::unique_ptr<CacheBase> (*make)()) const {
    auto& slot = caches_[tag];
    if (!slot) slot = make();
    // A new list starts at the highest version value, so it is filled on first use. The refill
    // happens in place, and references from Cached see it.
    if (slot->version != version_) {
        slot->Clear();
        for (const auto& o : objects_)
            if (!o->destroyed_)
                for (const auto& comp : o->components_)
                    if (comp->Is(tag)) slot->Offer(comp.get());
        slot->version = version_;
    }
    return *slot;
}

void Scene::Appended(const std::vector<Component*>& made) {
    const uint64_t current = version_++;
    for (auto& [type, cache] : caches_) {
        // With the version going from 10 to 11, a list at 10 takes the clones and becomes 11. A
        // list at 8 has missed other changes, so it stays behind and is rebuilt when next asked
        // for.
        if (cache->version != current) continue;
        for (auto* c : made) cache->Offer(c);
        cache->version = version_;
    }
    if (updatablesVersion_ == current) {
        for (auto* c : made)
            if (c->WantsUpdate()) updatables_.push_back(c);
        updatablesVersion_ = version_;
    }
}

void Scene::Destroy(GameObject* obj) {
    // Null and already destroyed objects are ignored, so a repeated call is harmless.
    if (!obj || obj->destroyed_) return;
    Function<void(GameObject*)> mark = [&](GameObject* o) {
        o->destroyed_ = true;
        byId_.erase(o->id_);
        o->active_ = false;
        for (auto& c : o->components_) scheduler.StopAll(c.get());
        for (auto* ch : o->children_) mark(ch);
    };
    mark(obj);
    Changed();
    collectPending_ = true;
    // Only the top object is unlinked from its parent; links within the destroyed subtree remain
    // until Collect.
    if (obj->parent_) std::erase(obj->parent_->children_, obj);
    obj->parent_ = nullptr;
}

void Scene::Collect() {
    // Most frames destroy nothing; the scene holds thousands of objects.
    if (!collectPending_) return;
    collectPending_ = false;
    const size_t before = objects_.size();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    if (objects_.size() != before) Changed();
}

GameObject* Scene::ById(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

GameObject* Scene::Find(const std::string& name) const {
    // Inactive objects count too, and among equal names the one created first wins.
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

void Scene::DefineLayer(const std::string& name, int layer) {
    // A number outside 0..31 is ignored, as a layer mask has 32 bits. Defining a name again
    // replaces its number.
    if (layer >= 0 && layer < 32) layers_[name] = layer;
}

int Scene::LayerNamed(const std::string& name) const {
    auto it = layers_.find(name);
    return it == layers_.end() ? -1 : it->second;
}

Material* Scene::CreateMaterial(const std::string& name, Color color) {
    materials_.push_back(std::make_unique<Material>());
    materials_.back()->name = name;
    materials_.back()->color = color;
    return materials_.back().get();
}

void Scene::Start(const std::vector<Component*>& first) {
    // Set before any Awake, so components added or cloned during one are woken at once. They are
    // not in the list gathered below, so they do not wake twice.
    started_ = true;
    std::vector<Component*> all;
    for (const auto& o : objects_)
        for (const auto& c : o->components_) all.push_back(c.get());
    for (auto* c : first) c->Awake();
    for (auto* c : all)
        if (std::find(first.begin(), first.end(), c) == first.end()) c->Awake();
}

void Scene::UpdateComponents() {
    if (updatablesVersion_ != version_) {
        updatables_.clear();
        for (auto* c : Cached<Component>())
            if (c->WantsUpdate()) updatables_.push_back(c);
        updatablesVersion_ = version_;
    }
    // A copy: an update may add objects.
    const std::vector<Component*> due = updatables_;
    // Checked just before each call, so an update can destroy or disable a component later in the
    // list and it is skipped. Components added meanwhile wait for the next call.
    for (auto* c : due)
        if (!c->gameObject->Destroyed() && c->enabled && c->gameObject->ActiveInHierarchy()) c->Update();
}

}  // namespace engine
