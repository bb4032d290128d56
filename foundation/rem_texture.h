#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/texture.h"
#include "foundation/rem_con.h"

namespace KRRemConLib {

// Pictures by URL, cached under "imageCache".
class RemTexture final : public RemCon<RemTexture, engine::Texture> {
 public:
  using RemCon::Free;

 protected:
  std::string TempName() const override { return "imageTemp"; }
  std::string CacheName() const override { return "imageCache"; }
  // The cache's hold on the picture ends; components still showing it keep it until they let go.
  void Free(const Data& data) override;
  engine::Routine SavingToDisk(std::string url, std::string localPath) override;
  engine::Routine LoadingFromDisk(std::string localPath, std::function<void(Data)> result) override;
};

}  // namespace KRRemConLib
