/*
 * Supplies the bundle-specific steps that RemCon calls: download to a file, read it back, and drop
 * the bytes once nobody holds them.
 */
#include "foundation/rem_asset_bundle.h"

#include <utility>

#include "engine/services/file_tasks.h"
#include "foundation/rem_con_download.h"

namespace KRRemConLib {

void LoadedBundle::Unload() {
  loaded_ = false;
  // Swapping with an empty string gives up the buffer, which clear() need not do.
  std::string().swap(bytes_);
}

void RemAssetBundle::Free(const Data& data) {
  // Empty when the last owner leaves before the load has ended.
  if (data) data->Unload();
}

engine::Routine RemAssetBundle::SavingToDisk(std::string url, std::string localPath) {
  return DownloadingToCacheFile(std::move(url), std::move(localPath));
}

engine::Routine RemAssetBundle::LoadingFromDisk(std::string localPath, std::function<void(Data)> result) {
  const std::function<void(Data)> deliver = std::move(result);
  const std::filesystem::path path = localPath;
  const std::shared_ptr<engine::FileTask> task = engine::Files::ReadAllBytesAsync(path);
  co_await task;
  if (!deliver) co_return;
  deliver(task->Succeeded() ? std::make_shared<LoadedBundle>(path, task->Bytes()) : nullptr);
}

}  // namespace KRRemConLib
