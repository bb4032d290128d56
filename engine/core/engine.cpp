#include "engine/core/engine.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/services/app_paths.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Used when the clock did not move between frames, so no frame lasts zero seconds.
constexpr double kNominalFrame = 1.0 / 60;
// Frame times summed in floating point fall a hair short of a round wait (120 x 1/120 < 1).
constexpr double kTimeTolerance = 1e-6;
// After a stall the fixed steps catch up at most this much game time, so one long frame does not
// turn into hundreds of steps.
constexpr double kMaxFixedCatchUp = 1.0 / 3;

void EnsureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Log::Error("Could not create the folder " + folder.string() + ": " + error.message());
}

}  // namespace

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  if (current_) {
    Log::Exception("A second engine was started while one is running");
    std::abort();
  }
  clock_ = options_.clock ? options_.clock : std::make_shared<WallClock>();
  startTime_ = clock_->Now();
  if (options_.dataFolder.empty()) options_.dataFolder = AppPaths::XdgDefault("data", options_.productName);
  if (options_.cacheFolder.empty()) options_.cacheFolder = AppPaths::XdgDefault("cache", options_.productName);
  if (options_.configFolder.empty()) {
    options_.configFolder = AppPaths::XdgDefault("config", options_.productName);
  }
  EnsureFolder(options_.dataFolder);
  EnsureFolder(options_.cacheFolder);
  EnsureFolder(options_.configFolder);
  current_ = this;
}

Engine::~Engine() {
  DestroyAllObjects();
  // Jobs already posted still run; what they hand to the main thread is dropped, since the
  // components it would call back are gone.
  workers_.Shutdown();
  // Extensions go after every object, newest first; one may still reach an older one.
  while (!extensions_.empty()) {
    EngineExtension* last = extensions_.back().get();
    for (auto it = extensionIndex_.begin(); it != extensionIndex_.end(); ++it) {
      if (it->second == last) {
        extensionIndex_.erase(it);
        break;
      }
    }
    extensions_.back().reset();
    extensions_.pop_back();
  }
  current_ = nullptr;
}

void Engine::DestroyAllObjects() {
  sceneOps_.clear();
  for (auto& scene : scenes_) DestroySceneObjects(*scene);
  if (dontDestroyScene_) DestroySceneObjects(*dontDestroyScene_);
  scenes_.clear();
  dontDestroyScene_.reset();
  activeScene_ = nullptr;
  destroyQueue_.clear();
  awakeQueue_.clear();
  for (TaskList* list : {&frameWaits_, &timeWaits_, &pollWaits_, &endOfFrameWaits_, &processing_}) list->clear();
}

void Engine::RunFrame() {
  if (inFrame_) {
    Log::Error("A frame was started inside a frame");
    return;
  }
  inFrame_ = true;
  const double now = realtimeSinceStartup();
  double delta = now - lastFrameReal_;
  if (delta <= 0) delta = kNominalFrame;
  lastFrameReal_ = std::max(now, lastFrameReal_);
  times_.unscaledDeltaTime = delta;
  times_.deltaTime = delta * times_.timeScale;
  times_.unscaledTime += delta;
  times_.time += times_.deltaTime;
  ++times_.frameCount;

  for (std::size_t i = 0; i < extensions_.size(); ++i) extensions_[i]->PreFrame();
  mainThread_.Drain();
  DeliverApplicationEvents();
  RunStarts();
  RunFixedSteps();
  RunUpdates();

  const int frame = times_.frameCount;
  RunWaits(frameWaits_, [frame](const detail::RoutineTask& t) { return t.targetFrame <= frame; });
  const double gameTime = times_.time;
  const double realTime = realtimeSinceStartup();
  RunWaits(timeWaits_, [&](const detail::RoutineTask& t) {
    if (t.parkFrame >= frame) return false;
    return (t.wait == detail::WaitKind::RealTime ? realTime : gameTime) + kTimeTolerance >= t.targetTime;
  });
  RunWaits(pollWaits_, [frame](const detail::RoutineTask& t) { return t.parkFrame < frame && t.Ready(); });

  RunLateUpdates();
  for (std::size_t i = 0; i < extensions_.size(); ++i) extensions_[i]->Draw();
  RunWaits(endOfFrameWaits_, [](const detail::RoutineTask&) { return true; });
  RunDeferredDestroys();
  RunSceneOps();
  inFrame_ = false;
}

// Components

void Engine::ComponentList::Add(Component& c) {
  c.slots_[slot_] = static_cast<int>(items.size());
  items.push_back(&c);
}

void Engine::ComponentList::Remove(Component& c) {
  const int at = c.slots_[slot_];
  if (at < 0) return;
  items[static_cast<std::size_t>(at)] = nullptr;
  c.slots_[slot_] = -1;
  holes = true;
}

void Engine::ComponentList::Compact() {
  std::size_t kept = 0;
  for (Component* c : items) {
    if (!c) continue;
    c->slots_[slot_] = static_cast<int>(kept);
    items[kept++] = c;
  }
  items.resize(kept);
  holes = false;
}

