/*
 * Gives the model importer read-only access to one folder tree. Open checks path and mode, then
 * wraps the stream in a ListedStream, whose constructor enters it in a shared set and whose
 * destructor takes it out. Close and the system's destructor both go by that set, so a stream
 * already deleted elsewhere is not deleted again.
 */
#include "engine/models/bundle_io.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// Forwards to the file's stream and leaves the register when deleted, by whoever deletes it.
class ListedStream : public Assimp::IOStream {
 public:
  ListedStream(Assimp::IOStream* inner, std::shared_ptr<std::set<Assimp::IOStream*>> listed)
      : inner_(inner), listed_(std::move(listed)) {
    listed_->insert(this);
  }
  ~ListedStream() override { listed_->erase(this); }

  size_t Read(void* buffer, size_t size, size_t count) override { return inner_->Read(buffer, size, count); }
  size_t Write(const void*, size_t, size_t) override { return 0; }
  aiReturn Seek(size_t offset, aiOrigin origin) override { return inner_->Seek(offset, origin); }
  size_t Tell() const override { return inner_->Tell(); }
  size_t FileSize() const override { return inner_->FileSize(); }
  void Flush() override {}

 private:
  std::unique_ptr<Assimp::IOStream> inner_;
  std::shared_ptr<std::set<Assimp::IOStream*>> listed_;
};

}  // namespace

BundleIOSystem::BundleIOSystem(std::filesystem::path root) {
  std::error_code ec;
  root_ = std::filesystem::weakly_canonical(root, ec);
}

BundleIOSystem::~BundleIOSystem() {
  // Copied first, because each delete erases its stream from the set and would invalidate an
  // iterator over it.
  const std::vector<Assimp::IOStream*> left(open_->begin(), open_->end());
  for (Assimp::IOStream* stream : left) delete stream;
}

bool BundleIOSystem::Inside(const char* file) const {
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  // Whole path components are compared, so with a root of /a/b the path /a/bc/x is outside
  // although its text starts alike.
  return std::mismatch(root_.begin(), root_.end(), target.begin(), target.end()).first == root_.end();
}

bool BundleIOSystem::Exists(const char* file) const { return Inside(file) && files_.Exists(file); }

Assimp::IOStream* BundleIOSystem::Open(const char* file, const char* mode) {
  if (!Inside(file) || std::strpbrk(mode, "wa+") != nullptr) return nullptr;
  Assimp::IOStream* stream = files_.Open(file, mode);
  return stream ? new ListedStream(stream, open_) : nullptr;
}

void BundleIOSystem::Close(Assimp::IOStream* stream) {
  if (open_->contains(stream)) delete stream;
}

}  // namespace engine
