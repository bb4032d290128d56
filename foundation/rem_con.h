/*
 * Shares the content of URLs among components and carries each URL from request to release. Get
 * ties the owner to the URL's Reference and queues it; Processing takes URLs from the queue and
 * starts Getting, which downloads if the cached version is too old, loads the file and calls the
 * owners back. Free, a move to another URL or the CleaningUp sweep removes owners, and the last
 * removal frees the content. Awake has to run first, since it sets the folders and starts both
 * loops.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/services/app_paths.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "foundation/rem_con_files.h"
#include "foundation/singleton_component.h"

namespace KRRemConLib {

// An identity token: one component holds one reference per slot it passes.
class Slot {
 public:
  // Owners store and compare the address, so a copy would be a different slot. Get and Free must
  // be passed the same object.
  Slot() = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
};

// Content that lives at a URL, kept on disk under the temporary-cache folder and in memory once,
// shared by every component that asked for it and released when the last of them lets go (or is
// destroyed). One instance per concrete cache; the static operations act on it. Main thread only.
template <class TSelf, class TData>
class RemCon : public KRCommonLib::SingletonComponent<TSelf> {
 public:
  using Data = std::shared_ptr<TData>;
  using Callback = std::function<void(const Data&)>;

  // The generation: names the cache folder; the other generations are deleted at creation.
  std::int32_t _cacheVersion = 0;

  // The callback gets the content once it is loaded (inside Get when it already is), never on failure.
  static void Get(engine::Component& owner, std::string url, Callback callback) {
    // Without a slot the owner is the component plus a null pointer, so a second such Get replaces
    // the component's earlier slotless URL.
    GetGeneral(Owner::Of(owner, nullptr), Address{std::move(url), 0}, std::move(callback));
  }
  static void Get(engine::Component& owner, std::string url, std::int64_t version, Callback callback) {
    GetGeneral(Owner::Of(owner, nullptr), Address{std::move(url), version}, std::move(callback));
  }
  static void Get(engine::Component& owner, const Slot& slot, std::string url, Callback callback) {
    GetGeneral(Owner::Of(owner, &slot), Address{std::move(url), 0}, std::move(callback));
  }
  static void Get(engine::Component& owner, const Slot& slot, std::string url, std::int64_t version,
                  Callback callback) {
    GetGeneral(Owner::Of(owner, &slot), Address{std::move(url), version}, std::move(callback));
  }
  static void Free(engine::Component& owner) { FreeGeneral(Owner::Of(owner, nullptr)); }
  static void Free(engine::Component& owner, const Slot& slot) { FreeGeneral(Owner::Of(owner, &slot)); }

  // Whether a reference for the URL is kept (diagnostics).
  bool HasReference(const std::string& url) const { return references_.contains(url); }

  // Awake builds the folder name from this value, so it has to be set before then; a later change
  // does not move the folder.
  void Fields(engine::FieldVisitor& visitor) override { visitor.Field("_cacheVersion", _cacheVersion); }

 protected:
  // Work leads from Queued through Working to Ready or Error. A new Get puts a reference without
  // data back to Queued, unless it is Working.
  enum class Status : std::int32_t { Queued = 0, Working = 1, Error = 2, Ready = 3 };

  // The creation step: registration first; a losing duplicate touches neither folders nor loops.
  void Awake() override {
    KRCommonLib::SingletonComponent<TSelf>::Awake();
    if (TSelf::instance.Get() != static_cast<TSelf*>(this)) return;
    const std::filesystem::path root = engine::AppPaths::temporaryCachePath();
    tempDir_ = root / TempName();
    cacheDir_ = root / CacheName() / std::to_string(_cacheVersion);
    files::PrepareFolders(tempDir_, cacheDir_);
    this->StartRoutine(Processing());
    this->StartRoutine(CleaningUp());
  }

  // A negative limit means no limit; zero would let nothing start.
  virtual std::int32_t ParallelProcessingMax() const { return -1; }
  // Seconds between two sweeps, and so roughly how long the content of a destroyed component can
  // linger.
  virtual float GCInterval() const { return 1.0f; }
  virtual std::string TempName() const = 0;
  virtual std::string CacheName() const = 0;
  // Releases one content object; called with an empty one too.
  virtual void Free(const Data& data) = 0;
  // Leaves the URL's content in the file, or no file on failure.
  virtual engine::Routine SavingToDisk(std::string url, std::string localPath) = 0;
  // Hands the loaded content, or nothing, to `result`.
  virtual engine::Routine LoadingFromDisk(std::string localPath, std::function<void(Data)> result) = 0;

 private:
  struct Address {
    std::string Url;
    std::int64_t Version = 0;
  };

  // The control block, not the address, names the component: a new component may reuse a dead one's memory.
  struct Owner {
    engine::Ref<engine::Component> component;
    // Holding the block also keeps its address from being reused while this owner is on record.
    std::shared_ptr<engine::detail::ControlBlock> identity;
    const Slot* slot = nullptr;

    static Owner Of(engine::Component& component, const Slot* slot) {
      return Owner{engine::Ref<engine::Component>(component), component.controlBlock(), slot};
    }
    bool Alive() const { return component.IsAlive(); }
    bool operator==(const Owner& other) const { return identity == other.identity && slot == other.slot; }
  };
  struct OwnerLess {
    // Orders by control block and then by slot, in agreement with operator==, so the map and the
    // owner lists tell owners apart in the same way.
    bool operator()(const Owner& a, const Owner& b) const {
      if (a.identity != b.identity) return std::less<>()(a.identity.get(), b.identity.get());
      return std::less<>()(a.slot, b.slot);
    }
  };

  struct Reference {
    Reference(Address address, std::string key) : address(std::move(address)), key(std::move(key)) {}
    Status status = Status::Queued;
    const Address address;
    const std::string key;
    // Set when the last owner leaves and cleared when one joins. It tells Getting to free what it
    // loaded for nobody.
    bool IsDead = false;
    Data data;
    std::vector<std::pair<Owner, Callback>> owners;  // in the order they came
  };
  using ReferencePtr = std::shared_ptr<Reference>;

  // URLs waiting, oldest first.
  class Queue {
   public:
    bool empty() const { return order_.empty(); }
    void Push(const std::string& url, ReferencePtr reference) {
      // A URL already waiting keeps its place: with A and B queued, another Get for A leaves the
      // order A, B.
      if (entries_.contains(url)) return;
      order_.push_back(url);
      entries_.emplace(url, std::make_pair(std::move(reference), std::prev(order_.end())));
    }
    // Needs a queue that is not empty, which Processing waits for. Both values are copied out
    // before Remove destroys the originals.
    std::pair<std::string, ReferencePtr> PopFront() {
      std::string url = order_.front();
      ReferencePtr reference = entries_.at(url).first;
      Remove(url);
      return {std::move(url), std::move(reference)};
    }
    void Remove(const std::string& url) {
      auto found = entries_.find(url);
      if (found == entries_.end()) return;
      order_.erase(found->second.second);
      entries_.erase(found);
    }

   private:
    std::list<std::string> order_;
    // List iterators stay valid while other URLs come and go, so Remove can take one from the
    // middle without a search.
    std::unordered_map<std::string, std::pair<ReferencePtr, std::list<std::string>::iterator>> entries_;
  };

  std::filesystem::path TempPath(const Reference& r) const { return tempDir_ / r.key; }
  std::filesystem::path CachePath(const Reference& r) const { return cacheDir_ / r.key; }
  std::filesystem::path VersionPath(const Reference& r) const { return cacheDir_ / (r.key + ".ver"); }

  static void GetGeneral(Owner owner, Address address, Callback callback) {
    // With no instance the request is dropped and its callback is not called.
    if (TSelf* self = TSelf::Instance()) self->Register(std::move(owner), std::move(address), std::move(callback));
  }
  static void FreeGeneral(const Owner& owner) {
    if (TSelf* self = TSelf::Instance()) self->Release(owner);
  }

  void Register(Owner owner, Address address, Callback callback) {
    const std::string url = address.Url;
    ReferencePtr& slot = references_[url];
    // The first Get for a URL fixes the address and version; later ones join the same Reference.
    if (!slot) slot = std::make_shared<Reference>(std::move(address), files::KeyOf(url));
    // A copy, not the reference into the map: a callback run by AddOwner may release this URL and
    // erase the entry.
    const ReferencePtr reference = slot;
    if (auto held = owners_.find(owner); held != owners_.end() && held->second != reference) {
      const ReferencePtr previous = held->second;
      RemoveOwnerFromReference(owner, previous);
    }
    // Recorded before AddOwner, whose callback may run at once and call Get or Free for this same
    // owner.
    owners_[owner] = reference;
    AddOwner(*reference, owner, std::move(callback));
    if (reference->status == Status::Queued) queue_.Push(url, reference);
  }

  void AddOwner(Reference& reference, const Owner& owner, Callback callback) {
    if (!owner.Alive()) return;
    reference.IsDead = false;
    auto same = std::find_if(reference.owners.begin(), reference.owners.end(),
                             [&](const auto& entry) { return entry.first == owner; });
    if (same != reference.owners.end()) {
      // A repeated Get by one owner replaces its callback instead of adding a second entry.
      same->second = callback;
    } else {
      reference.owners.emplace_back(owner, callback);
    }
    if (reference.data) {
      // This local pointer keeps the object in existence during the callback, even if the callback
      // gives up the reference.
      const Data data = reference.data;
      if (callback) callback(data);
      return;
    }
    // A Working reference is not queued again, because its routine reads the owner list after
    // loading and so finds the newcomer.
    if (reference.status != Status::Working) reference.status = Status::Queued;
  }

  void Release(const Owner& owner) {
    auto held = owners_.find(owner);
    if (held == owners_.end()) return;
    // Copied before the erase, which drops the map's own hold on the reference.
    const ReferencePtr reference = held->second;
    owners_.erase(held);
    RemoveOwnerFromReference(owner, reference);
  }

  void RemoveOwnerFromReference(const Owner& owner, const ReferencePtr& reference) {
    std::erase_if(reference->owners, [&](const auto& entry) { return entry.first == owner; });
    if (!reference->owners.empty()) return;
    FreeReference(*reference);
    const std::string& url = reference->address.Url;
    queue_.Remove(url);
    // While Working it stays in the map, so a new Get for the URL rejoins it rather than starting
    // a second download to the same files. The sweep erases it later if nobody does.
    if (reference->status != Status::Working) EraseReference(reference);
  }

  void FreeReference(Reference& reference) {
    // Moved out first, so the reference is already empty and marked dead when Free runs.
    Data data = std::move(reference.data);
    reference.data.reset();
    reference.IsDead = true;
    Free(data);
  }

  void EraseReference(const ReferencePtr& reference) {
    auto found = references_.find(reference->address.Url);
    // The URL may have been given a new Reference in the meantime, and that one must stay.
    if (found != references_.end() && found->second == reference) references_.erase(found);
  }

  bool HasRoomToWork() const {
    const std::int32_t most = ParallelProcessingMax();
    return most < 0 || working_.size() < static_cast<std::size_t>(most);
  }

  engine::Routine Processing() {
    RemCon* self = this;
    while (true) {
      co_await engine::Until([self] { return !self->queue_.empty() && self->HasRoomToWork(); });
      auto [url, reference] = queue_.PopFront();
      // Recorded first: a routine that ends inside StartRoutine has already called `finished`.
      working_[url] = {};
      const std::string finishedUrl = url;
      engine::RoutineHandle handle = this->StartRoutine(Getting(reference, [self, finishedUrl] {
        self->working_.erase(finishedUrl);
      }));
      // A routine that has already ended erased its own entry; adding it again would occupy a
      // working place for good.
      if (auto entry = working_.find(url); entry != working_.end() && handle.IsRunning()) entry->second = handle;
      // At most one URL is started per frame, however many are waiting.
      co_await engine::NextFrame();
    }
  }

  engine::Routine Getting(ReferencePtr reference, std::function<void()> finished) {
    reference->status = Status::Working;
    co_await InternalGetting(reference);
    // Judged by the data alone, so a failed download, move or read ends as Error.
    reference->status = reference->data ? Status::Ready : Status::Error;
    finished();
    // If the last owner left during the download, there was nothing to free at that moment; what
    // was loaded afterwards is freed here.
    if (reference->IsDead && reference->data) FreeReference(*reference);
  }

  engine::Routine InternalGetting(ReferencePtr reference) {
    // The by-value parameter lives in the coroutine frame, so this raw pointer stays valid across
    // the waits below.
    Reference* r = reference.get();
    // A cached version 2 serves requests for 1 or 2, while a request for 3 downloads again.
    if (files::CachedVersion(CachePath(*r), VersionPath(*r)) < r->address.Version) {
      // Written to the temporary path, so the cached file stays as it was until the new one has
      // arrived.
      co_await SavingToDisk(r->address.Url, TempPath(*r).string());
      if (!files::IsFile(TempPath(*r))) co_return;
      if (!files::MoveIntoCache(TempPath(*r), CachePath(*r), VersionPath(*r), r->address.Version)) co_return;
    }
    if (!files::IsFile(CachePath(*r))) co_return;
    if (!r->data) {
      co_await LoadingFromDisk(CachePath(*r).string(), [r](Data loaded) { r->data = std::move(loaded); });
    }
    if (!r->data) co_return;
    const Data data = r->data;
    // A snapshot, because callbacks may change the list. An owner that joins during the loop finds
    // the data present and is called by AddOwner instead.
    const auto owners = r->owners;
    for (const auto& [owner, callback] : owners) {
      if (r->data != data) break;  // a callback let the content go
      if (owner.Alive() && callback) callback(data);
    }
  }

  engine::Routine CleaningUp() {
    while (true) {
      // Copied first, because Release erases from owners_ and would invalidate the iterator of a
      // loop over it.
      std::vector<Owner> owners;
      owners.reserve(owners_.size());
      for (const auto& [owner, reference] : owners_) owners.push_back(owner);
      for (const Owner& owner : owners) {
        if (!owner.Alive()) Release(owner);
      }
      std::vector<ReferencePtr> references;
      references.reserve(references_.size());
      for (const auto& [url, reference] : references_) references.push_back(reference);
      for (const ReferencePtr& reference : references) {
        // Catches references whose last owner left while they were Working, once that work has
        // ended.
        if (reference->IsDead && reference->status != Status::Working) EraseReference(reference);
      }
      co_await engine::Seconds(GCInterval());
    }
  }

  std::filesystem::path tempDir_;
  std::filesystem::path cacheDir_;
  // An owner listed here also stands in its reference's own list, so both have to change together.
  std::map<Owner, ReferencePtr, OwnerLess> owners_;
  std::unordered_map<std::string, ReferencePtr> references_;
  Queue queue_;
  // The number of entries is what HasRoomToWork compares with the limit.
  std::unordered_map<std::string, engine::RoutineHandle> working_;
};

}  // namespace KRRemConLib
