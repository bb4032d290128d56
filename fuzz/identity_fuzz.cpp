// The identity service's handling of one request (sign-in, sign-up, reset mail, deletion, token
// refresh) against fresh accounts. Whatever it answers, the accounts file must load again.
#include <chrono>
#include <string>

#include "fuzz/support/backend_state.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/request_text.h"
#include "localbackend/http_util.h"
#include "testing/scratch_folder.h"

namespace {

// The operation the server routes a path to (the routing itself checks method and key first).
std::string OperationOf(const std::string& path) {
  static const std::string kRelyingParty = "/identitytoolkit/v3/relyingparty/";
  if (localbackend::StartsWith(path, kRelyingParty)) {
    const std::string operation = path.substr(kRelyingParty.size());
    if (operation == "verifyPassword" || operation == "signupNewUser" || operation == "getOobConfirmationCode") {
      return operation;
    }
    return {};
  }
  if (path == "/v1/accounts:delete") return "accounts:delete";
  if (path == "/v1/token") return "token";
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing_support::ScratchFolder folder("orvo-fuzz-identity");
  folder.Clear();
  fuzz::BackendState state(folder.path());
  auto parsed = fuzz::ParseRequestText(fuzz::AsText(data, size), state.names());
  if (!parsed || parsed->request.method != "POST") return 0;
  const std::string operation = OperationOf(parsed->request.path);
  if (operation.empty()) return 0;

  httplib::Response res;
  state.identity().Handle(operation, parsed->request, parsed->body, res);
  if (res.status < 100 || res.status > 599) fuzz::Broken("no reply status");

  localbackend::JsonLines outbox;
  std::string error;
  if (!outbox.Open(folder.path() / "outbox.jsonl", &error)) fuzz::Broken("the outbox does not open again: " + error);
  localbackend::Identity reloaded(folder.path() / "accounts.json", folder.path() / "refresh_tokens.jsonl",
                                  localbackend::PasswordHashing::Minimal, 3600, [] { return fuzz::kNowMs; }, outbox, 1,
                                  std::chrono::milliseconds(0));
  if (!reloaded.Load(&error)) fuzz::Broken("the accounts file does not load again: " + error);
  return 0;
}
