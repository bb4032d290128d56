/*
 * Stores uploaded objects in one folder and serves them over HTTP. Each object has a metadata file
 * named by a hash of bucket and name, and that file names the content file holding the bytes.
 * Store streams a body to a temporary file without the lock, then takes mutex_ to move it into
 * place, write the metadata and drop the old content. HandleGet opens the content under the same
 * mutex and streams it afterwards. Prepare belongs before use: it creates the folder and clears
 * away leftovers.
 */
#include "storage.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <set>

#include "atomic_file.h"
#include "http_util.h"
#include "log.h"
#include "tokens.h"

namespace localbackend {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxNameBytes = 1024;
constexpr std::string_view kUserMediaPrefix = "flamelink/media/";

void StorageError(const httplib::Request& req, httplib::Response& res, int status, const std::string& message) {
  // Ranges in a request refer to the object's bytes, not to this JSON body.
  IgnoreRanges(req);
  ReplyJson(res, status, {{"error", {{"code", status}, {"message", message}}}});
}

// "<bucket>/o" or "<bucket>/o/<escaped name>"; bucket decoded, name left escaped.
bool SplitRest(const std::string& rest, std::string& bucket, std::string& escaped_name, bool& has_name) {
  const std::size_t slash = rest.find('/');
  // The bucket must not be empty. "b/o/a%2Fb" splits at 1 into the bucket "b" and the remainder
  // "/o/a%2Fb", whose name part "a%2Fb" starts at its index 3.
  if (slash == std::string::npos || slash == 0) return false;
  if (!PercentDecode(std::string_view(rest).substr(0, slash), false, bucket) || bucket.empty()) return false;
  const std::string_view after(rest.data() + slash, rest.size() - slash);
  if (after == "/o" || after == "/o/") {
    has_name = false;
    return true;
  }
  if (!StartsWith(after, "/o/")) return false;
  has_name = true;
  escaped_name = std::string(after.substr(3));
  return true;
}

std::string Md5Base64(const unsigned char* digest, unsigned int length) {
  // Sized for the largest digest, with room for the NUL. The 16 bytes of an MD5 fill 24
  // characters, and the resize below cuts off the rest.
  std::string out(sodium_base64_ENCODED_LEN(EVP_MAX_MD_SIZE, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), digest, length, sodium_base64_VARIANT_ORIGINAL);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string DispositionFor(const std::string& name) {
  // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name is taken.
  const std::string base = name.substr(name.rfind('/') + 1);
  std::string encoded;
  for (unsigned char c : base) {
    // Other bytes are percent-encoded one by one: "media/my pic.png" gives "my%20pic.png". UTF-8
    // letters become one escape per byte.
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      encoded.push_back(static_cast<char>(c));
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      encoded += hex;
    }
  }
  return "inline; filename*=utf-8''" + encoded;
}

std::string NewDownloadToken() {
  unsigned char b[16];
  randombytes_buf(b, sizeof b);
  // Sets the version and variant bits of a random (version 4) UUID: 0xab becomes 0x4b here, and
  // 0xff becomes 0xbf in byte 8.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  char hex[33];
  sodium_bin2hex(hex, sizeof hex, b, sizeof b);
  std::string h(hex);
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

// Closes the descriptor when the last owner goes. Copying is deleted because two copies would
// close the same number twice; -1 means there is nothing to close.
struct FileCloser {
  explicit FileCloser(int descriptor) : fd(descriptor) {}
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Storage::Storage(std::filesystem::path folder, std::function<std::int64_t()> now_ms)
    : folder_(std::move(folder)), now_ms_(std::move(now_ms)) {}

bool Storage::Prepare(std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    if (error) *error = "cannot create the storage folder: " + ec.message();
    return false;
  }
  RemoveStaleTempFiles(folder_);
  // An upload cut off between placing its content and writing its metadata leaves a .bin file that
  // nothing names; those go here.
  RemoveOrphans();
  return true;
}

void Storage::RemoveOrphans() {
  std::error_code ec;
  std::set<std::string> named;
  // Collected first and removed after the scan, because the directory order is unspecified and a
  // content file can come before the metadata that names it.
  std::vector<std::filesystem::path> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() == ".bin") {
      contents.push_back(entry.path());
    } else if (entry.path().extension() == ".json") {
      const auto metadata = MetadataOf(entry.path().stem().string());
      if (metadata && metadata->contains("contentFile") && (*metadata)["contentFile"].is_string()) {
        named.insert((*metadata)["contentFile"].get<std::string>());
      }
    }
  }
  for (const auto& content : contents) {
    if (!named.count(content.filename().string())) std::filesystem::remove(content, ec);
  }
}

