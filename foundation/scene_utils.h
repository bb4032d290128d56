#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace KRCommonLib {

// Components of type T across scenes, found lazily: nothing is searched until the sequence is walked,
// each walk searches anew, and the scenes are read one at a time, so one loaded during a walk is
// still visited. A scene's components are collected when the walk reaches it (roots in order, each
// depth first, inactive objects included); one destroyed meanwhile is skipped.
template <class T>
class ComponentSequence {
 public:
  enum class Source { ActiveScene, OneScene, AllScenes };

  class iterator {
   public:
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::input_iterator_tag;

    iterator() = default;
    T* operator*() const { return (*batch_)[position_].Get(); }
    iterator& operator++() {
      ++position_;
      Settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return batch_ == nullptr; }

   private:
    friend class ComponentSequence;
    explicit iterator(const ComponentSequence& sequence) : sequence_(&sequence) { Settle(); }

    // Moves to the next live component, reading the next scene whenever one is used up.
    void Settle() {
      while (true) {
        while (batch_ && position_ < batch_->size() && !(*batch_)[position_]) ++position_;
        if (batch_ && position_ < batch_->size()) return;
        engine::Scene* scene = NextScene();
        if (scene == nullptr) {
          batch_.reset();
          return;
        }
        auto found = engine::FindAllInScene<T>(*scene, true);
        batch_ = std::make_shared<std::vector<engine::Ref<T>>>(found.begin(), found.end());
        position_ = 0;
      }
    }
    engine::Scene* NextScene();

    const ComponentSequence* sequence_ = nullptr;
    std::size_t sceneIndex_ = 0;
    bool persistentVisited_ = false;
    std::shared_ptr<std::vector<engine::Ref<T>>> batch_;
    std::size_t position_ = 0;
  };

  ComponentSequence(Source source, engine::Scene* scene) : source_(source), scene_(scene) {}
  iterator begin() const { return iterator(*this); }
  std::default_sentinel_t end() const { return {}; }

 private:
  Source source_;
  engine::Scene* scene_;
};

class SceneUtils {
 public:
  // The scene that holds the objects kept across scene loads (per engine; found once).
  static engine::Scene& PersistentScene();

  template <class T>
  static ComponentSequence<T> FindAllComponents() {
    return {ComponentSequence<T>::Source::ActiveScene, nullptr};
  }
  template <class T>
  static ComponentSequence<T> FindAllComponents(engine::Scene& scene) {
    return {ComponentSequence<T>::Source::OneScene, &scene};
  }
  // Every loaded scene in load order, then the persistent scene.
  template <class T>
  static ComponentSequence<T> FindAllComponentsInAllScenes() {
    return {ComponentSequence<T>::Source::AllScenes, nullptr};
  }
};

template <class T>
engine::Scene* ComponentSequence<T>::iterator::NextScene() {
  const std::size_t index = sceneIndex_++;
  switch (sequence_->source_) {
    case Source::ActiveScene:
      return index == 0 ? &engine::SceneManager::GetActiveScene() : nullptr;
    case Source::OneScene:
      return index == 0 ? sequence_->scene_ : nullptr;
    case Source::AllScenes: {
      const std::vector<engine::Scene*> loaded = engine::SceneManager::LoadedScenes();
      if (!persistentVisited_ && index < loaded.size()) return loaded[index];
      if (persistentVisited_) return nullptr;
      persistentVisited_ = true;
      return &SceneUtils::PersistentScene();
    }
  }
  return nullptr;
}

}  // namespace KRCommonLib
