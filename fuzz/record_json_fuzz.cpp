// The record reader of catalogue and account replies. The first line names the record type, the
// rest is the reply text; what reads without error must be written and read back without error.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/json/schema.h"
#include "backend/model/activity.h"
#include "backend/model/responses.h"
#include "backend/model/scenario_database.h"
#include "backend/model/tokens.h"
#include "backend/model/user.h"
#include "backend/spreadsheets/spreadsheet_model.h"
#include "fuzz/support/fuzz_target.h"

namespace {

namespace Json = KestrionCommons::Firebase::Json;
namespace M = KestrionCommons::Firebase::Model;
namespace R = KestrionCommons::Firebase::Response;
namespace S = KestrionCommons::GoogleSheets::Model;

// Reads the text as T, writes the value and reads that text again. Only the absence of an error is
// required the second time; the two values are not compared, so a field lost on the way is not
// noticed here.
template <class T>
void ReadBack(std::string_view text) {
  auto parsed = Json::Deserialize<T>(text);
  // Refused text and a reading that yields no value are both ordinary outcomes for arbitrary
  // input, so they end the run quietly.
  if (parsed.failed() || !parsed.value) return;
  const std::string written = Json::Serialize(*parsed.value);
  auto again = Json::Deserialize<T>(written);
  // From here the input is the serializer's own output, so an error is a disagreement between
  // writer and reader. The message carries the written text to show which form was refused.
  if (again.failed()) fuzz::Broken("a written record does not read back: " + again.error + " in " + written);
}

// Each record as the client reads it: catalogue records behind shared pointers, in collections
// keyed by id, in locale wrappers; account records and tokens as their own replies.
const std::map<std::string, std::function<void(std::string_view)>, std::less<>>& Readers() {
  // Built on the first call and shared afterwards. Each entry is a separate instantiation of
  // ReadBack, so a new record type is covered only once it has a line here. The keys are what
  // inputs name in their first line: renaming one makes the inputs that use it do nothing, without
  // any failure. The transparent std::less<> lets find take a string_view without building a
  // string.
  static const std::map<std::string, std::function<void(std::string_view)>, std::less<>> readers{
      {"Video", ReadBack<std::shared_ptr<M::Video>>},
      {"VideoMetadata", ReadBack<std::shared_ptr<M::VideoMetadata>>},
      {"Image360", ReadBack<std::shared_ptr<M::Image360>>},
      {"Experience", ReadBack<std::shared_ptr<M::Experience>>},
      {"Mesh3D", ReadBack<std::shared_ptr<M::Mesh3D>>},
      {"TrackerImage", ReadBack<std::shared_ptr<M::TrackerImage>>},
      {"Category", ReadBack<std::shared_ptr<M::Category>>},
      {"Tag", ReadBack<std::shared_ptr<M::Tag>>},
      {"Tagadd", ReadBack<std::shared_ptr<M::Tagadd>>},
      {"TagaddResponse", ReadBack<M::TagaddResponse>},
      {"Author", ReadBack<std::shared_ptr<M::Author>>},
      {"MapCategory", ReadBack<std::shared_ptr<M::MapCategory>>},
      {"Media", ReadBack<std::shared_ptr<M::Media>>},
      {"Questionaire", ReadBack<std::shared_ptr<M::Questionaire>>},
      {"Countries", ReadBack<std::vector<std::shared_ptr<M::Country>>>},
      {"Authors", ReadBack<M::RecordMap<M::Author>>},
      {"MapCategories", ReadBack<M::RecordMap<M::MapCategory>>},
      {"MediaCollection", ReadBack<M::RecordMap<M::Media>>},
      {"VideosResponse", ReadBack<M::VideosResponse>},
      {"ImagesResponse", ReadBack<M::ImagesResponse>},
      {"ExperiencesResponse", ReadBack<M::ExperiencesResponse>},
      {"Mesh3DResponse", ReadBack<M::Mesh3DResponse>},
      {"TrackerImageResponse", ReadBack<M::TrackerImageResponse>},
      {"CategoriesResponse", ReadBack<M::CategoriesResponse>},
      {"TagsResponse", ReadBack<M::TagsResponse>},
      {"QuestionairesResponse", ReadBack<M::QuestionairesResponse>},
      {"AuthorCollectionResponse", ReadBack<M::AuthorCollectionResponse>},
      {"AuthorResponse", ReadBack<M::AuthorResponse>},
      {"MapCategoryResponse", ReadBack<M::MapCategoryResponse>},
      {"MediaResponse", ReadBack<M::MediaResponse>},
      {"User", ReadBack<std::shared_ptr<M::User>>},
      {"UserResponse", ReadBack<M::UserResponse>},
      {"Activity", ReadBack<std::shared_ptr<M::Activity>>},
      {"ActivityResponse", ReadBack<M::ActivityResponse>},
      {"ScenarioDatabase", ReadBack<std::shared_ptr<M::Scenarios::ScenarioDatabase>>},
      {"ScenarioQuestDatabase", ReadBack<M::Scenarios::ScenarioQuestDatabase>},
      {"Token", ReadBack<R::Token>},
      {"RefreshToken", ReadBack<R::RefreshToken>},
      {"LoginTokenResponse", ReadBack<R::LoginTokenResponse>},
      {"RefreshTokenResponse", ReadBack<R::RefreshTokenResponse>},
      {"SpreadSheet", ReadBack<std::shared_ptr<S::SpreadSheet>>},
      {"SheetData", ReadBack<S::SheetData>},
  };
  return readers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  // The first newline splits the input: in "Tag\n{}" it is at 3, so the name is "Tag" and the
  // reply text starts at 4. Later newlines belong to the reply. An input without a newline names
  // no record and is ignored.
  const std::size_t end = input.find('\n');
  if (end == std::string_view::npos) return 0;
  const auto reader = Readers().find(input.substr(0, end));
  // The name must match a key exactly, including case, and an unknown one is skipped. The text
  // after the newline may be empty, which goes to the reader like any other reply.
  if (reader != Readers().end()) reader->second(input.substr(end + 1));
  return 0;
}
