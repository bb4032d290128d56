/*
 * Turns the media ids stored in catalogue records into escaped object paths and download
 * addresses. An id is looked up in the media map of the client singleton, its file name is joined
 * to the media path and percent-encoded, and the storage root and the alt parameter are put around
 * the result unescaped. The computed properties of the records go through these helpers on every
 * call and cache nothing, so their results follow whatever the client holds at that moment. Video
 * sizes take a further step, using the escaped path as the key of metadata kept in local storage.
 */
#include "backend/database/storage_urls.h"

#include <array>
#include <initializer_list>

#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/log.h"
#include "foundation/constants.h"

namespace KestrionCommons::Firebase::Database {
namespace {

using Client = FirebaseDatabaseOrvovr;

// The bytes a path keeps as they are: printable ASCII but the reserved characters ("+" among them: the
// storage service takes a plus in a path as itself, never as a space).
constexpr std::array<bool, 256> kKept = [] {
  std::array<bool, 256> kept{};
  // The range leaves out the space (0x20), the control bytes, 0x7F and everything from 0x80 up, so
  // these are escaped without being listed.
  for (int c = 0x21; c <= 0x7E; ++c) kept[static_cast<std::size_t>(c)] = true;
  for (const char c : std::string_view("@&;:<>=?\"'/\\!#%+$,{}|^[]`")) kept[static_cast<unsigned char>(c)] = false;
  return kept;
}();

// Every tile of a gallery asks for several addresses, so a path is escaped straight onto its address.
void AppendEscaped(std::string& out, std::string_view path) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char ch : path) {
    // Where plain char is signed, a byte such as 0xC3 would be a negative index into the table, so
    // it is made unsigned first.
    const auto c = static_cast<unsigned char>(ch);
    if (kKept[c]) {
      out += ch;
    } else {
      // The high four bits give the first digit and the low four the second: 0xC3 becomes 12 and
      // 3, hence "%c3". The array has no terminator, so its size is passed to append.
      const char code[3] = {'%', kHex[c >> 4], kHex[c & 0xF]};
      out.append(code, sizeof code);
    }
  }
}

// The pieces joined and escaped as one path, between `prefix` and `suffix` (taken as they are).
std::string Escaped(std::string_view prefix, std::initializer_list<std::string_view> pieces, std::string_view suffix = {}) {
  std::size_t size = prefix.size() + suffix.size();
  for (const std::string_view piece : pieces) size += piece.size();
  std::string out;
  // An escaped byte grows from one to three characters, so the extra half is an estimate: 40
  // characters reserve 60, enough for 10 escapes. A path with more only costs another allocation.
  out.reserve(size + size / 2);
  out += prefix;
  for (const std::string_view piece : pieces) AppendEscaped(out, piece);
  out += suffix;
  return out;
}

std::shared_ptr<Model::Media> MediaOf(std::optional<std::string_view> mediaId) {
  Client* client = Client::Instance();
  return client ? client->GetMedia(mediaId) : nullptr;
}

std::optional<std::string> WithRoot(const std::optional<std::string>& escapedPath) {
  // The path must already be escaped. It is joined as it is, since a second pass would turn "%2f"
  // into "%252f".
  if (!escapedPath || escapedPath->empty()) return std::nullopt;
  return Client::DB_STORAGE_BASE + *escapedPath + Model::Media::MEDIA_ALT_PARAM;
}

// First entry of an id list, nothing when the list is absent or its first entry is empty.
std::optional<std::string_view> FirstId(const Model::OptionalTextList& list) {
  // The result is a view of text owned by the list, so the list must outlive it.
  auto first = list.first();
  if (!first || first->empty()) return std::nullopt;
  return first;
}

}  // namespace

std::string EscapeObjectPath(std::string_view path) { return Escaped({}, {path}); }

// Gives the path alone, without root or alt parameter. The video properties below use exactly this
// text as their metadata key, so a change in the escaping would also lose the sizes already
// stored.
std::optional<std::string> FullSizeObjectPath(std::optional<std::string_view> mediaId) {
  const auto media = MediaOf(mediaId);
  if (!media || !media->File) return std::nullopt;
  return Escaped({}, {Client::DB_MEDIA_PATH, media->File.view()});
}

// The media path is never empty, so an address always has a path.
std::optional<std::string> FullSizeUrl(std::optional<std::string_view> mediaId) {
  const auto media = MediaOf(mediaId);
  if (!media || !media->File) return std::nullopt;
  return Escaped(Client::DB_STORAGE_BASE, {Client::DB_MEDIA_PATH, media->File.view()}, Model::Media::MEDIA_ALT_PARAM);
}

std::optional<std::string> SizedUrl(std::optional<std::string_view> mediaId) {
  const auto media = MediaOf(mediaId);
  // The sized copy is the second entry of the list, so at least two are needed, and its Path names
  // the folder. With "667_9999_100" and "Cow.png" the path ends in "sized/667_9999_100/Cow.png"
  // before escaping.
  if (!media || !media->File || !media->Sizes || media->Sizes->size() < 2 || !(*media->Sizes)[1].Path) {
    return std::nullopt;
  }
  const std::string_view folder = (*media->Sizes)[1].Path.view();
  return Escaped(Client::DB_STORAGE_BASE, {Client::DB_MEDIA_PATH, "sized/", folder, "/", media->File.view()},
                 Model::Media::MEDIA_ALT_PARAM);
}