void Engine::Register(Component& c) {
  if (c.slots_[0] < 0) starting_.Add(c);
}

void Engine::Unregister(Component& c) {
  starting_.Remove(c);
  updating_.Remove(c);
  lateUpdating_.Remove(c);
  fixedUpdating_.Remove(c);
}

void Engine::RequestAwake(Component& c) {
  if (creationBatchDepth_ > 0) {
    awakeQueue_.emplace_back(&c);
  } else {
    c.RunAwake();
  }
}

void Engine::StartRunning(Component& c) {
  if (c.hasUpdate_ && c.slots_[1] < 0) updating_.Add(c);
  if (c.hasLateUpdate_ && c.slots_[2] < 0) lateUpdating_.Add(c);
  if (c.hasFixedUpdate_ && c.slots_[3] < 0) fixedUpdating_.Add(c);
}

void Engine::StopRunning(Component& c) {
  updating_.Remove(c);
  lateUpdating_.Remove(c);
  fixedUpdating_.Remove(c);
}

void Engine::RunStarts() {
  for (std::size_t i = 0; i < starting_.items.size(); ++i) {
    Component* c = starting_.items[i];
    if (!c || c->marked_) continue;
    starting_.Remove(*c);
    // One that is not enabled waits off the list until it is (a long list's hidden parts are many).
    if (!c->enabledActive_) continue;
    c->started_ = true;
    StartRunning(*c);
    c->Start();
  }
  if (starting_.holes) starting_.Compact();
}

void Engine::RunFixedSteps() {
  fixedPending_ = std::min(fixedPending_ + times_.deltaTime, kMaxFixedCatchUp);
  times_.inFixedStep = true;
  while (fixedPending_ + kTimeTolerance >= times_.fixedDeltaTime) {
    fixedPending_ -= times_.fixedDeltaTime;
    times_.fixedTime += times_.fixedDeltaTime;
    auto& items = fixedUpdating_.items;
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Component* c = items[i]) c->FixedUpdate();
    }
    if (fixedUpdating_.holes) fixedUpdating_.Compact();
    for (std::size_t i = 0; i < extensions_.size(); ++i) extensions_[i]->FixedStep();
  }
  times_.inFixedStep = false;
}

// Hot path: the lists hold only running components, so a frame is one virtual call per entry.
void Engine::RunUpdates() {
  auto& items = updating_.items;
  const std::size_t count = items.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Component* c = items[i]) c->Update();
  }
  if (updating_.holes) updating_.Compact();
}

void Engine::RunLateUpdates() {
  auto& items = lateUpdating_.items;
  const std::size_t count = items.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Component* c = items[i]) c->LateUpdate();
  }
  if (lateUpdating_.holes) lateUpdating_.Compact();
}

// Routines

void Engine::Resume(std::shared_ptr<detail::RoutineTask> task) {
  std::shared_ptr<detail::RoutineTask> outer = std::move(resuming_);
  resuming_ = std::move(task);
  detail::RoutineTask& t = *resuming_;
  if (t.wait == detail::WaitKind::Poll) {
    t.predicate = nullptr;
    t.keepAlive.reset();
  }
  t.wait = detail::WaitKind::None;
  t.executing = true;
  t.leaf.resume();
  // Still here means it did not park: it ended, failed or was stopped while running.
  if (resuming_) {
    detail::RoutineTask& ended = *resuming_;
    ended.executing = false;
    if (ended.running) {
      ended.running = false;
      ended.owner->ForgetTask(ended);
    }
    if (ended.root) std::exchange(ended.root, nullptr).destroy();
    ended.leaf = nullptr;
    resuming_.reset();
  }
  resuming_ = std::move(outer);
}

void Engine::Park(detail::RoutineTask& task, TaskList& list) {
  if (!task.running) return;
  task.executing = false;
  task.parkFrame = times_.frameCount;
  if (resuming_.get() == &task) {
    list.push_back(std::move(resuming_));
  } else {
    list.push_back(task.owner->routines_[task.ownerIndex]);
  }
}

void Engine::StopTask(detail::RoutineTask& task) {
  if (!task.running) return;
  std::shared_ptr<detail::RoutineTask> keep = task.owner->routines_[task.ownerIndex];
  task.running = false;
  task.owner->ForgetTask(task);
  // A routine that is running now is torn down once it returns to the scheduler.
  if (!task.executing && task.root) {
    task.leaf = nullptr;
    task.predicate = nullptr;
    task.keepAlive.reset();
    std::exchange(task.root, nullptr).destroy();
  }
}

template <class Due>
void Engine::RunWaits(TaskList& list, Due due) {
  processing_.swap(list);
  // The buffers go round the lists: one as long as the longest soon serves every list without growing.
  list.reserve(processing_.size());
  for (auto& task : processing_) {
    if (!task->running) continue;
    if (!due(*task)) {
      list.push_back(std::move(task));
    } else if (task->running) {
      Resume(std::move(task));
    }
  }
  processing_.clear();
}

// Focus and pause