bool Storage::MayReplace(const Uploader& uploader, const std::optional<Json>& metadata) {
  // A new name is open to any uploader that gets this far. An existing object without "uploadedBy"
  // can be replaced just by an uploader with replaces_any.
  if (uploader.replaces_any || !metadata) return true;
  const auto by = metadata->find("uploadedBy");
  return by != metadata->end() && by->is_string() && by->get_ref<const std::string&>() == uploader.uid;
}

std::optional<std::string> Storage::DecodeObjectName(std::string_view escaped, bool plus_is_space) {
  std::string name;
  if (!PercentDecode(escaped, plus_is_space, name)) return std::nullopt;
  // The length is checked after decoding, so an escaped byte counts as one and not as three.
  if (name.empty() || name.size() > kMaxNameBytes || name.front() == '/') return std::nullopt;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  }
  std::size_t start = 0;
  // Compares whole segments, so "a/../b" is refused and "a..b" is accepted. The <= also visits the
  // empty segment after a trailing slash, which passes.
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    const std::string_view segment(name.data() + start, slash - start);
    if (segment == ".." || segment == ".") return std::nullopt;
    start = slash + 1;
  }
  return name;
}

std::string Storage::ContentTypeFor(const std::string& name) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".mp4", "video/mp4"},       {".png", "image/png"},
      {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"},
      {".m3u8", "application/vnd.apple.mpegurl"}, {".ts", "video/mp2t"},
      {".srt", "application/x-subrip"}, {".json", "application/json"},
      {".txt", "text/plain"}};
  // Endings are compared in lower case, so "Clip.MP4" is video/mp4; an unknown ending falls
  // through to the general type.
  const std::string lower = AsciiLower(name);
  for (const auto& [ext, type] : kTypes) {
    const std::string_view e(ext);
    if (lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) return type;
  }
  return "application/octet-stream";
}

std::string Storage::KeyOf(const std::string& bucket, const std::string& name) const {
  // The hash gives a file name of fixed length without slashes, whatever the object is called. A
  // decoded object name holds no newline, so the separator keeps "a" + "bc" and "ab" + "c" apart.
  return TokenIssuer::Sha256Hex(bucket + '\n' + name);
}

std::optional<Json> Storage::MetadataOf(const std::string& key) const {
  const auto text = ReadWholeFile(folder_ / (key + ".json"));
  if (!text) return std::nullopt;
  // Parses without exceptions: broken text gives a value that is not an object, and the caller
  // sees no metadata.
  Json metadata = Json::parse(*text, nullptr, false);
  if (!metadata.is_object()) return std::nullopt;
  return metadata;
}

