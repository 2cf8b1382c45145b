#pragma once
// The World runs one game: its objects, templates, scenes, time, delayed calls, routines, tweens,
// input and the engine systems.
//
// Order of one frame (World::Frame):
//   1. time: real time from the clock; game time advances by the scaled, capped frame time
//   2. input: events up to this frame's real time are applied
//   3. systems' FrameStart (screen UI routes presses here)
//   4. Start of every component that became live since the last frame
//   5. fixed steps for the game time that passed: FixedUpdate of components, then systems'
//      FixedStep (physics steps and delivers its contacts)
//   6. Update of components
//   7. delayed calls that are due, then routines whose wait is over, then tweens (a tween asked
//      for during a frame first moves in the next one)
//   8. systems' AfterUpdate (animation, particles)
//   9. LateUpdate of components (follow cameras), then systems' AfterLateUpdate
//  10. objects and components destroyed during the frame are removed
//  11. a requested scene change happens
//  12. systems' FrameEnd
//  13. drawing: after Frame returns, the host draws what the frame left (the window's loop in
//      app/play_runner.cpp: SceneView::Draw, then the window swaps; `trailshot shot` draws once at
//      its moment); headless runs draw nothing, so no rule may wait on drawing
// What may happen inside callbacks: creating, activating, deactivating and destroying objects and
// components is always allowed. Objects made live during a step are stepped from the next frame.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/system.hpp"
#include "engine/core/time.hpp"
#include "engine/core/tween.hpp"
#include "engine/input/input.hpp"

