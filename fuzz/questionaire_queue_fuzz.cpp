// The stored queue of questionnaire answers as the queue reads it at start: inputs are CBOR
// payloads behind a valid header, or whole files (see stored_file.h). An unreadable file is kept
// aside; a readable one is written again and reads back to as many rows.
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/spreadsheets/google_sheet_commons.h"
#include "backend/spreadsheets/question_data_upload.h"
#include "backend/spreadsheets/questionaire_queue.h"
#include "engine/services/app_paths.h"
#include "foundation/constants.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/stored_file.h"
#include "testing/engine_harness.h"

namespace {

using Queue = KestrionCommons::GoogleSheets::Connection::DataSendGenericController<
    KestrionCommons::Firebase::Model::QuestionDataUpload, KestrionCommons::GoogleSheets::Connection::GoogleSheetOrvoVRManager>;

struct State {
  testing_support::EngineHarness harness;
  Queue* queue = nullptr;

  State() {
    auto& object = harness.scene().CreateObject("Answers");
    object.SetActive(false);  // the queue is driven by hand, never started
    queue = &object.AddComponent<Queue>();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static State state;
  const std::string_view input = fuzz::AsText(data, size);
  const auto folder = engine::AppPaths::persistentDataPath() / "files";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string name = KestrionCommons::Utils::Constants::LOCAL_KEY_SURVEY_ANSWERS;
  {
    std::ofstream out(folder / name, std::ios::binary);
    out << (!input.empty() && input[0] == fuzz::kWholeFile ? std::string(input) : fuzz::StoredFileAround(input));
  }

  auto& queue = *state.queue;
  queue.LoadLocalSurveyAnswers();
  if (std::filesystem::exists(folder / (name + ".damaged"))) {
    if (!queue.filesQueue.empty()) fuzz::Broken("rows from a damaged file");
  } else {
    const std::size_t rows = queue.filesQueue.size();
    queue.UpdateLocalSurveyAnswers();
    queue.LoadLocalSurveyAnswers();
    if (queue.filesQueue.size() != rows) fuzz::Broken("the written queue reads back to another number of rows");
  }
  queue.filesQueue.clear();
  state.harness.Log().Clear();
  return 0;
}