// Stores one object from a feed that pushes chunks into a sink. The slow part, taking in the body,
// runs without the lock; the swap runs under it. The metadata argument receives the public fields,
// without the content file and the uploader.
Storage::StoreResult Storage::Store(const std::string& bucket, const std::string& name,
                                    const std::string& content_type, const Uploader& uploader, const Feed& feed,
                                    std::uint64_t limit, Json& metadata, std::string* error) {
  const std::string key = KeyOf(bucket, name);
  {
    // Refused before the body is taken in; checked again below, when the object is swapped.
    std::lock_guard lock(mutex_);
    if (!MayReplace(uploader, MetadataOf(key))) return StoreResult::Forbidden;
  }
  const std::filesystem::path temp =
      folder_ / (key + std::string(kTempMarker) + TokenIssuer::NewCode(6));
  // O_EXCL makes the open fail if the name already exists, so two uploads of the same object
  // cannot write into one file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = "cannot create a temporary object file";
    return StoreResult::Failed;
  }
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md5(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr);
  std::uint64_t size = 0;
  bool too_large = false;
  bool write_failed = false;
  const bool fed = feed([&](const char* data, std::size_t length) {
    size += length;
    // With a limit of 10 and chunks of 6 bytes, the second chunk brings size to 12 and is not
    // written. The feed goes on until the allowance is used up as well, then false stops it.
    if (size > limit) {
      too_large = true;
      return size <= limit + kDrainAllowance;  // dropped, so that the client reads the 413
    }
    EVP_DigestUpdate(md5.get(), data, length);
    while (length > 0) {
      // write may take less than asked, so the loop advances data by what was really written.
      const ssize_t n = ::write(fd, data, length);
      if (n <= 0) {
        write_failed = true;
        return false;
      }
      data += n;
      length -= static_cast<std::size_t>(n);
    }
    return true;
  });
  // The content is flushed to disk before any metadata can name it. The checks before fsync skip
  // it for an upload that is thrown away anyway.
  const bool synced = fed && !too_large && !write_failed && ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) {
    ::unlink(temp.c_str());
    // Checked first, because a stopped drain also makes the feed return false and would otherwise
    // count as a failure.
    if (too_large) return StoreResult::TooLarge;
    if (error) *error = write_failed ? "cannot write the object file" : "the upload ended early";
    return StoreResult::Failed;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_length = 0;
  EVP_DigestFinal_ex(md5.get(), digest, &digest_length);

  std::lock_guard lock(mutex_);
  // Read again because another upload may have created or replaced the object while this body was
  // coming in.
  const auto previous = MetadataOf(key);
  if (!MayReplace(uploader, previous)) {
    ::unlink(temp.c_str());
    return StoreResult::Forbidden;
  }
  const std::int64_t now_ms = now_ms_();
  // Keeps generations rising even when the clock stands still or goes back: two uploads at
  // millisecond 5 get 5000 and 5001. The number is part of the content file name, so new content
  // does not overwrite the old file.
  const std::int64_t generation = std::max(last_generation_ + 1, now_ms * 1000);
  last_generation_ = generation;
  const std::string content_file = key + "-" + std::to_string(generation) + ".bin";
  // The content is placed first and named by the metadata second. Stopping in between leaves the
  // old metadata with its old content, and the new file is an orphan for RemoveOrphans.
  if (::rename(temp.c_str(), (folder_ / content_file).c_str()) != 0) {
    ::unlink(temp.c_str());
    if (error) *error = "cannot place the object file";
    return StoreResult::Failed;
  }
  const std::string time = Rfc3339Millis(now_ms);
  metadata = {{"name", name},
              {"bucket", bucket},
              {"generation", std::to_string(generation)},
              {"metageneration", "1"},
              {"contentType", content_type},
              {"timeCreated", time},
              {"updated", time},
              {"storageClass", "STANDARD"},
              {"size", std::to_string(size)},
              {"md5Hash", Md5Base64(digest, digest_length)},
              {"contentEncoding", "identity"},
              {"contentDisposition", DispositionFor(name)},
              {"etag", TokenIssuer::NewCode(12)},
              {"downloadTokens", NewDownloadToken()}};
  // The copy on disk gets two extra fields. HandleGet removes both again before it answers.
  Json stored = metadata;
  stored["contentFile"] = content_file;
  // MayReplace compares against this field. Imports pass an empty uid and so leave no owner.
  if (!uploader.uid.empty()) stored["uploadedBy"] = uploader.uid;
  if (!WriteFileAtomically(folder_ / (key + ".json"), stored.dump(), error)) {
    ::unlink((folder_ / content_file).c_str());
    return StoreResult::Failed;
  }
  // The old content goes last, when the new metadata no longer names it. A reader that already
  // opened it keeps a working descriptor.
  if (previous && previous->contains("contentFile")) {
    std::error_code ec;
    std::filesystem::remove(folder_ / (*previous)["contentFile"].get<std::string>(), ec);
  }
  return StoreResult::Stored;
}

bool Storage::Import(const std::string& bucket, const std::string& name, const std::filesystem::path& file,
                     std::string* error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "cannot read seed file " + file.filename().string();
    return false;
  }
  FileCloser closer(fd);
  Json metadata;
  // Seeds run through the same path as uploads, with an uploader that may replace any object and a
  // limit that size cannot exceed.
  const auto result = Store(
      bucket, name, ContentTypeFor(name), Uploader{"", true},
      [fd](const std::function<bool(const char*, std::size_t)>& sink) {
        char buffer[1 << 16];
        for (;;) {
          const ssize_t n = ::read(fd, buffer, sizeof buffer);
          if (n == 0) return true;
          // A read error or a refusing sink ends the feed with false, which Store reports as a
          // failure.
          if (n < 0 || !sink(buffer, static_cast<std::size_t>(n))) return false;
        }
      },
      UINT64_MAX, metadata, error);
  return result == StoreResult::Stored;
}

