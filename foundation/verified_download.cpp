/*
 * Hashes and counts a download while it is written to its file, then compares the result with what
 * the storage service reports about the object. Receive feeds each accepted chunk to the MD5 and
 * to the byte count, and Md5Base64 and Size read them once the transfer is done. Separately, a
 * media URL is turned into its metadata address and the reply is parsed into a StoredObject.
 * Mismatch joins the two sides and gives an empty string when nothing contradicts the download.
 */
#include "foundation/verified_download.h"

#include <openssl/evp.h>

#include <charconv>

#include <nlohmann/json.hpp>

namespace KestrionCommons::Utils {

// Owns one OpenSSL context, already started for MD5. Copying is deleted because two owners would
// free the same context twice.
struct DownloadHandlerVerifiedFile::Digest {
  Digest() : context(EVP_MD_CTX_new()) { EVP_DigestInit_ex(context, EVP_md5(), nullptr); }
  ~Digest() { EVP_MD_CTX_free(context); }
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;
  EVP_MD_CTX* context;
};

DownloadHandlerVerifiedFile::DownloadHandlerVerifiedFile(std::filesystem::path path)
    : DownloadHandlerFile(std::move(path)), digest_(std::make_unique<Digest>()) {}

// Defined here, where Digest is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
DownloadHandlerVerifiedFile::~DownloadHandlerVerifiedFile() = default;

bool DownloadHandlerVerifiedFile::Receive(const char* bytes, std::size_t size, std::string& error) {
  // The file write goes first: a chunk it refuses is neither hashed nor counted, so digest and
  // size describe the same bytes.
  if (!DownloadHandlerFile::Receive(bytes, size, error)) return false;
  EVP_DigestUpdate(digest_->context, bytes, size);
  size_ += size;
  return true;
}

std::string DownloadHandlerVerifiedFile::Md5Base64() const {
  // A copy, so that asking twice gives the same answer.
  Digest copy;
  // EVP_DigestFinal_ex ends a context, so it runs on the copy and the running digest stays usable.
  EVP_MD_CTX_copy_ex(copy.context, digest_->context);
  unsigned char md5[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(copy.context, md5, &length);
  // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
  // terminating zero, hence the + 1. The 16 bytes of an MD5 give 24 characters.
  unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
  const int written = EVP_EncodeBlock(encoded, md5, static_cast<int>(length));
  return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(written));
}

std::string StorageMetadataUrl(const std::string& mediaUrl) {
  const std::size_t query = mediaUrl.find('?');
  if (query == std::string::npos || mediaUrl.find("/o/") == std::string::npos) return {};
  // With an & on both sides the parameter matches only as a whole, wherever it stands:
  // "alt=media&token=t" becomes "&alt=media&token=t&" and matches, while "alt=mediax" does not.
  const std::string rest = "&" + mediaUrl.substr(query + 1) + "&";
  if (rest.find("&alt=media&") == std::string::npos) return {};
  return mediaUrl.substr(0, query);
}

std::optional<StoredObject> ParseStorageMetadata(std::string_view json) {
  // The false turns exceptions off: malformed text gives a discarded value, which is not an object
  // and so ends as nullopt.
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("name")) return std::nullopt;
  StoredObject object;
  // The size is read only from a JSON string; a plain number leaves it empty, and Mismatch then
  // skips the size check.
  if (auto size = parsed.find("size"); size != parsed.end() && size->is_string()) {
    const auto& text = size->get_ref<const std::string&>();
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits that fit 64 bits: "40" gives 40, while "40x", "" or an
    // overflowing number leaves the size unset instead of half read.
    if (ec == std::errc() && end == text.data() + text.size()) object.size = value;
  }
  if (auto md5 = parsed.find("md5Hash"); md5 != parsed.end() && md5->is_string()) object.md5Base64 = *md5;
  return object;
}

std::string Mismatch(const StoredObject& expected, const DownloadHandlerVerifiedFile& received) {
  // The size is compared first, as it needs no digest and gives the clearer reason. 25 bytes
  // received of 40 reads "the download has 25 of the object's 40 bytes".
  if (expected.size && *expected.size != received.Size()) {
    return "the download has " + std::to_string(received.Size()) + " of the object's " +
           std::to_string(*expected.size) + " bytes";
  }
  // Both sides are Base64 text, so they compare as strings. An object with neither size nor MD5
  // passes both checks.
  if (!expected.md5Base64.empty() && expected.md5Base64 != received.Md5Base64()) {
    return "the download's MD5 differs from the object's";
  }
  return {};
}

}  // namespace KestrionCommons::Utils
