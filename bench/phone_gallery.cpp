// The phone's list of one category's videos, with a generated catalogue of 5,000 videos in one category
// on the loopback local backend (ORVO_BENCH_VIDEOS changes the size), each against its baseline in
// the same run:
// - Open: the hub opens the category (every tile built, its thumbnail asked of the picture cache, which
//   starts a few downloads and keeps the rest waiting, the previous tiles replaced) and runs the frame,
//   against the same number of tiles made by a plain loop of the engine's widget creation in place of
//   its previous ones, and the same frame. The plain tile has the phone tile's objects and the engine
//   widgets they draw with (pictures, labels, buttons), without the phone's behaviours, theming or
//   thumbnail requests. Both lists sit in a masked viewport of the same size. The first open has no
//   tiles to replace, the later ones do (destroying the previous tiles costs both sides alike), so the
//   first is reported apart (first_*) from the later ones. Aim: within 2x of the plain loop.
// - Scroll: one screen further down per frame once the thumbnails have answered, against the same scroll
//   over the plain loop's tiles. Aim: under 16 ms a frame headless and within 2x of the plain loop.
// Every timed part starts with nothing in flight (no thumbnail queued or downloading, no other request)
// and the answers shown, so one part's downloads do not land in another's.
#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <string>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/testing/catalogue_fixture.h"
#include "bench_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/web/web_request.h"
#include "foundation/image_manager.h"
#include "foundation/remote_task_status.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/testing/phone_scene_setup.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"
#include "testing/ui_driver.h"

namespace {

using bench_support::Clock;
using bench_support::SecondsSince;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using OrvoMobilePlayer::UI::VideoPlayerUIManager;

constexpr const char* kList = "Canvas/MainUI/Pages/CategoryVideoList/Logic/List/Scroll/Viewport/Content";
constexpr float kScreen = 1220;  // the list's visible height in the reference layout

int Videos() { return static_cast<int>(bench_support::EnvNumber("ORVO_BENCH_VIDEOS", 5000)); }

struct Phone {
  backend_testing::Catalogue catalogue = backend_testing::GeneratedCatalogue(Videos(), 0, 1);
  backend_testing::LocalBackend backend{catalogue};
  testing_support::ScratchFolder folder{"orvo-bench-phone"};
  testing_support::EngineHarness harness;
  testing_support::UiDriver driver{harness};
  bool ready = false;