void Storage::HandleGet(const httplib::Request& req, const std::string& rest, httplib::Response& res) {
  std::string bucket;
  std::string escaped;
  bool has_name = false;
  if (!SplitRest(rest, bucket, escaped, has_name)) return StorageError(req, res, 404, "Not Found.");
  if (!has_name) return StorageError(req, res, 400, "Listing objects is not supported here");
  const auto name = DecodeObjectName(escaped, true);
  if (!name) return StorageError(req, res, 400, "Invalid object name");
  bool media = false;
  for (const auto& [key, value] : req.params) {
    // An alt with another value falls to the next branch and gets 400, like an unknown parameter.
    // Without alt the answer is the metadata.
    if (key == "alt" && (value == "media" || value == "json")) {
      media = value == "media";
    } else if (key != "token") {
      return StorageError(req, res, 400, "Query parameter " + key + " is not supported here");
    }
  }
  const std::string key = KeyOf(bucket, *name);
  std::optional<Json> metadata;
  int fd = -1;
  {
    std::lock_guard lock(mutex_);
    metadata = MetadataOf(key);
    if (metadata && media) {
      // Opened under the lock: a replacing upload may delete the file, the open descriptor stays good.
      fd = ::open((folder_ / metadata->value("contentFile", "")).c_str(), O_RDONLY | O_CLOEXEC);
    }
  }
  // No descriptor is open on this path, so returning before FileCloser exists loses nothing.
  if (!metadata || (media && fd < 0)) return StorageError(req, res, 404, "Not Found.");
  // Shared because the content provider below is kept in a copyable std::function and runs after
  // this method has returned. The early returns from here on close the file too.
  auto file = std::make_shared<FileCloser>(fd);
  if (req.has_param("token")) {
    const std::string tokens = metadata->value("downloadTokens", "");
    const std::string token = req.get_param_value("token");
    bool known = false;
    std::size_t start = 0;
    // Walks the comma-separated list and compares whole entries: for "a,b" it tries "a", then "b".
    // An empty token matches nothing, so "?token=" gets 403.
    while (start <= tokens.size() && !known) {
      std::size_t comma = tokens.find(',', start);
      if (comma == std::string::npos) comma = tokens.size();
      known = tokens.compare(start, comma - start, token) == 0 && !token.empty();
      start = comma + 1;
    }
    if (!known) return StorageError(req, res, 403, "Permission denied.");
  }
  metadata->erase("contentFile");
  metadata->erase("uploadedBy");
  if (!media) {
    IgnoreRanges(req);
    return ReplyJson(res, 200, *metadata);
  }

  std::uint64_t size = 0;
  const std::string size_text = metadata->value("size", "");
  if (std::from_chars(size_text.data(), size_text.data() + size_text.size(), size).ec != std::errc()) {
    LogLine("storage: damaged metadata file");
    return StorageError(req, res, 500, "The object's metadata is damaged");
  }
  // A range that runs past the end ends at the last byte, as HTTP has it.
  for (auto& range : const_cast<httplib::Request&>(req).ranges) {
    // For a size of 50, bytes=40-99 becomes 40-49. An open end is -1 and stays as it is.
    if (range.first >= 0 && range.second >= 0 && static_cast<std::uint64_t>(range.second) >= size) {
      range.second = static_cast<ssize_t>(size) - 1;
    }
  }
  for (const auto& [first, last] : req.ranges) {
    // A first of -1 marks a suffix range, where last is the number of final bytes wanted. For a
    // size of 50, bytes=60- is not satisfiable, and for an empty object no range is.
    const bool satisfiable = first >= 0 ? static_cast<std::uint64_t>(first) < size && (last < 0 || last >= first)
                                        : last > 0 && size > 0;
    if (!satisfiable) {
      res.set_header("Content-Range", "bytes */" + std::to_string(size));
      return StorageError(req, res, 416, "The requested range is not satisfiable");
    }
  }
  // The status stays unset so that the server answers a Range request with 206 and the slice.
  res.set_header("Accept-Ranges", "bytes");
  res.set_content_provider(
      static_cast<std::size_t>(size), metadata->value("contentType", "application/octet-stream"),
      [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        char buffer[1 << 16];
        while (length > 0) {
          // pread takes the offset as an argument and leaves the file position alone, so slices
          // can be read in any order.
          const ssize_t n = ::pread(file->fd, buffer, std::min(length, sizeof buffer), static_cast<off_t>(offset));
          // A content file shorter than the recorded size ends the transfer as failed instead of
          // looping.
          if (n <= 0) return false;
          if (!sink.write(buffer, static_cast<std::size_t>(n))) return false;
          offset += static_cast<std::size_t>(n);
          length -= static_cast<std::size_t>(n);
        }
        return true;
      });
}

