// The files the model importer may read: those inside the bundle only; streams it leaks are freed here.
#pragma once

#include <assimp/DefaultIOSystem.h>
#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>

#include <filesystem>
#include <memory>
#include <set>

namespace engine {

// The importer closes most streams, deletes some itself and forgets a few on damaged files; every stream
// handed out is a wrapper listed in a register that the system empties when it goes.
class BundleIOSystem : public Assimp::IOSystem {
 public:
  explicit BundleIOSystem(std::filesystem::path root);
  ~BundleIOSystem() override;

  bool Exists(const char* file) const override;
  char getOsSeparator() const override { return '/'; }
  Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;
  void Close(Assimp::IOStream* stream) override;

 private:
  bool Inside(const char* file) const;

  std::filesystem::path root_;
  mutable Assimp::DefaultIOSystem files_;
  std::shared_ptr<std::set<Assimp::IOStream*>> open_ = std::make_shared<std::set<Assimp::IOStream*>>();
};

}  // namespace engine
