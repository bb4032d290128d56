// Cloud storage's handling of one request (metadata, content with ranges, simple upload) against
// a fresh folder holding one object. Content served must be as long as the object says.
#include <fstream>
#include <string>

#include "fuzz/support/backend_state.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/request_text.h"
#include "localbackend/http_util.h"
#include "localbackend/storage.h"
#include "testing/scratch_folder.h"

namespace {

constexpr std::uint64_t kUploadLimit = 1 << 20;

struct State {
  testing_support::ScratchFolder accounts{"orvo-fuzz-storage-accounts"};
  fuzz::BackendState backend{accounts.path()};
  testing_support::ScratchFolder objects{"orvo-fuzz-storage"};
  std::filesystem::path seedObject = accounts.path() / "photo.jpg";

  State() { std::ofstream(seedObject, std::ios::binary) << "0123456789abcdefghijklmnopqrstuvwxyz"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static State state;
  auto parsed = fuzz::ParseRequestText(fuzz::AsText(data, size), state.backend.names());
  if (!parsed) return 0;
  const auto& req = parsed->request;
  const std::string raw = localbackend::RawPath(req);
  if (!localbackend::StartsWith(raw, "/v0/b/")) return 0;

  state.objects.Clear();
  localbackend::Storage storage(state.objects.path(), [] { return fuzz::kNowMs; });
  std::string error;
  if (!storage.Prepare(&error) || !storage.Import("orvovr.appspot.com", "images/photo.jpg", state.seedObject, &error)) {
    fuzz::Broken("no fresh storage: " + error);
  }

  httplib::Response res;
  if (req.method == "GET") {
    storage.HandleGet(req, raw.substr(6), res);
  } else if (req.method == "POST") {
    storage.HandleUpload(req, raw.substr(6), fuzz::BodyReader(parsed->body), state.backend.identity(), false,
                         kUploadLimit, res);
  } else {
    return 0;
  }
  if (res.content_provider_) {
    // Content goes out after the handler, through its provider, as the server would send it.
    std::string sent;
    httplib::DataSink sink;
    sink.write = [&sent](const char* bytes, std::size_t length) {
      sent.append(bytes, length);
      return true;
    };
    if (!res.content_provider_(0, res.content_length_, sink) || sent.size() != res.content_length_) {
      fuzz::Broken("an object's content is not what its size says");
    }
  } else if (res.status < 100 || res.status > 599) {
    fuzz::Broken("no reply status");
  }
  return 0;
}