// Runs every check that needs just the request before the reader is touched: path, login,
// protocol, name, place and announced length. After that the body streams through Store, whose
// result is mapped to a status.
void Storage::HandleUpload(const httplib::Request& req, const std::string& rest,
                           const httplib::ContentReader& reader, const Identity& identity, bool open,
                           std::uint64_t upload_limit, httplib::Response& res) {
  std::string bucket;
  std::string escaped;
  bool has_name = false;
  if (!SplitRest(rest, bucket, escaped, has_name)) return StorageError(req, res, 404, "Not Found.");

  std::string token;
  const std::string authorization = req.get_header_value("Authorization");
  if (StartsWith(authorization, "Firebase ")) token = authorization.substr(9);
  // The Authorization header wins; the auth query parameter is used when the header gives no
  // token.
  if (token.empty()) token = req.get_param_value("auth");
  const Identity::Auth auth = identity.Authenticate(token);
  // A bad token is refused even on an open server. A request without one gets past this point just
  // when open is set.
  if (auth.state == Identity::AuthState::Invalid || auth.state == Identity::AuthState::Expired) {
    return StorageError(req, res, 401, "Invalid or expired token.");
  }
  if (!open && auth.state != Identity::AuthState::Valid) return StorageError(req, res, 403, "Permission denied.");

  const std::string protocol = req.get_header_value("X-Goog-Upload-Protocol");
  const std::string upload_type = req.get_param_value("uploadType");
  if ((!protocol.empty() && protocol != "raw") || (!upload_type.empty() && upload_type != "media")) {
    return StorageError(req, res, 400, "Only the simple upload (raw bytes as the body) is supported here");
  }
  std::string raw_name;
  // DecodeObjectName does the unescaping, so it needs the value still escaped; decoding twice
  // would turn %252F into a slash.
  if (has_name || !RawQueryValue(req, "name", raw_name)) {
    return StorageError(req, res, 400, "Missing object name: POST to o?name=<object name>");
  }
  const auto name = DecodeObjectName(raw_name, true);
  if (!name) return StorageError(req, res, 400, "Invalid object name");
  // Users put pictures into the media library only; the administrator anywhere.
  const Uploader uploader{auth.uid, open || auth.admin};
  if (!uploader.replaces_any && !StartsWith(*name, kUserMediaPrefix)) {
    return StorageError(req, res, 403, "Permission denied.");
  }

  // A length beyond limit and allowance is refused unread. One between the two still goes to
  // Store, which drains it so that the client can read the 413.
  if (req.has_header("Content-Length") &&
      req.get_header_value<std::uint64_t>("Content-Length") > upload_limit + kDrainAllowance) {
    res.set_header("Connection", "close");
    return StorageError(req, res, 413, "The upload is larger than this server accepts");
  }
  std::string content_type = req.get_header_value("Content-Type");
  if (content_type.empty()) content_type = ContentTypeFor(*name);
  Json metadata;
  std::string error;
  const auto result = Store(
      bucket, *name, content_type, uploader,
      [&reader](const std::function<bool(const char*, std::size_t)>& sink) {
        return reader([&sink](const char* data, std::size_t length) { return sink(data, length); });
      },
      upload_limit, metadata, &error);
  switch (result) {
    case StoreResult::Stored: return ReplyJson(res, 200, metadata);
    case StoreResult::TooLarge:
      res.set_header("Connection", "close");
      return StorageError(req, res, 413, "The upload is larger than this server accepts");
    case StoreResult::Forbidden:
      // Store may refuse before it has read the body. The connection is closed because unread body
      // bytes would otherwise be taken for the next request.
      res.set_header("Connection", "close");
      return StorageError(req, res, 403, "Permission denied.");
    case StoreResult::Failed:
      LogLine("storage: upload not stored: " + error);
      return StorageError(req, res, 500, "The upload could not be stored");
  }
}

}  // namespace localbackend