  Phone() {
    phone_testing::RegisterSceneTypes();
    std::string error;
    if (!backend.started() ||
        !phone_testing::LoadPhoneScene(driver, backend.server(), "bucket", std::string(PHONE_SCENES_DIR) + "/Phone.json",
                                       folder.path() / "backend.json", error)) {
      return;
    }
    ready = harness.RunUntil([] {
      auto* client = FirebaseDatabaseOrvovr::Instance();
      return client != nullptr && client->isInitialized && !client->Videos().empty();
    }, 120);
    harness.Step(2);
  }
};

Phone& Fixture() {
  static Phone phone;
  return phone;
}

// The plain loop's canvas: the phone's reference layout and a masked viewport of the list's visible
// height holding a column sized to its rows, so both lists draw only the rows in view.
struct PlainList {
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* content = nullptr;
};

PlainList PlainCanvas(engine::Scene& scene) {
  engine::SceneObject& canvas = scene.CreateObject("PlainCanvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1080, 1920};
  scaler.matchWidthOrHeight = 0.5f;
  engine::SceneObject& viewport = canvas.CreateChild("Viewport");
  auto& area = viewport.AddComponent<engine::RectTransform>();
  area.SetAnchorMin({0, 1});
  area.SetAnchorMax({1, 1});
  area.SetPivot({0.5f, 1});
  area.SetSizeDelta({0, kScreen});
  viewport.AddComponent<engine::RectMask2D>();
  engine::SceneObject& content = viewport.CreateChild("Content");
  auto& place = content.AddComponent<engine::RectTransform>();
  place.SetAnchorMin({0, 1});
  place.SetAnchorMax({1, 1});
  place.SetPivot({0.5f, 1});
  auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
  layout.spacing = 24;
  // As tall as its rows, as the phone's list is: a shorter one scrolls out of view whole and skips them.
  content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  return {&canvas, &content};
}

// The phone's video tile as the plain loop builds it: the same objects, each with the engine widgets
// it draws with, and none of the phone's own behaviours, theming or pictures.
enum Widget : unsigned { kPicture = 1, kLabel = 2, kButton = 4 };
struct PlainPart {
  const char* name;
  int parent;  // index of an earlier part, -1 for the tile itself
  unsigned widgets;
  bool active = true;
};
constexpr PlainPart kTile[] = {
    {"Tile", -1, kPicture | kButton}, {"Thumbnail", 0, kPicture},       {"Loading", 1, kLabel},
    {"Title", 0, kLabel},             {"Description", 0, kLabel},       {"Duration", 0, kLabel},
    {"Author", 0, kPicture},          {"Options", 0, kPicture | kButton}, {"Label", 7, kLabel},
    {"Downloading", 0, kPicture, false}, {"Bar", 9, kPicture},          {"Percent", 9, kLabel},
    {"Cancel", 9, kPicture | kButton}, {"Label", 12, kLabel}};

// The plain loop: the same number of tiles in place of the previous ones, as the phone's list
// replaces its tiles (the last one first).
void PlainTiles(engine::SceneObject& content, int count) {
  const auto& previous = content.transform().children();
  for (auto old = previous.rbegin(); old != previous.rend(); ++old) engine::Destroy(**old);
  engine::SceneObject* parts[std::size(kTile)];
  for (int i = 0; i < count; ++i) {
    for (std::size_t k = 0; k < std::size(kTile); ++k) {
      const PlainPart& part = kTile[k];
      engine::SceneObject& made =
          part.parent < 0 ? content.CreateChild("Tile_" + std::to_string(i)) : parts[part.parent]->CreateChild(part.name);
      parts[k] = &made;
      made.AddComponent<engine::RectTransform>().SetSizeDelta(part.parent < 0 ? engine::Vector2{1000, 300}
                                                                             : engine::Vector2{200, 60});
      if (part.widgets & kPicture) made.AddComponent<engine::Image>();
      if (part.widgets & kLabel) made.AddComponent<engine::Text>().SetText(part.name);
      if (part.widgets & kButton) made.AddComponent<engine::Button>();
      if (!part.active) made.SetActive(false);
    }
  }
}

void Scroll(engine::RectTransform& content) {
  const engine::Vector2 at = content.anchoredPosition();
  content.SetAnchoredPosition({at.x, at.y + kScreen});
}

// Runs frames until everything started so far has answered: the thumbnails (queued and downloading),
// every other web request (the catalogue's metadata reads among them) and the busy register; then one
// frame more, so what waited on them (a picture shown, the list laid out again) is done.
void SettleDownloads(Phone& phone) {
  phone.harness.RunUntil([] {
    const auto* images = KestrionCommons::Utils::ImageManager::Instance();
    return (images == nullptr || images->PendingPictures() == 0) && engine::WebRequestService::Current().InFlight() == 0 &&
           KestrionCommons::Utils::RemoteTaskStatus::remoteTasks.empty();
  }, 120);
  phone.harness.Step();
}

// Leaves the gallery for a page without a list, so the next frame lays out only what is measured.
void LeaveGallery(Phone& phone) {
  VideoPlayerUIManager::Instance()->ShowPanel(PanelType::Contact);
  phone.harness.Step();
  SettleDownloads(phone);
}

void BM_PhoneCategoryGalleryOpen(benchmark::State& state) {
  Phone& phone = Fixture();
  if (!phone.ready) {
    state.SkipWithError("the phone scene did not start");
    return;
  }
  auto category = FirebaseDatabaseOrvovr::Instance()->CategoriesWithVideos().front();
  const PlainList plain = PlainCanvas(phone.harness.scene());
  plain.canvas->SetActive(false);
  // The first open's times, then the sums of the later ones.
  double firstOpen = 0, firstPlain = 0, openTotal = 0, plainTotal = 0;
  for (auto _ : state) {
    LeaveGallery(phone);
    const auto start = Clock::now();
    VideoPlayerUIManager::Instance()->OnCategoryVideoSelected(category);
    phone.harness.Step();
    const double open = SecondsSince(start);

    LeaveGallery(phone);
    const auto plainStart = Clock::now();
    plain.canvas->SetActive(true);
    PlainTiles(*plain.content, Videos());
    phone.harness.Step();
    const double plainOpen = SecondsSince(plainStart);
    plain.canvas->SetActive(false);

    state.SetIterationTime(open);
    if (firstOpen == 0) {
      firstOpen = open;
      firstPlain = plainOpen;
    } else {
      openTotal += open;
      plainTotal += plainOpen;
    }
  }
  const double n = static_cast<double>(state.iterations() - 1);
  state.counters["first_open_ms"] = firstOpen * 1000;
  state.counters["first_plain_loop_ms"] = firstPlain * 1000;
  state.counters["first_ratio"] = firstOpen / firstPlain;
  state.counters["open_ms"] = openTotal / n * 1000;
  state.counters["plain_loop_ms"] = plainTotal / n * 1000;
  state.counters["ratio"] = openTotal / plainTotal;
  engine::Destroy(*plain.canvas);
  phone.harness.Step();
}

void BM_PhoneCategoryGalleryScroll(benchmark::State& state) {
  Phone& phone = Fixture();
  if (!phone.ready) {
    state.SkipWithError("the phone scene did not start");
    return;
  }
  auto category = FirebaseDatabaseOrvovr::Instance()->CategoriesWithVideos().front();
  VideoPlayerUIManager::Instance()->OnCategoryVideoSelected(category);
  phone.harness.Step(2);
  SettleDownloads(phone);
  auto* list = phone.driver.Find<engine::RectTransform>(kList);
  if (list == nullptr) {
    state.SkipWithError("the gallery has no list");
    return;
  }
  double frameTotal = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    Scroll(*list);
    phone.harness.Step();
    const double frame = SecondsSince(start);
    state.SetIterationTime(frame);
    frameTotal += frame;
  }
  // The same frames over the plain loop's tiles, with the gallery left.
  LeaveGallery(phone);
  const PlainList plain = PlainCanvas(phone.harness.scene());
  PlainTiles(*plain.content, Videos());
  phone.harness.Step();
  auto* plainContent = plain.content->GetComponent<engine::RectTransform>();
  double plainTotal = 0;
  for (std::int64_t i = 0; i < state.iterations(); ++i) {
    const auto start = Clock::now();
    Scroll(*plainContent);
    phone.harness.Step();
    plainTotal += SecondsSince(start);
  }
  engine::Destroy(*plain.canvas);
  phone.harness.Step();
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frameTotal / n * 1000;
  state.counters["plain_loop_frame_ms"] = plainTotal / n * 1000;
  state.counters["ratio"] = frameTotal / plainTotal;
}

BENCHMARK(BM_PhoneCategoryGalleryOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_PhoneCategoryGalleryScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
