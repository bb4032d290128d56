// The engine: one frame in a fixed order, scenes, extensions and frame times.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/application_events.h"
#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/core/extension.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/worker_pool.h"

namespace engine {

struct EngineOptions {
  std::shared_ptr<Clock> clock;  // the wall clock when empty
  // Empty folders mean the XDG defaults ($XDG_DATA_HOME/OrvoVR and so on).
  std::filesystem::path dataFolder, cacheFolder, configFolder;
  std::string productName = "OrvoVR", version = "0.1.0";
};

// The frame's times, kept in double; engine::Time reads them.
struct FrameTimes {
  double time = 0;
  double unscaledTime = 0;
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  int frameCount = 0;
  // The fixed steps: their length, the game time they have reached, and whether one is running now.
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  bool inFixedStep = false;
};

// The one running engine of the process: scenes, the frame, routines and per-engine services.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current() { return *current_; }
  static bool Exists() { return current_ != nullptr; }

  // One frame: pre-frame extensions and the main-thread queue, focus and pause changes, Start of new
  // components, the fixed steps that the frame's game time covers (FixedUpdate, then the extensions'
  // FixedStep), Update, routines waiting for frames, time and conditions, LateUpdate, drawing,
  // end-of-frame routines, deferred destroys, scene loads.
  void RunFrame();

  template <class T>
  T& Extension() {
    static_assert(std::is_base_of_v<EngineExtension, T>, "extensions derive from EngineExtension");
    auto found = extensionIndex_.find(std::type_index(typeid(T)));
    if (found != extensionIndex_.end()) return static_cast<T&>(*found->second);
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Engine&>) {
      made = std::make_unique<T>(*this);
    } else {
      made = std::make_unique<T>();
    }
    T& extension = *made;
    extensionIndex_.emplace(std::type_index(typeid(T)), made.get());
    extensions_.push_back(std::move(made));
    return extension;
  }

  WorkerPool& Workers() { return workers_; }
  MainThreadQueue& MainThread() { return mainThread_; }
  const Clock& clock() const { return *clock_; }
  const FrameTimes& frameTimes() const { return times_; }
  void SetTimeScale(double scale) { times_.timeScale = scale < 0 ? 0 : scale; }
  // Ignored unless positive.
  void SetFixedDeltaTime(double seconds) {
    if (seconds > 0) times_.fixedDeltaTime = seconds;
  }
  double realtimeSinceStartup() const { return clock_->Now() - startTime_; }
  const EngineOptions& options() const { return options_; }

 private:
  friend class Application;
  friend class Component;
  friend class SceneObject;
  friend class Scene;
  friend class SceneManager;
  friend class CreationBatch;
  friend class Object;
  friend void Destroy(Object&);
  friend void DestroyImmediate(Object&);
  friend void DontDestroyOnLoad(SceneObject&);
  friend struct detail::RoutinePromise;
  friend void detail::ParkFrames(detail::RoutineTask&, int);
  friend void detail::ParkTime(detail::RoutineTask&, double, bool);
  friend void detail::ParkEndOfFrame(detail::RoutineTask&);
  friend void detail::ParkPoll(detail::RoutineTask&);

  class ComponentList {
   public:
    explicit ComponentList(int slot) : slot_(slot) {}
    void Add(Component& c);
    void Remove(Component& c);
    void Compact();
    std::vector<Component*> items;
    bool holes = false;

   private:
    int slot_;
  };

  struct PendingSceneOp {
    std::string name;
    LoadSceneMode mode;
    bool unload;
  };

  using TaskList = std::vector<std::shared_ptr<detail::RoutineTask>>;

  // Components
  void Register(Component& c);
  void Unregister(Component& c);
  void RequestAwake(Component& c);
  // The per-frame lists hold only components that run: started, enabled, active, not marked.
  void StartRunning(Component& c);
  void StopRunning(Component& c);
  void RunStarts();
  void RunFixedSteps();
  void RunUpdates();
  void RunLateUpdates();

  // Routines
  void Resume(std::shared_ptr<detail::RoutineTask> task);
  void Park(detail::RoutineTask& task, TaskList& list);
  void StopTask(detail::RoutineTask& task);
  template <class Due>
  void RunWaits(TaskList& list, Due due);
  void RunEndOfFrame();

  // Destruction
  void QueueDestroy(Object& object);
  void DestroyNow(Object& object);
  void DestroyAllObjects();
  void RunDeferredDestroys();

  void DeliverApplicationEvents();

  // Scenes
  Scene& NewScene(std::string name);
  // Makes the scene active and announces the change, if it is one.
  void MakeActive(Scene& scene);
  Scene& DontDestroyScene();
  Scene& ApplyLoad(const std::string& name, LoadSceneMode mode);
  void ApplyUnload(const std::string& name);
  void DestroySceneObjects(Scene& scene);
  void RemoveScene(Scene& scene);
  void RunSceneOps();

  static Engine* current_;

  EngineOptions options_;
  std::shared_ptr<Clock> clock_;
  double startTime_ = 0;
  double lastFrameReal_ = 0;
  FrameTimes times_;
  bool inFrame_ = false;

  MainThreadQueue mainThread_;
  WorkerPool workers_;
  std::vector<std::unique_ptr<EngineExtension>> extensions_;
  std::unordered_map<std::type_index, EngineExtension*> extensionIndex_;

  ComponentList starting_{0};
  ComponentList updating_{1};
  ComponentList lateUpdating_{2};
  ComponentList fixedUpdating_{3};
  double fixedPending_ = 0;  // game time not yet covered by a fixed step
  int creationBatchDepth_ = 0;
  std::vector<Ref<Component>> awakeQueue_;

  std::shared_ptr<detail::RoutineTask> resuming_;
  TaskList frameWaits_, timeWaits_, pollWaits_, endOfFrameWaits_, processing_;

  std::vector<Ref<Object>> destroyQueue_;
  int immediateDepth_ = 0;
  std::vector<Ref<Object>> immediateQueue_;
  // Lent to each destroy for the tree it takes down, so that destroying many small trees allocates nothing.
  std::vector<SceneObject*> destroyTree_;
  std::vector<Component*> destroyComponents_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> dontDestroyScene_;
  Scene* activeScene_ = nullptr;
  EngineEvent<Scene*, Scene&> activeSceneChanged_;
  ApplicationEvents applicationEvents_;
  std::unordered_map<std::string, std::function<void(Scene&)>> builders_;
  std::vector<std::function<void(Scene&, LoadSceneMode)>> sceneLoaded_;
  std::vector<PendingSceneOp> sceneOps_;
};

}  // namespace engine