#include <array>
#include <cassert>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class World {
public:
    // The world reads time from `clock`; without one it owns a virtual clock.
    explicit World(Clock* clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Objects ---
    // A new object in the running scene (or under `parent`, wherever that is).
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // A new template root: kept across scene loads, never awake, never stepped.
    Object* CreateTemplate(std::string name);
    // A copy of `original` with all its children and components, named "<name> (Clone)", active or
    // not as the original is, with every Ref that pointed inside the original remapped into the
    // copy. Under `parent` (or at the scene root) with the original's local placement, or its world
    // placement when worldPositionStays.
    Object* Instantiate(const Object& original, Object* parent = nullptr, bool worldPositionStays = false);
    Object* Instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
    // Removes at the end of the frame (OnDisable, OnDestroy, then gone).
    void Destroy(Object* object);
    void Destroy(Component* component);
    void DestroyImmediate(Object* object);
    // Keeps a root object (and its children) through scene loads.
    void DontDestroyOnLoad(Object* object);
    bool IsPersistent(const Object* object) const;

    std::size_t RootCount() const { return roots_.size(); }
    Object* Root(std::size_t i) const {
        assert(i < roots_.size() && "World::Root past RootCount()");
        return roots_[i].get();
    }
    // The templates made by CreateTemplate (tools and tests).
    std::size_t TemplateCount() const { return templates_.size(); }
    Object* TemplateAt(std::size_t i) const {
        assert(i < templates_.size() && "World::TemplateAt past TemplateCount()");
        return templates_[i].get();
    }
    // First live component of a type anywhere in the running scene (tools and tests).
    template <class T>
    T* FindComponent() const {
        for (const auto& root : roots_)
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    Object* FindObject(std::string_view name) const;  // by name, anywhere in the scene
    // Grows whenever an object leaves its parent (for a new one, or on its way out): a sum of
    // versions up an object's ancestors stands for the same objects while this stays.
    std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }

    // While a batch is open, Awake and OnEnable wait; closing it runs them ordered by ExecutionOrder.
    void BeginBatch();
    void EndBatch();

    // --- Scenes ---
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the scene at the end of this frame.
    bool LoadScene(std::string_view name);
    // Replaces the scene now (start-up, tools; never from inside a frame step).
    bool LoadSceneNow(std::string_view name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    std::uint64_t SceneLoadCount() const { return sceneLoads_; }

    // --- Frame ---
    void Frame();
    // Runs Start of every component that became live (step 4 of a frame) and nothing else: no time
    // passes. Tools use it to inspect a scene as its start steps built it.
    void StartPending();
    Clock& GetClock() { return *clock_; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Scheduler& GetScheduler() { return scheduler_; }
    RoutineRunner& Routines() { return routines_; }
    class Tweens& Tweens() { return tweens_; }
    Input& GetInput() { return input_; }

    // --- Out of sight ---
    // Components that say SleepsOutOfSight stop updating while farther than `distance` from
    // `eye` (the main camera, with a distance past its far clip: nothing asleep can be seen), and
    // wake within a few units less. On waking, the Updates they slept through run first, each
    // with its own frame's DeltaTime, so a spinning or sliding element is exactly where it would
    // have been. A few candidates are looked at per frame, so the cost follows what changes, not
    // the size of the level. A null eye (or the eye's object going away) wakes everything.
    void SetSightSleep(const Object* eye, float distance);
    std::size_t SleepingCount() const { return sight_.sleeping; }
    // The eye given to SetSightSleep while its object lives (else null), and the distance.
    const Object* SightEye() const;
    float SightDistance() const { return sight_.distance; }

    // --- Layers: 32 named layers; 0 is "Default" ---
    int LayerFromName(std::string_view name) const;  // -1 when unknown
    const std::string& LayerName(int layer) const;
    void DefineLayer(int layer, std::string name);

    // --- Systems ---
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systemsByType_[ServiceKey<T>()] = system.get();
        // A frame point calls only the systems with a step of their own there (the others' are empty).
        if constexpr (OwnStep<decltype(&T::FrameStart), void (System::*)(World&)>) frameStarts_.push_back(&ref);
        if constexpr (OwnStep<decltype(&T::FixedStep), void (System::*)(World&, float)>) fixedSteps_.push_back(&ref);
        if constexpr (OwnStep<decltype(&T::AfterUpdate), void (System::*)(World&)>) afterUpdates_.push_back(&ref);
        if constexpr (OwnStep<decltype(&T::AfterLateUpdate), void (System::*)(World&)>)
            afterLateUpdates_.push_back(&ref);
        if constexpr (OwnStep<decltype(&T::FrameEnd), void (System::*)(World&)>) frameEnds_.push_back(&ref);
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemsByType_.find(ServiceKey<T>());
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- The world running code now: inside a world's frame, scene build and the callbacks it makes
    // to components (Awake, OnEnable, OnDisable, OnDestroy), that world; otherwise the world made
    // last on this thread that still exists; nullptr when there is none. The game's class-wide
    // state (engine/core/class_wide.hpp) resolves against it. ---
    // (Inline while a scope is open: every class-wide value a script reads in a frame asks.)
    static World* Current() { return scoped_ ? scoped_ : LastAlive(); }
    // Makes `world` current until the scope ends (a tool driving a second world beside the first).
    class CurrentScope {
    public:
        explicit CurrentScope(World& world) : previous_(scoped_) { scoped_ = &world; }
        ~CurrentScope() { scoped_ = previous_; }
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World* previous_;
    };
    // Unique among all worlds of the process, never reused.
    std::uint64_t Id() const { return id_; }

    // --- Kept values: one per key, made by `make` on first use, kept across scene loads and
    // destroyed with the world after its objects. Class-wide instances and the values the game
    // keeps between scenes live here. ---
    template <class T, class Make>
    T& Keep(const void* key, Make&& make) {
        auto it = kept_.find(key);
        if (it == kept_.end()) it = kept_.emplace(key, std::make_unique<Kept<T>>(make())).first;
        return static_cast<Kept<T>&>(*it->second).value;
    }

    // --- Services: engine objects owned elsewhere (settings store, audio, device services...) ---
    // The world does not own them; whoever sets one keeps it alive as long as the world. A service
    // set as `const T` is only ever handed out as const: GetService<T> does not see it.
    template <class T>
    void SetService(T* service) {  // nullptr takes it away
        if (!service) {
            services_.erase(ServiceKey<T>());
            return;
        }
        services_[ServiceKey<T>()] = const_cast<std::remove_const_t<T>*>(service);
    }
    template <class T>
    T* GetService() const {
        auto it = services_.find(ServiceKey<T>());
        if constexpr (std::is_const_v<T>) {
            if (it == services_.end()) it = services_.find(ServiceKey<std::remove_const_t<T>>());
        }
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    friend class Object;
    friend class Component;

    // One address per service (or system) type, const kept apart: a look-up compares pointers,
    // not type names.
    template <class T>
    struct ServiceTag {
        static inline const char tag = 0;
    };
    template <class T>
    static const void* ServiceKey() {
        return &ServiceTag<T>::tag;
    }

    struct KeptBase {
        virtual ~KeptBase() = default;
    };
    template <class T>
    struct Kept final : KeptBase {
        explicit Kept(T v) : value(std::move(v)) {}
        T value;
    };

    Object* NewObject(std::string name);
    std::unique_ptr<Object> CloneTree(const Object& original, CloneContext& ctx);
    void AddRoot(std::unique_ptr<Object> object);
    std::unique_ptr<Object> Detach(Object& object);
    void SetInScene(Object& object, bool inScene);
    // Brings every component of the subtree to its proper live state.
    void RefreshSubtree(Object& object);
    void RefreshComponent(Component& c);
    void GoLive(Component& c);
    void LeaveLive(Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    void FlushDestroyed();
    void UnloadScene();
    void BuildScene(const std::string& name);
    void RunStarts();
    void StepList(std::vector<Component*>& list, void (Component::*step)());
    void SightSleepPass();
    void Sleep(Component& c);
    void Wake(Component& c);
    void WakeAll();
    void AddSightCandidate(Component& c);
    void RemoveSightCandidate(Component& c);
    void CompactList(std::vector<Component*>& list, int Component::*index);
    struct ComponentEntry;
    std::vector<ComponentEntry>& Scratch();
    void ReleaseScratch();
    void CollectSubtree(Object& o, std::vector<ComponentEntry>& out);

    // Declared first, so it outlives the objects whose OnDestroy may still read it.
    std::unordered_map<const void*, std::unique_ptr<KeptBase>> kept_;
    std::uint64_t id_;
    Clock* clock_;
    std::unique_ptr<Clock> ownedClock_;
    Time time_;
    double lastRealTime_ = -1;
    Scheduler scheduler_;
    RoutineRunner routines_{time_};
    class Tweens tweens_{time_};
    Input input_;

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<std::unique_ptr<Object>> templates_;
    // Pointers are only followed after their handle proved them alive.
    struct ComponentEntry {
        Component* component;
        Handle handle;
    };
    struct ObjectEntry {
        Object* object;
        Handle handle;
    };
    std::vector<ObjectEntry> destroyQueue_;
    std::vector<ComponentEntry> destroyComponentQueue_;

    std::vector<Component*> updateList_, lateUpdateList_, fixedUpdateList_;
    struct SightSleep {
        Object* eye = nullptr;
        Handle eyeHandle;
        float distance = 0;
        std::vector<Component*> candidates;
        std::size_t cursor = 0;
        std::size_t sleeping = 0;
        std::uint64_t passes = 0;          // Update passes so far
        std::uint64_t firstMissed = 0;     // the pass missedDeltas[0] belongs to
        std::vector<double> missedDeltas;  // while anything sleeps: every pass's DeltaTime
    } sight_;
    bool updateHoles_ = false, lateHoles_ = false, fixedHoles_ = false;
    std::uint64_t hierarchyVersion_ = 0;
    std::vector<ComponentEntry> startQueue_;
    std::vector<Component*> batchQueue_;
    int batchDepth_ = 0;
    // One list per nesting level; a deque, so a deeper level never moves the lists in use.
    std::deque<std::vector<ComponentEntry>> scratch_;
    std::size_t scratchDepth_ = 0;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> asyncLoad_;
    std::uint64_t sceneLoads_ = 0;

    std::array<std::string, 32> layerNames_;
    // The innermost world made current by a scope on this thread.
    static inline thread_local World* scoped_ = nullptr;
    static World* LastAlive();  // the world made last on this thread that still exists, or null

    std::vector<std::unique_ptr<System>> systems_;
    // A class's step is its own when naming it gives a member of the class (or of a base between
    // it and System), not of System.
    template <class Named, class Inherited>
    static constexpr bool OwnStep = !std::is_same_v<Named, Inherited>;
    std::vector<System*> frameStarts_, fixedSteps_, afterUpdates_, afterLateUpdates_, frameEnds_;  // in systems_' order
    std::map<const void*, System*> systemsByType_;  // keyed as services are
    std::map<const void*, void*> services_;
};

}  // namespace engine
