/*
 * Owns the object trees, drives their components from waking to destruction, swaps scenes and runs
 * the frame in a fixed order. State changes funnel through RefreshComponent, which compares what a
 * component should be with what it is and calls GoLive or LeaveLive. Callbacks may create, disable
 * or destroy almost anything, so lists are walked by index, steps leave null holes instead of
 * erasing, and queued entries carry handles that are checked before use. Destroy requests and
 * LoadScene wait for the end of Frame, while DestroyImmediate and LoadSceneNow act at once.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Atomic because worlds may be made on several threads, while the list of living worlds is kept
// per thread.
std::atomic<std::uint64_t> gNextWorldId{1};
// The worlds alive on this thread, oldest first.
thread_local std::vector<World*> tAlive;
}  // namespace

World* World::LastAlive() { return tAlive.empty() ? nullptr : tAlive.back(); }

// Without a clock the world makes its own virtual one, which stands still until someone advances
// it. The clock is read here so the first frame measures time from construction, not from the
// clock's own zero.
World::World(Clock* clock) : id_(gNextWorldId.fetch_add(1)), clock_(clock) {
    tAlive.push_back(this);
    if (!clock_) {
        ownedClock_ = std::make_unique<VirtualClock>();
        clock_ = ownedClock_.get();
    }
    lastRealTime_ = clock_->Now();
    time_.realTime_ = 0;
    layerNames_[0] = "Default";
    // Room for the components a scene brings to life, so one woken mid-run (a gun's bullets)
    // does not grow these lists in the middle of a frame.
    constexpr std::size_t kLiveRoom = 2048;
    updateList_.reserve(kLiveRoom);
    lateUpdateList_.reserve(kLiveRoom);
    fixedUpdateList_.reserve(kLiveRoom);
    startQueue_.reserve(kLiveRoom);
    batchQueue_.reserve(kLiveRoom);
}

World::~World() {
    {
        CurrentScope current(*this);
        // Routines and tweens go before the objects they may refer to. Roots are then destroyed
        // from the back, each leaving the list through Detach.
        routines_.Clear();
        tweens_.Clear();
        while (!roots_.empty()) DestroyImmediate(roots_.back().get());
        templates_.clear();
    }
    std::erase(tAlive, this);
}

// --- Objects ---

Object* World::NewObject(std::string name) { return new Object(*this, std::move(name)); }

// A child takes its parent's in-scene state, so building under a template keeps the new object
// asleep. The parent, or the root list, owns the object; the returned pointer does not.
Object* World::CreateObject(std::string name, Object* parent) {
    std::unique_ptr<Object> object(NewObject(std::move(name)));
    Object* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        raw->inScene_ = parent->inScene_;
        parent->children_.push_back(std::move(object));
    } else {
        raw->inScene_ = true;
        roots_.push_back(std::move(object));
    }
    raw->RefreshActiveInHierarchy();
    return raw;
}

Object* World::CreateTemplate(std::string name) {
    std::unique_ptr<Object> object(NewObject(std::move(name)));
    Object* raw = object.get();
    // Being out of the scene is what keeps a template's components from waking, whatever their
    // enabled and active flags say.
    raw->inScene_ = false;
    raw->RefreshActiveInHierarchy();
    templates_.push_back(std::move(object));
    return raw;
}

// Copies the tree depth first and records each original with its copy in the context. References
// are not fixed here, since one may point to an object that is cloned later; Instantiate calls
// Remap once the whole tree exists. Parts already marked destroyed are left out.
std::unique_ptr<Object> World::CloneTree(const Object& original, CloneContext& ctx) {
    std::unique_ptr<Object> copy(NewObject(original.name_));
    ctx.MapObject(&original, copy.get());
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    copy->localPosition_ = original.localPosition_;
    copy->localRotation_ = original.localRotation_;
    copy->askedLocalRotation_ = original.askedLocalRotation_;
    copy->askedKnown_ = original.askedKnown_;
    copy->localScale_ = original.localScale_;
    copy->components_.reserve(original.components_.size());
    for (const auto& c : original.components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> cc = c->Clone();
        ctx.MapComponent(c.get(), cc.get());
        cc->object_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    copy->children_.reserve(original.children_.size());
    for (const auto& child : original.children_) {
        if (child->destroyed_) continue;
        std::unique_ptr<Object> cc = CloneTree(*child, ctx);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

Object* World::Instantiate(const Object& original, Object* parent, bool worldPositionStays) {
    std::unique_ptr<Object> copy;
    {
        CloneContext ctx;
        copy = CloneTree(original, ctx);
        ctx.Remap();
    }
    Object* raw = copy.get();
    raw->name_ += " (Clone)";
    raw->parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    if (worldPositionStays) raw->SetPositionAndRotation(original.Position(), original.Rotation());
    raw->MarkWorldDirty();
    // New objects start without scene state, so it is set for the whole copy here: true at the
    // root, otherwise the parent's. A copy placed under a template therefore stays asleep.
    SetInScene(*raw, parent ? parent->inScene_ : true);
    // The batch holds back waking until the whole subtree has been refreshed, so components wake
    // in ExecutionOrder rather than tree order.
    BeginBatch();
    RefreshSubtree(*raw);
    EndBatch();
    return raw;
}

Object* World::Instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent) {
    // The inner Instantiate opens a second batch; closing it takes the depth from 2 to 1 and wakes
    // nothing. Only the EndBatch below reaches 0.
    BeginBatch();  // wake the copy only once it stands where it belongs
    Object* copy = Instantiate(original, parent, false);
    copy->SetPositionAndRotation(position, rotation);
    EndBatch();
    return copy;
}

void World::AddRoot(std::unique_ptr<Object> object) {
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

// Hands ownership to the caller, or returns null when the object is not in the list its parent and
// scene state point to. Those two fields must therefore still be unchanged when this is called.
std::unique_ptr<Object> World::Detach(Object& object) {
    auto& list = object.parent_ ? object.parent_->children_ : (object.inScene_ ? roots_ : templates_);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<Object> owned = std::move(*it);
            list.erase(it);
            object.parent_ = nullptr;
            ++hierarchyVersion_;
            return owned;
        }
    }
    return nullptr;
}

void World::SetInScene(Object& object, bool inScene) {
    object.inScene_ = inScene;
    for (auto& c : object.children_) SetInScene(*c, inScene);
}

void World::DontDestroyOnLoad(Object* object) {
    // Persistence is stored on the root only, because UnloadScene decides root by root. Marking a
    // child thus keeps its entire tree.
    if (!object) return;
    while (object->parent_) object = object->parent_;
    object->persistent_ = true;
}

bool World::IsPersistent(const Object* object) const {
    while (object && object->parent_) object = object->parent_;
    return object && object->persistent_;
}

Object* World::FindObject(std::string_view name) const {
    std::vector<const Object*> stack;
    // Pushed in reverse so that the first root, and below it the first child, is popped first: the
    // result is the first match in depth-first order. Inactive objects are found too, templates
    // are not.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        if (o->name_ == name && !o->destroyed_) return const_cast<Object*>(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

// --- Lifecycle ---

std::vector<World::ComponentEntry>& World::Scratch() {
    // One list per nesting level: a callback may activate other objects while a cascade runs.
    if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
    // Each call must be paired with ReleaseScratch, in nested order. Lists are cleared but not
    // freed, so later cascades reuse their room.
    std::vector<ComponentEntry>& s = scratch_[scratchDepth_++];
    s.clear();
    return s;
}

void World::ReleaseScratch() { --scratchDepth_; }

void World::CollectSubtree(Object& o, std::vector<ComponentEntry>& out) {
    o.RefreshActiveInHierarchy();
    for (const auto& c : o.components_) out.push_back({c.get(), c->handle_});
    for (const auto& child : o.children_) CollectSubtree(*child, out);
}

void World::RefreshSubtree(Object& object) {
    // Active flags of the whole subtree are brought up to date before the first callback runs. The
    // handles matter because a callback may destroy components further down the list.
    std::vector<ComponentEntry>& list = Scratch();
    CollectSubtree(object, list);
    for (const ComponentEntry& e : list)
        if (HandleTable::IsAlive(e.handle)) RefreshComponent(*e.component);
    ReleaseScratch();
}

// The single place that decides whether a component should be live. Going off takes effect at
// once, even inside a batch; going on waits for EndBatch, and queued_ prevents a second entry.
void World::RefreshComponent(Component& c) {
    const Object& o = *c.object_;
    const bool should = o.inScene_ && o.activeInHierarchy_ && !o.destroyed_ && c.enabled_ && !c.destroyed_;
    if (should == c.live_) return;
    if (!should) {
        LeaveLive(c);
        return;
    }
    if (batchDepth_ > 0) {
        if (!c.queued_) {
            c.queued_ = true;
            batchQueue_.push_back(&c);
        }
        return;
    }
    GoLive(c);
}

// Awake runs once in a component's life, OnEnable each time it goes live. Awake may destroy,
// disable or already enable its own component, hence the three checks after it. OnEnable comes
// last because nothing here touches the component afterwards.
void World::GoLive(Component& c) {
    CurrentScope current(*this);
    const Handle h = c.handle_;
    if (!c.awake_) {
        c.awake_ = true;
        c.Awake();
        if (!HandleTable::IsAlive(h)) return;
        const Object& o = *c.object_;
        if (!(o.inScene_ && o.activeInHierarchy_ && !o.destroyed_ && c.enabled_ && !c.destroyed_)) return;
        if (c.live_) return;  // Awake made it live already (it activated its own object)
    }
    c.live_ = true;
    Register(c);
    if (!c.started_) startQueue_.push_back({&c, h});
    c.OnEnable();
}

void World::LeaveLive(Component& c) {
    if (!c.live_) return;
    CurrentScope current(*this);
    // Cleared before OnDisable, so a nested call returns at the top. Pending delayed calls and
    // routines are dropped for good; going live again does not bring them back.
    c.live_ = false;
    Unregister(c);
    scheduler_.CancelAll(c);
    routines_.StopAll(c);
    c.OnDisable();
}

// Adds the component to the step lists its mask names and stores its position in each, so
// Unregister finds it without a search. An index of -1 means not listed.
void World::Register(Component& c) {
    const unsigned mask = c.StepMask();
    if (mask == Component::kStepUpdate && c.SleepsOutOfSight()) AddSightCandidate(c);
    if ((mask & Component::kStepUpdate) && c.updateIndex_ < 0) {
        c.updateIndex_ = static_cast<int>(updateList_.size());
        updateList_.push_back(&c);
    }
    if ((mask & Component::kStepLateUpdate) && c.lateUpdateIndex_ < 0) {
        c.lateUpdateIndex_ = static_cast<int>(lateUpdateList_.size());
        lateUpdateList_.push_back(&c);
    }
    if ((mask & Component::kStepFixedUpdate) && c.fixedUpdateIndex_ < 0) {
        c.fixedUpdateIndex_ = static_cast<int>(fixedUpdateList_.size());
        fixedUpdateList_.push_back(&c);
    }
}

void World::Unregister(Component& c) {
    RemoveSightCandidate(c);
    if (c.updateIndex_ >= 0) {
        // Leaves a hole instead of erasing: StepList may be walking this list, and moving the
        // entries would make it skip one. Frame closes the holes later.
        updateList_[static_cast<std::size_t>(c.updateIndex_)] = nullptr;
        c.updateIndex_ = -1;
        updateHoles_ = true;
    }
    if (c.lateUpdateIndex_ >= 0) {
        lateUpdateList_[static_cast<std::size_t>(c.lateUpdateIndex_)] = nullptr;
        c.lateUpdateIndex_ = -1;
        lateHoles_ = true;
    }
    if (c.fixedUpdateIndex_ >= 0) {
        fixedUpdateList_[static_cast<std::size_t>(c.fixedUpdateIndex_)] = nullptr;
        c.fixedUpdateIndex_ = -1;
        fixedHoles_ = true;
    }
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Taken out first: components woken below may open and close batches of their own.
    std::vector<ComponentEntry>& queue = Scratch();
    for (Component* c : batchQueue_) queue.push_back({c, c->handle_});
    batchQueue_.clear();
    // Stable by ExecutionOrder (the hub first). Insertion sort: batches are nearly all one order,
    // and it needs no buffer of its own.
    for (std::size_t i = 1; i < queue.size(); ++i) {
        const ComponentEntry e = queue[i];
        const int order = e.component->ExecutionOrder();
        std::size_t j = i;
        // Strictly greater keeps equal orders in the sequence they were queued: orders 0, -10, 0
        // become -10, 0, 0 with the two zeros unswapped.
        while (j > 0 && queue[j - 1].component->ExecutionOrder() > order) {
            queue[j] = queue[j - 1];
            --j;
        }
        queue[j] = e;
    }
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const ComponentEntry e = queue[i];
        if (!HandleTable::IsAlive(e.handle)) continue;
        // Cleared first so the component can be queued again by a later batch. RefreshComponent
        // then looks at its state afresh, so one disabled since it was queued does not wake.
        e.component->queued_ = false;
        RefreshComponent(*e.component);
    }
    ReleaseScratch();
}

// --- Destruction ---

void World::Destroy(Object* object) {
    // Only queues; the object stays usable until FlushDestroyed. The handle stored with it lets
    // the flush skip an object that is gone by then.
    if (!object || object->destroyed_) return;
    destroyQueue_.push_back({object, object->handle_});
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    destroyComponentQueue_.push_back({component, component->handle_});
}

namespace {
void CollectObjects(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectObjects(*o.Child(i), out);
}
}  // namespace

// Works in passes over the whole tree: mark objects, take components out of play, call OnDestroy,
// then free. Callbacks can thus still reach the rest of the tree, and a nested call on one of its
// objects returns at once because the mark is already set. OnDestroy is skipped for components
// that were never awake.
void World::DestroyImmediate(Object* object) {
    if (!object || object->destroyed_) return;
    CurrentScope current(*this);
    std::vector<Object*> objects;
    CollectObjects(*object, objects);
    std::vector<Component*> components;
    for (Object* o : objects) {
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) components.push_back(o->ComponentAt(i));
    }
    for (Component* c : components) LeaveLive(*c);
    for (Component* c : components) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awake_) c->OnDestroy();
    }
    std::unique_ptr<Object> owned = Detach(*object);
    owned.reset();
}

void World::FlushDestroyed() {
    CurrentScope current(*this);
    // Destroying can queue more (OnDestroy of one destroys another): drain until empty.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<ComponentEntry> components;
        // Swapped out because the callbacks below may push new requests, which would disturb a
        // loop over the queue itself. The outer loop picks those up.
        components.swap(destroyComponentQueue_);
        for (const ComponentEntry& e : components) {
            if (!HandleTable::IsAlive(e.handle)) continue;
            Component* c = e.component;
            LeaveLive(*c);
            c->destroyed_ = true;
            if (c->awake_) c->OnDestroy();
            auto& list = c->object_->components_;
            // Searched by pointer after OnDestroy, since that callback may have changed the
            // object's component list.
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<ObjectEntry> objects;
        objects.swap(destroyQueue_);
        for (const ObjectEntry& e : objects)
            if (HandleTable::IsAlive(e.handle)) DestroyImmediate(e.object);
    }
}

// --- Scenes ---

void World::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

bool World::LoadScene(std::string_view name) {
    if (!HasScene(name)) return false;
    // Only notes the name; the switch happens near the end of Frame. A later request before then
    // replaces this one.
    pendingScene_.assign(name);
    return true;
}

bool World::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) return false;
    BuildScene(std::string(name));
    return true;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(std::string_view name) {
    if (!HasScene(name)) return nullptr;
    // Caller and world share this record. Frame advances it, and the caller can hold the switch
    // back by clearing allowActivation.
    asyncLoad_ = std::make_shared<SceneLoad>();
    asyncLoad_->name.assign(name);
    return asyncLoad_;
}

void World::UnloadScene() {
    for (auto& s : systems_) s->SceneUnloading(*this);
    // Gathered first because DestroyImmediate removes entries from roots_.
    std::vector<Object*> doomed;
    for (const auto& root : roots_)
        if (!root->persistent_) doomed.push_back(root.get());
    for (Object* o : doomed) DestroyImmediate(o);
}

void World::BuildScene(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    CurrentScope current(*this);
    SceneBuilder builder = it->second;  // the builder may register scenes itself
    UnloadScene();
    activeScene_ = name;
    // Nothing made by the builder wakes until the scene is complete, so an Awake can find objects
    // built after its own. Start calls follow in the next RunStarts.
    BeginBatch();
    builder(*this);
    EndBatch();
    ++sceneLoads_;
    for (auto& s : systems_) s->SceneLoaded(*this);
}

// --- Layers ---

int World::LayerFromName(std::string_view name) const {
    // Unnamed slots never match, and the lowest number wins when two layers share a name.
    for (int i = 0; i < 32; ++i)
        if (!layerNames_[static_cast<std::size_t>(i)].empty() && layerNames_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& World::LayerName(int layer) const {
    // Static, so the returned reference stays valid for a number out of range.
    static const std::string none;
    return layer >= 0 && layer < 32 ? layerNames_[static_cast<std::size_t>(layer)] : none;
}

void World::DefineLayer(int layer, std::string name) {
    if (layer >= 0 && layer < 32) layerNames_[static_cast<std::size_t>(layer)] = std::move(name);
}

// --- Frame ---

void World::StartPending() {
    CurrentScope current(*this);
    RunStarts();
}

void World::RunStarts() {
    // Components that go live during a Start are started in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        const ComponentEntry e = startQueue_[i];
        if (!HandleTable::IsAlive(e.handle)) continue;
        Component& c = *e.component;
        // Dropping it here loses nothing: GoLive queues a component again as long as it has not
        // started. The started_ test also covers one queued twice.
        if (!c.live_ || c.started_) continue;  // it waits until it is live again
        c.started_ = true;
        c.Start();
    }
    startQueue_.clear();
}

void World::StepList(std::vector<Component*>& list, void (Component::*step)()) {
    // The count is fixed up front, so a component added during the pass waits for the next one.
    // Indexing stays valid if that addition reallocates the list.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && !c->asleep_) (c->*step)();
    }
}

// Closes the holes in order and rewrites the stored positions: A, null, B becomes A, B, and B's
// index goes from 2 to 1. Stale indexes would make Unregister clear another component's slot.
void World::CompactList(std::vector<Component*>& list, int Component::*index) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        c->*index = static_cast<int>(out);
        list[out++] = c;
    }
    list.resize(out);
}

void World::Frame() {
    CurrentScope current(*this);
    const double now = clock_->Now();
    const double unscaled = std::max(0.0, now - lastRealTime_);
    lastRealTime_ = now;
    time_.unscaledDeltaTime_ = unscaled;
    time_.realTime_ += unscaled;
    // The cap applies before scaling and to game time only: a 0.5 s hitch at scale 1 moves game
    // time by 1/3 s but real time by the full 0.5 s.
    time_.deltaTime_ = std::min<double>(unscaled, time_.maximumDeltaTime_) * time_.timeScale_;
    time_.gameTime_ += time_.deltaTime_;
    ++time_.frameCount_;

    input_.BeginFrame(time_.realTime_);
    for (System* s : frameStarts_) s->FrameStart(*this);
    RunStarts();

    time_.fixedAccumulator_ += time_.deltaTime_;
    int steps = 0;
    const double fixed = time_.fixedDeltaTime_;
    // Spends game time in equal steps and carries the remainder over: 0.04 s at 1/60 s gives two
    // steps and leaves about 0.0067 s. A capped 1/3 s frame would need 20 steps, so 8 run and the
    // rest is dropped.
    while (time_.fixedAccumulator_ + kTimeEpsilon >= fixed && steps < 8) {
        StepList(fixedUpdateList_, &Component::FixedUpdate);
        for (System* s : fixedSteps_) s->FixedStep(*this, time_.fixedDeltaTime_);
        time_.fixedAccumulator_ -= fixed;
        ++steps;
    }
    if (steps == 8) time_.fixedAccumulator_ = 0;  // too far behind: drop the rest, do not spiral

    SightSleepPass();
    StepList(updateList_, &Component::Update);
    scheduler_.RunDue(time_.gameTime_);
    routines_.ResumeDue();
    tweens_.Advance(time_.DeltaTime(), time_.UnscaledDeltaTime());
    for (System* s : afterUpdates_) s->AfterUpdate(*this);

    StepList(lateUpdateList_, &Component::LateUpdate);
    for (System* s : afterLateUpdates_) s->AfterLateUpdate(*this);

    // Runs after every step list has been walked, and before compaction, so the holes left by
    // destroyed components are closed in the same frame.
    FlushDestroyed();
    if (updateHoles_) CompactList(updateList_, &Component::updateIndex_), updateHoles_ = false;
    if (lateHoles_) CompactList(lateUpdateList_, &Component::lateUpdateIndex_), lateHoles_ = false;
    if (fixedHoles_) CompactList(fixedUpdateList_, &Component::fixedUpdateIndex_), fixedHoles_ = false;

    if (asyncLoad_ && !asyncLoad_->done) {
        // Progress goes 0.3, 0.6, 0.9, so the switch comes in the third frame at the earliest.
        // Without permission it stays at 0.9 and is tested again each frame.
        asyncLoad_->progress = std::min(0.9f, asyncLoad_->progress + 0.3f);
        if (asyncLoad_->progress >= 0.9f && asyncLoad_->allowActivation) pendingScene_ = asyncLoad_->name;
    }
    if (!pendingScene_.empty()) {
        // Taken out before building, so a LoadScene called while the new scene is built stays
        // pending for the next frame.
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        BuildScene(name);
        if (asyncLoad_ && asyncLoad_->name == name) {
            asyncLoad_->progress = 1;
            asyncLoad_->done = true;
            asyncLoad_.reset();
        }
    }
    for (System* s : frameEnds_) s->FrameEnd(*this);
}

}  // namespace engine
