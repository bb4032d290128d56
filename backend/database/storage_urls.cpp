#include "backend/database/storage_urls.h"

#include <cstdio>

#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/log.h"
#include "foundation/constants.h"

namespace KestrionCommons::Firebase::Database {
namespace {

using Client = FirebaseDatabaseOrvovr;

bool Reserved(unsigned char c) {
  // "+" among them: the storage service takes a plus in a path as itself, never as a space.
  static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  return kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

std::shared_ptr<Model::Media> MediaOf(const std::optional<std::string>& mediaId) {
  Client* client = Client::Instance();
  return client ? client->GetMedia(mediaId) : nullptr;
}

std::optional<std::string> WithRoot(const std::optional<std::string>& escapedPath) {
  if (!escapedPath || escapedPath->empty()) return std::nullopt;
  return Client::DB_STORAGE_BASE + *escapedPath + Model::Media::MEDIA_ALT_PARAM;
}

std::optional<std::string> First(const Model::OptionalTextList& list) {
  if (!list || list->empty()) return std::nullopt;
  return std::string(list->front());
}

// First entry of an id list, nothing when the list is absent or its first entry is empty.
std::optional<std::string> FirstId(const Model::OptionalTextList& list) {
  auto first = First(list);
  if (!first || first->empty()) return std::nullopt;
  return first;
}

}  // namespace

std::string EscapeObjectPath(std::string_view path) {
  std::string escaped;
  escaped.reserve(path.size() * 3 / 2);
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c > 0x7E || Reserved(c)) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", c);
      escaped += hex;
    } else {
      escaped += ch;
    }
  }
  return escaped;
}

std::optional<std::string> FullSizeObjectPath(const std::optional<std::string>& mediaId) {
  const auto media = MediaOf(mediaId);
  if (!media || !media->File) return std::nullopt;
  return EscapeObjectPath(Client::DB_MEDIA_PATH + *media->File);
}

std::optional<std::string> FullSizeUrl(const std::optional<std::string>& mediaId) {
  return WithRoot(FullSizeObjectPath(mediaId));
}

std::optional<std::string> SizedUrl(const std::optional<std::string>& mediaId) {
  const auto media = MediaOf(mediaId);
  if (!media || !media->File || !media->Sizes || media->Sizes->size() < 2 || !(*media->Sizes)[1].Path) {
    return std::nullopt;
  }
  return WithRoot(EscapeObjectPath(Client::DB_MEDIA_PATH + "sized/" + *(*media->Sizes)[1].Path + "/" + *media->File));
}

// --- Look-ups of the client.

std::shared_ptr<Model::Media> FirebaseDatabaseOrvovr::GetMedia(const std::optional<std::string>& mediaId) {
  if (!mediaId || mediaId->empty()) return nullptr;
  const auto* found = MediaCollection().Find(*mediaId);
  return found ? *found : nullptr;
}

std::string FirebaseDatabaseOrvovr::GetAuthorFileUrl(const std::optional<std::string>& id) {
  if (!id || id->empty()) return {};
  const auto* author = authorCollection.Find(*id);
  return author ? (*author)->LogoUrl().value_or("") : std::string();
}

std::string FirebaseDatabaseOrvovr::GetMapCategoryFileUrl(const std::optional<std::string>& id) {
  if (!id || id->empty()) return {};
  const auto* category = categoryCollection.Find(*id);
  return category ? (*category)->mapmarkerUrl().value_or("") : std::string();
}

std::shared_ptr<Model::VideoMetadata> FirebaseDatabaseOrvovr::GetLocalVideoMetadata(const std::string& url) {
  const std::string key = std::string(Utils::Constants::LOCAL_VIDEOS_META) + url;
  if (!IsInLocalStorage(key)) return nullptr;
  auto parsed = Json::Deserialize<std::shared_ptr<Model::VideoMetadata>>(GetLocal(key));
  if (parsed.failed()) {
    engine::Log::Info("Error deserializing metadata for key " + key);
    return nullptr;
  }
  return parsed.value ? *parsed.value : nullptr;
}

}  // namespace KestrionCommons::Firebase::Database

// --- Computed properties of the records.

