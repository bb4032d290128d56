#pragma once

#include <string>

#include "engine/core/routine.h"

namespace KRRemConLib {

// A download into `localPath` that leaves no file unless the reply was a success, so an error page
// or a cut transfer never reaches the cache as the content.
engine::Routine DownloadingToCacheFile(std::string url, std::string localPath);

}  // namespace KRRemConLib