void Engine::DeliverApplicationEvents() {
  const std::vector<ApplicationEvents::Change> changes = applicationEvents_.TakePending();
  for (const ApplicationEvents::Change& change : changes) {
    const bool focus = change.kind == ApplicationEvents::Kind::Focus;
    (focus ? applicationEvents_.focused : applicationEvents_.paused) = change.value;
    std::vector<Ref<Component>> receivers;
    for (Component* c : FindObjectsOfType<Component>()) {
      if (c->enabledActive_ && !c->marked_) receivers.emplace_back(c);
    }
    for (const Ref<Component>& receiver : receivers) {
      Component* c = receiver.Get();
      if (!c || !c->enabledActive_ || c->marked_) continue;
      if (focus) {
        c->OnApplicationFocus(change.value);
      } else {
        c->OnApplicationPause(change.value);
      }
    }
    (focus ? applicationEvents_.focusChanged : applicationEvents_.pauseChanged).Invoke(change.value);
  }
}

// Destruction

void Engine::QueueDestroy(Object& object) { destroyQueue_.emplace_back(&object); }

void Engine::DestroyNow(Object& object) {
  // Destroys asked for from OnDisable/OnDestroy wait until the current one is complete.
  if (immediateDepth_ > 0) {
    if (!IsMarkedForDestroy(object)) object.MarkForDestroy();
    immediateQueue_.emplace_back(&object);
    return;
  }
  ++immediateDepth_;
  object.DestroyNow();
  for (std::size_t i = 0; i < immediateQueue_.size(); ++i) {
    Ref<Object> next = immediateQueue_[i];
    if (next) next->DestroyNow();
  }
  immediateQueue_.clear();
  --immediateDepth_;
}

void Engine::RunDeferredDestroys() {
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    Ref<Object> next = destroyQueue_[i];
    if (next) DestroyNow(*next);
  }
  destroyQueue_.clear();
}

// Scenes

Scene& Engine::NewScene(std::string name) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(std::move(name))));
  return *scenes_.back();
}

Scene& Engine::DontDestroyScene() {
  if (!dontDestroyScene_) dontDestroyScene_.reset(new Scene(std::string(kDontDestroyOnLoadScene)));
  return *dontDestroyScene_;
}

void Engine::DestroySceneObjects(Scene& scene) {
  std::vector<Ref<SceneObject>> roots(scene.roots_.begin(), scene.roots_.end());
  for (auto& root : roots) {
    if (root) DestroyNow(*root);
  }
}

void Engine::MakeActive(Scene& scene) {
  Scene* previous = activeScene_;
  if (previous == &scene) return;
  activeScene_ = &scene;
  activeSceneChanged_.Invoke(previous, scene);
}

// The active scene is never left pointing at a removed one: the first loaded scene takes its place,
// announced with no previous scene, since that one is gone.
void Engine::RemoveScene(Scene& scene) {
  scene.loaded_ = false;
  const bool wasActive = activeScene_ == &scene;
  if (wasActive) activeScene_ = nullptr;
  auto found = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
  if (found != scenes_.end()) scenes_.erase(found);
  if (wasActive && !scenes_.empty()) MakeActive(*scenes_.front());
}

Scene& Engine::ApplyLoad(const std::string& name, LoadSceneMode mode) {
  auto found = builders_.find(name);
  if (found == builders_.end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because no builder is registered for it");
    return SceneManager::GetActiveScene();
  }
  std::function<void(Scene&)> build = found->second;
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> old;
    for (auto& scene : scenes_) old.push_back(scene.get());
    for (Scene* scene : old) DestroySceneObjects(*scene);
    // No old scene takes the active place while the others go.
    activeScene_ = nullptr;
    for (Scene* scene : old) RemoveScene(*scene);
  }
  Scene& scene = NewScene(name);
  // The builder already sees its scene as the active one; the change is announced once it is built.
  Scene* previous = activeScene_;
  const bool becomesActive = mode == LoadSceneMode::Single || !activeScene_;
  if (becomesActive) activeScene_ = &scene;
  {
    CreationBatch batch;
    build(scene);
  }
  if (becomesActive && activeScene_ == &scene) activeSceneChanged_.Invoke(previous, scene);
  for (std::size_t i = 0; i < sceneLoaded_.size(); ++i) {
    auto listener = sceneLoaded_[i];
    listener(scene, mode);
  }
  return scene;
}

void Engine::ApplyUnload(const std::string& name) {
  auto found = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name() == name; });
  if (found == scenes_.end()) {
    Log::Error("Scene '" + name + "' couldn't be unloaded because it is not loaded");
    return;
  }
  Scene& scene = **found;
  DestroySceneObjects(scene);
  RemoveScene(scene);
}

void Engine::RunSceneOps() {
  std::vector<PendingSceneOp> ops = std::move(sceneOps_);
  sceneOps_.clear();
  for (auto& op : ops) {
    if (op.unload) {
      ApplyUnload(op.name);
    } else {
      ApplyLoad(op.name, op.mode);
    }
  }
}

}  // namespace engine