namespace KestrionCommons::Firebase::Model {
namespace {

using Database::FirstId;
using Database::FullSizeObjectPath;
using Database::FullSizeUrl;
using Database::SizedUrl;
using Client = Database::FirebaseDatabaseOrvovr;

std::shared_ptr<VideoMetadata> MetadataOf(const std::optional<std::string>& file) {
  Client* client = Client::Instance();
  if (!client || !file || file->empty()) return nullptr;
  return client->GetLocalVideoMetadata(*file);
}

// Whole mebibytes of the stored size; 0 without metadata or with a size that is not a number.
int32_t Mebibytes(const std::shared_ptr<VideoMetadata>& metadata) {
  if (!metadata || !metadata->size) return 0;
  const auto bytes = Json::ParseFloat(*metadata->size);
  if (!bytes) return 0;
  const double mebibytes = static_cast<double>(*bytes) * (1.0 / 1024) * (1.0 / 1024);
  return static_cast<int32_t>(mebibytes);
}

}  // namespace

std::string AudioVisual::AuthorLogo() const {
  Client* client = Client::Instance();
  return client ? client->GetAuthorFileUrl(author) : std::string();
}

std::string AudioVisual::PinCategory() const {
  Client* client = Client::Instance();
  if (!client || !categories || categories->empty()) return {};
  return client->GetMapCategoryFileUrl(categories->front().category);
}

std::optional<std::string> AudioVisual::ThumbnailUrl() const { return SizedUrl(Database::First(thumbnail)); }

std::optional<std::vector<std::string>> AudioVisual::ThumbnailgalleryUrl() const {
  if (!thumbnail || thumbnail->empty()) return std::nullopt;
  std::vector<std::string> urls;
  urls.reserve(thumbnail->size());
  for (const std::string_view id : *thumbnail) {
    auto url = SizedUrl(std::string(id));
    if (!url) return std::nullopt;
    urls.push_back(std::move(*url));
  }
  return urls;
}

std::optional<std::string> Author::LogoUrl() const { return SizedUrl(Database::First(Logo)); }
std::optional<std::string> MapCategory::LogoUrl() const { return SizedUrl(Database::First(Logo)); }
std::optional<std::string> Category::mapmarkerUrl() const { return SizedUrl(Database::First(mapmarker)); }

std::optional<std::string> Image360::ImageUrl() const { return FullSizeUrl(FirstId(imageId)); }
std::optional<std::string> Image360::ImagemonoUrl() const { return FullSizeUrl(FirstId(imagemonoId)); }

std::optional<std::string> Mesh3D::MediaFile() const {
  const auto id = FirstId(assetsBundleIds);
  if (!id) return std::nullopt;
  Client* client = Client::Instance();
  const auto media = client ? client->GetMedia(id) : nullptr;
  if (media && media->File) engine::Log::Info(*media->File);
  return FullSizeObjectPath(id);
}

std::optional<std::string> Mesh3D::Url() const { return Database::WithRoot(MediaFile()); }
std::optional<std::string> Mesh3D::infoPanelImageUrl() const { return SizedUrl(Database::First(infoPanelImage)); }
std::optional<std::string> TrackerImage::ImageUrl() const { return SizedUrl(Database::First(trackerImage)); }

std::optional<std::string> Video::MediaFileHD() const { return FullSizeObjectPath(FirstId(hdVideo)); }
std::optional<std::string> Video::MediaFileSD() const { return FullSizeObjectPath(FirstId(sdVideo)); }
std::optional<std::string> Video::HDUrl() const { return Database::WithRoot(MediaFileHD()); }
std::optional<std::string> Video::SDUrl() const { return Database::WithRoot(MediaFileSD()); }
std::shared_ptr<VideoMetadata> Video::VideoMetadataHD() const { return MetadataOf(MediaFileHD()); }
std::shared_ptr<VideoMetadata> Video::VideoMetadataSD() const { return MetadataOf(MediaFileSD()); }
int32_t Video::FilesizeHD() const { return Mebibytes(VideoMetadataHD()); }
int32_t Video::FilesizeSD() const { return Mebibytes(VideoMetadataSD()); }

}  // namespace KestrionCommons::Firebase::Model
