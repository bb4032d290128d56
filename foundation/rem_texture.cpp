/*
 * Supplies the picture cache's own steps: downloads go to a file that is dropped on failure, and
 * loading decodes the cached file through a file URL.
 */
#include "foundation/rem_texture.h"

#include <utility>

#include "foundation/rem_con_download.h"
#include "foundation/request_lib.h"

namespace KRRemConLib {

void RemTexture::Free(const Data& data) { (void)data; }

engine::Routine RemTexture::SavingToDisk(std::string url, std::string localPath) {
  return DownloadingToCacheFile(std::move(url), std::move(localPath));
}

engine::Routine RemTexture::LoadingFromDisk(std::string localPath, std::function<void(Data)> result) {
  return KRCommonLib::RequestLib::DownloadingToTexture(files::FileUrl(localPath), std::move(result));
}

}  // namespace KRRemConLib
