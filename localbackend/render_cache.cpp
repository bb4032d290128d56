#include "render_cache.h"

#include <optional>

namespace localbackend {

namespace {

// The write as it changes the node at node: relative to it, or the node's new value whole when
// the write is above it; nothing when the write is beside it.
std::optional<RenderCache::Write> Relative(const DbPath& node, const RenderCache::Write& write) {
  const DbPath& at = write.first;
  const std::size_t common = std::min(node.size(), at.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (node[i] != at[i]) return std::nullopt;
  }
  if (at.size() >= node.size()) {
    return RenderCache::Write(DbPath(at.begin() + static_cast<std::ptrdiff_t>(node.size()), at.end()), write.second);
  }
  const Json* below = &write.second;
  for (std::size_t i = at.size(); i < node.size() && below; ++i) {
    const auto it = below->is_object() ? below->find(node[i]) : below->end();
    below = below->is_object() && it != below->end() ? &*it : nullptr;
  }
  return RenderCache::Write(DbPath(), below ? *below : Json());
}

RenderCache::Text TextOf(const PiecedText& pieces) {
  return std::make_shared<const RenderCache::Rendered>(pieces.Text());
}

}  // namespace

const std::string& RenderCache::Rendered::Etag() const {
  std::call_once(etag_once_, [this] { etag_ = EtagOf(*text_); });
  return etag_;
}

RenderCache::RenderCache(std::size_t node_limit, std::size_t total_limit)
    : node_limit_(node_limit), total_limit_(total_limit) {}

RenderCache::Text RenderCache::Read(const DbPath& path, const std::function<Json()>& load) {
  std::unique_lock lock(mutex_);
  if (const auto kept = entries_.find(path); kept != entries_.end()) {
    kept->second->used = ++reads_;
    return kept->second->text;
  }
  // A load under way shows, once done, every write acknowledged before this read came.
  if (const auto pending = loads_.find(path); pending != loads_.end()) {
    const std::shared_ptr<Load> load_under_way = pending->second;
    loaded_.wait(lock, [&] { return load_under_way->text != nullptr; });
    return load_under_way->text;
  }
  const auto started = std::make_shared<Load>();
  loads_.emplace(path, started);
  lock.unlock();

  auto entry = std::make_shared<Entry>();
  JsonTree tree;  // only while loading: the kept text is updated from the store
  tree.Reset(load());
  std::vector<Write> since;
  while (true) {
    // A write the loaded snapshot already holds comes out the same when put again: each replaces its path whole.
    for (auto& [relative, value] : since) tree.Set(relative, std::move(value));
    entry->pieces.Build(tree.Root());
    entry->text = TextOf(entry->pieces);
    lock.lock();
    if (started->since.empty()) break;
    since = std::move(started->since);
    started->since.clear();
    lock.unlock();
  }
  started->text = entry->text;
  loads_.erase(path);
  Keep(path, std::move(entry));
  loaded_.notify_all();
  return started->text;
}

void RenderCache::Keep(const DbPath& path, std::shared_ptr<Entry> entry) {
  const std::size_t bytes = entry->text->Text().size();
  if (bytes > node_limit_) return;
  while (!entries_.empty() && kept_bytes_ + bytes > total_limit_) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second->used < oldest->second->used) oldest = it;
    }
    kept_bytes_ -= oldest->second->text->Text().size();
    entries_.erase(oldest);
  }
  entry->used = ++reads_;
  kept_bytes_ += bytes;
  entries_.emplace(path, std::move(entry));
}

RenderCache::Staged RenderCache::Stage(std::vector<Write> writes, const std::function<Json(const DbPath&)>& load) {
  struct Changed {
    DbPath path;
    std::shared_ptr<Entry> entry;
    std::vector<DbPath> at;  // where the writes landed, relative to the node
  };
  std::vector<Changed> changed;
  {
    std::lock_guard lock(mutex_);
    for (auto& [path, entry] : entries_) {
      std::vector<DbPath> at;
      for (const auto& write : writes) {
        if (auto relative = Relative(path, write)) at.push_back(std::move(relative->first));
      }
      if (!at.empty()) changed.push_back({path, entry, std::move(at)});
    }
  }
  // Only the one writer changes a kept layout, so it is rendered outside the lock; readers keep
  // the previous text until Finish.
  Staged staged{std::move(writes), {}};
  for (const auto& [path, entry, at] : changed) {
    const auto below = [&, &node = path](const DbPath& relative) {
      DbPath absolute = node;
      absolute.insert(absolute.end(), relative.begin(), relative.end());
      return load(absolute);
    };
    bool updated = true;
    for (const auto& relative : at) updated = updated && entry->pieces.Update(relative, below);
    if (!updated) entry->pieces.Build(below({}));
    staged.texts.emplace_back(path, TextOf(entry->pieces));
  }
  return staged;
}

void RenderCache::Finish(Staged staged, bool committed) {
  std::lock_guard lock(mutex_);
  for (auto& [path, text] : staged.texts) {
    const auto kept = entries_.find(path);
    if (kept == entries_.end()) continue;
    Entry& entry = *kept->second;
    kept_bytes_ -= entry.text->Text().size();
    // A failed write leaves the layout ahead of the store: the node is loaded again when read.
    if (!committed || text->Text().size() > node_limit_) {
      entries_.erase(kept);
      continue;
    }
    kept_bytes_ += text->Text().size();
    entry.text = std::move(text);
  }
  if (!committed) return;
  for (auto& [path, load] : loads_) {
    for (const auto& write : staged.writes) {
      if (auto relative = Relative(path, write)) load->since.push_back(std::move(*relative));
    }
  }
}

}  // namespace localbackend
