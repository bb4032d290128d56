// The realtime database's handling of one request (path, query, headers, body) against a fresh
// tree holding a little catalogue and one user. A write it accepts must be on disk: the file
// loads again to the same tree.
#include <string>

#include "fuzz/support/backend_state.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/request_text.h"
#include "localbackend/database.h"
#include "localbackend/http_util.h"
#include "testing/scratch_folder.h"

namespace {

using localbackend::Database;
using localbackend::Json;

// Built once and kept for all inputs; only the tree folder is cleared per input. The order of
// members matters: backend is constructed from the path of accounts, and the constructor body
// reads the names of backend.
struct State {
  testing_support::ScratchFolder accounts{"orvo-fuzz-database-accounts"};
  fuzz::BackendState backend{accounts.path()};
  testing_support::ScratchFolder tree{"orvo-fuzz-database"};
  Json seed;

  State() {
    // The user record is keyed by the id that $UID stands for in the request texts, so an input
    // can address the seeded user without knowing the id.
    seed = Json::parse(R"({"flamelink": {"media": {"m1": {"file": "a.png"}},
      "environments": {"production": {"content": {
        "videos360": {"en-US": {"v1": {"title": "Cows", "views": 3, "order": 1}}},
        "activity": {"en-US": {"a1": {"name": "quiz"}}},
        "users": {"en-US": {")" + backend.names().at("$UID") + R"(": {"email": "ada@example.com", "activities": [1, 2]}}}}}}}})");
  }
};

// Gives each caller the next number and is not reset between inputs, so the database and its
// reloaded twin draw from the same sequence.
std::uint32_t Counter() {
  static std::uint32_t next = 0;
  return next++;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static State state;
  auto parsed = fuzz::ParseRequestText(fuzz::AsText(data, size), state.backend.names());
  // Inputs that are no database request leave before any file is touched.
  if (!parsed || !localbackend::StartsWith(parsed->request.path, "/db/")) return 0;

  state.tree.Clear();
  const auto file = state.tree.path() / "database.json";
  std::string error;
  // A fixed clock keeps time-dependent results the same between runs. Load must also accept the
  // file not being there yet.
  Database database(file, [] { return fuzz::kNowMs; }, Counter);
  if (!database.Load(&error) || !database.Merge(state.seed, &error)) fuzz::Broken("no fresh tree: " + error);

  httplib::Response res;
  // Dropping the 4 characters of "/db/" leaves the path within the tree: "/db/flamelink/media"
  // becomes "flamelink/media".
  database.Handle(parsed->request, parsed->request.path.substr(4), parsed->body, state.backend.identity(), false, res);
  // A new httplib response starts with status -1, so a path through the handler that sets no
  // status is caught here.
  if (res.status < 100 || res.status > 599) fuzz::Broken("no reply status");

  if (parsed->request.method != "GET" && res.status == 200) {
    // A second Database on the same file sees only what reached the disk, so comparing the two
    // trees tests the write itself and not the memory of the first.
    Database reloaded(file, [] { return fuzz::kNowMs; }, Counter);
    if (!reloaded.Load(&error)) fuzz::Broken("an accepted write left a file that does not load: " + error);
    if (reloaded.Read({}) != database.Read({})) fuzz::Broken("an accepted write is not what the file holds");
  }
  return 0;
}