// --- Look-ups of the client.

// Takes a view, so an address made for every tile of a gallery copies no id.
std::shared_ptr<Model::Media> FirebaseDatabaseOrvovr::GetMedia(std::optional<std::string_view> mediaId) {
  if (!mediaId || mediaId->empty()) return nullptr;
  const auto* found = MediaCollection().Find(*mediaId);
  // Returns a shared pointer copied from the map, so the record stays alive for the caller even if
  // the collection is replaced meanwhile.
  return found ? *found : nullptr;
}

std::string FirebaseDatabaseOrvovr::GetAuthorFileUrl(const std::optional<std::string>& id) {
  if (!id || id->empty()) return {};
  const auto* author = authorCollection.Find(*id);
  // An unknown author and an author without a usable logo both end as an empty string, so callers
  // cannot tell them apart.
  return author ? (*author)->LogoUrl().value_or("") : std::string();
}

std::string FirebaseDatabaseOrvovr::GetMapCategoryFileUrl(const std::optional<std::string>& id) {
  if (!id || id->empty()) return {};
  const auto* category = categoryCollection.Find(*id);
  return category ? (*category)->mapmarkerUrl().value_or("") : std::string();
}

std::shared_ptr<Model::VideoMetadata> FirebaseDatabaseOrvovr::GetLocalVideoMetadata(const std::string& url) {
  // The argument is the escaped object path when the call comes from MetadataOf, not a full
  // address.
  const std::string key = std::string(Utils::Constants::LOCAL_VIDEOS_META) + url;
  if (!IsInLocalStorage(key)) return nullptr;
  auto parsed = Json::Deserialize<std::shared_ptr<Model::VideoMetadata>>(GetLocal(key));
  if (parsed.failed()) {
    // Unreadable metadata is logged and treated as absent; the stored text is left where it is.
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
  // The cast drops the fraction: 5767168 bytes are 5.5 mebibytes and give 5, and 1048575 bytes
  // give 0.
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
  // Only the first category decides the pin, whatever others the record lists.
  return client->GetMapCategoryFileUrl(categories->front().category);
}

std::optional<std::string> AudioVisual::ThumbnailUrl() const { return SizedUrl(thumbnail.first()); }

std::optional<std::vector<std::string>> AudioVisual::ThumbnailgalleryUrl() const {
  if (!thumbnail || thumbnail->empty()) return std::nullopt;
  std::vector<std::string> urls;
  urls.reserve(thumbnail->size());
  for (const std::string_view id : *thumbnail) {
    auto url = SizedUrl(id);
    // All or nothing: one id without a sized copy discards the whole gallery, so a returned list
    // has one address for each id, in the same order.
    if (!url) return std::nullopt;
    urls.push_back(std::move(*url));
  }
  return urls;
}

std::optional<std::string> Author::LogoUrl() const { return SizedUrl(Logo.first()); }
std::optional<std::string> MapCategory::LogoUrl() const { return SizedUrl(Logo.first()); }
std::optional<std::string> Category::mapmarkerUrl() const { return SizedUrl(mapmarker.first()); }

std::optional<std::string> Image360::ImageUrl() const { return FullSizeUrl(FirstId(imageId)); }
std::optional<std::string> Image360::ImagemonoUrl() const { return FullSizeUrl(FirstId(imagemonoId)); }

std::optional<std::string> Mesh3D::MediaFile() const {
  const auto id = FirstId(assetsBundleIds);
  if (!id) return std::nullopt;
  const auto media = Database::MediaOf(id);
  // Logs the file name unescaped. Url() goes through this method too, so asking for the address
  // also writes the log line.
  if (media && media->File) engine::Log::Info(*media->File);
  return FullSizeObjectPath(id);
}

std::optional<std::string> Mesh3D::Url() const { return Database::WithRoot(MediaFile()); }
std::optional<std::string> Mesh3D::infoPanelImageUrl() const { return SizedUrl(infoPanelImage.first()); }
std::optional<std::string> TrackerImage::ImageUrl() const { return SizedUrl(trackerImage.first()); }

std::optional<std::string> Video::MediaFileHD() const { return FullSizeObjectPath(FirstId(hdVideo)); }
std::optional<std::string> Video::MediaFileSD() const { return FullSizeObjectPath(FirstId(sdVideo)); }
std::optional<std::string> Video::HDUrl() const { return FullSizeUrl(FirstId(hdVideo)); }
std::optional<std::string> Video::SDUrl() const { return FullSizeUrl(FirstId(sdVideo)); }
std::shared_ptr<VideoMetadata> Video::VideoMetadataHD() const { return MetadataOf(MediaFileHD()); }
std::shared_ptr<VideoMetadata> Video::VideoMetadataSD() const { return MetadataOf(MediaFileSD()); }
// Each call looks up the media record and parses the stored metadata again, so a size written
// later shows up without any refresh.
int32_t Video::FilesizeHD() const { return Mebibytes(VideoMetadataHD()); }
int32_t Video::FilesizeSD() const { return Mebibytes(VideoMetadataSD()); }

}  // namespace KestrionCommons::Firebase::Model
