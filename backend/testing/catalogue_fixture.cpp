/*
 * Builds sample content as a list of database paths with JSON values, serves it from a local
 * server in a temporary folder, and sets up a scene whose client talks to given endpoints.
 * SmallCatalogue is written by hand to cover particular cases, while GeneratedCatalogue starts
 * from it and swaps in bulk videos, images, categories and media. LocalBackend writes a catalogue
 * into its running server, and CreateBackendScene takes the addresses to use. Records refer to
 * each other by id, so changing an id means changing each place that names it.
 */
#include "backend/testing/catalogue_fixture.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace backend_testing {
namespace {

using nlohmann::json;

std::string Content(const char* sector) { return std::string(kContentRoot) + sector; }

// The result has no id until WithId adds one. Content type and folder are the same for every file,
// including the .mp4 and .bundle ones, so only the file name tells them apart.
json Media(const std::string& file) {
  return {{"contentType", "image/png"},
          {"file", file},
          {"folderId", "f1"},
          {"type", "images"},
          {"sizes", json::array({{{"height", 240}, {"width", 240}, {"path", "240"}, {"quality", 90}},
                                 {{"height", 9999}, {"width", 667}, {"path", "667_9999_100"}, {"quality", 100}}})}};
}

// Works on its own copy of the record. Callers pass the key they store it under, which keeps key
// and "id" equal.
json WithId(json record, const std::string& id) {
  record["id"] = id;
  return record;
}

}  // namespace

Catalogue SmallCatalogue() {
  json media = json::object();
  media["m-thumb"] = WithId(Media("Cow.png"), "m-thumb");
  // The spaces and the non-ASCII letter make this name one that has to be escaped in a url; the
  // later "barn 360.jpg" has a space as well.
  media["m-hd"] = WithId(Media("cows hd é.mp4"), "m-hd");
  media["m-sd"] = WithId(Media("cows_sd.mp4"), "m-sd");
  media["m-logo"] = WithId(Media("logo.png"), "m-logo");
  media["m-marker"] = WithId(Media("pin.png"), "m-marker");
  media["m-bundle"] = WithId(Media("farm.bundle"), "m-bundle");
  media["m-360"] = WithId(Media("barn 360.jpg"), "m-360");

  // The two videos differ in form on purpose of coverage: v1 has its views as text and fills every
  // link, while v2 has them as a number and leaves out author, tags, thumbnail and SD video.
  json videos = {
      {"v1",
       {{"id", "v1"},
        {"title", "Cows"},
        {"views", "5"},
        {"author", "a1"},
        {"categories", json::array({{{"uniqueKey", "k1"}, {"category", "c1"}}})},
        {"tags", json::array({{{"uniqueKey", "k2"}, {"tag", "t1"}}})},
        {"thumbnail", json::array({"m-thumb"})},
        {"hdVideo", json::array({"m-hd"})},
        {"sdVideo", json::array({"m-sd"})},
        {"approved", true}}},
      {"v2",
       {{"id", "v2"},
        {"title", "Pigs"},
        {"views", 12},
        {"categories", json::array({{{"uniqueKey", "k3"}, {"category", "c3"}}})},
        {"hdVideo", json::array({"m-hd"})},
        {"approved", true}}},
  };
  // i1 is approved and is the only item in category c2. i2 is not approved, has no picture, and is
  // the only item with tag t3.
  json images = {
      {"i1",
       {{"id", "i1"},
        {"title", "Barn"},
        {"approved", true},
        {"order", 2},
        {"categories", json::array({{{"uniqueKey", "k4"}, {"category", "c2"}}})},
        {"360Image", json::array({"m-360"})}}},
      {"i2",
       {{"id", "i2"},
        {"title", "Draft"},
        {"approved", false},
        {"tags", json::array({{{"uniqueKey", "k5"}, {"tag", "t3"}}})}}},
  };
  // c0 has no items, c2 has only an image, and the titles of c1 and c3 differ just in the case of
  // one letter.
  json categories = {
      {"c0", {{"id", "c0"}, {"title", "Empty"}, {"order", 0}}},
      {"c1", {{"id", "c1"}, {"title", "Featured"}, {"order", 1}, {"mapmarker", json::array({"m-marker"})}}},
      {"c2", {{"id", "c2"}, {"title", "Images only"}, {"order", 2}}},
      {"c3", {{"id", "c3"}, {"title", "featured"}, {"order", 3}}},
  };
  // t1 is on an approved video, t2 on nothing, and t3 only on the unapproved i2.
  json tags = {
      {"t1", {{"id", "t1"}, {"title", "Animals"}, {"order", 1}}},
      {"t2", {{"id", "t2"}, {"title", "Unused"}, {"order", 2}}},
      {"t3", {{"id", "t3"}, {"title", "Only on a draft"}, {"order", 3}}},
  };
  // e1 reaches its bundle by title, not by id: sceneName "FarmBundle" equals the title of mesh b1,
  // whose assetBundleAndroid names m-bundle, the file farm.bundle. Renaming one side breaks that
  // chain.
  json experiences = {
      {"e1", {{"id", "e1"}, {"title", "Farm tour"}, {"sceneName", "FarmBundle"}, {"appcompatible", true}}},
      {"e2", {{"id", "e2"}, {"title", "Web tour"}, {"unityUrl", "http://tour"}, {"appcompatible", false}}},
  };
  json meshes = {{"b1", {{"id", "b1"}, {"title", "FarmBundle"}, {"assetBundleAndroid", json::array({"m-bundle"})}}}};
  json trackers = {{"tr1", {{"id", "tr1"}, {"trackerName", "Card"}, {"mesh3D", "b1"}}}};
  json questionaires = {
      {"q1",
       {{"id", "q1"},
        {"enabled", true},
        {"title", "Before"},
        {"video", json::array({{{"type", true}, {"video", json::array({"v1"})}}})},
        {"questions", json::array({{{"title", "Why?"}, {"options", json::array({{{"answer", "Yes"}}})}}})}}},
  };
  // The language sits in the path for authors and mapcategories but is a key inside the value for
  // most other sections. Countries and the media files have no language at all. LocalBackend
  // writes the entries in this order.
  return {
      {Content("Countries"), json::array({{{"code", "NL"}, {"name", "Netherlands"}}, {{"code", "GB"}, {"name", "United Kingdom"}}})},
      {Content("authors/en-US"), {{"a1", {{"id", "a1"}, {"name", "Ann"}, {"logo", json::array({"m-logo"})}}}}},
      {Content("mapcategories/en-US"), {{"mc1", {{"id", "mc1"}, {"name", "Farms"}}}}},
      {Content("tags"), {{"en-US", tags}}},
      {Content("questionaires"), {{"en-US", questionaires}}},
      {kMediaFiles, media},
      {Content("experiences"), {{"en-US", experiences}}},
      {Content("images360"), {{"en-US", images}}},
      {Content("mesh3D"), {{"en-US", meshes}}},
      {Content("trackerImage"), {{"en-US", trackers}}},
      {Content("videos360"), {{"en-US", videos}}},
      {Content("categories"), {{"en-US", categories}}},
  };
}

// Ids are built from the running index, so the same counts give the same catalogue each time.
Catalogue GeneratedCatalogue(int videoCount, int imageCount, int categoryCount) {
  json media = json::object();
  json categories = json::object();
  json videos = json::object();
  json images = json::object();
  for (int c = 0; c < categoryCount; ++c) {
    const std::string id = "category-" + std::to_string(c);
    categories[id] = {{"id", id}, {"title", "Category " + std::to_string(c)}, {"order", c}};
  }
  // Hands out categories in turn: with three of them, item 4 gets category-1. With none, the test
  // on categoryCount avoids a division by zero, and items name category-0, which is then not in
  // the catalogue.
  const auto category = [&](int i) { return "category-" + std::to_string(categoryCount ? i % categoryCount : 0); };
  for (int i = 0; i < videoCount; ++i) {
    const std::string id = "video-" + std::to_string(i);
    // Each video adds two media records and each image below adds one, so 2 videos and 1 image
    // make 5. The suffixes keep the two ids of a video apart.
    media[id + "-hd"] = WithId(Media(id + " hd.mp4"), id + "-hd");
    media[id + "-thumb"] = WithId(Media(id + ".png"), id + "-thumb");
    videos[id] = {{"id", id},
                  {"title", "Video " + std::to_string(i)},
                  {"description", "A generated video used to measure the catalogue load."},
                  {"views", std::to_string(i)},
                  {"order", i},
                  {"__meta__", {{"createdDate", "2023-01-02T03:04:05.123Z"}, {"lastModifiedBy", "editor"}}},
                  {"categories", json::array({{{"uniqueKey", std::to_string(i).insert(0, "k")}, {"category", category(i)}}})},
                  {"thumbnail", json::array({id + "-thumb"})},
                  {"hdVideo", json::array({id + "-hd"})},
                  {"duration", "3:00"},
                  {"approved", true}};
  }
  for (int i = 0; i < imageCount; ++i) {
    const std::string id = "image-" + std::to_string(i);
    media[id] = WithId(Media(id + ".jpg"), id);
    // Every tenth image, starting with the first, is not approved: of 25 images, numbers 0, 10 and
    // 20 are held back and 22 are approved.
    images[id] = {{"id", id},
                  {"title", "Image " + std::to_string(i)},
                  {"order", i},
                  {"categories", json::array({{{"uniqueKey", std::to_string(i).insert(0, "k")}, {"category", category(i)}}})},
                  {"360Image", json::array({id})},
                  {"isjpg", true},
                  {"approved", i % 10 != 0}};
  }
  // Sections not replaced below keep their small content. Their links stay as they were, so q1
  // still names v1 and b1 still names m-bundle, which the generated sections do not hold.
  Catalogue catalogue = SmallCatalogue();
  // The binding is a reference, so each assignment replaces the value inside the catalogue and the
  // order of the paths stays the same.
  for (auto& [path, value] : catalogue) {
    if (path == kMediaFiles) value = media;
    if (path == Content("videos360")) value = {{"en-US", videos}};
    if (path == Content("images360")) value = {{"en-US", images}};
    if (path == Content("categories")) value = {{"en-US", categories}};
  }
  return catalogue;
}

// Needs the exact path and throws with that path if there is none. The reference points into the
// catalogue passed in, so do not pass a temporary or keep the result beyond the catalogue's life.
const nlohmann::json& ValueAt(const Catalogue& catalogue, const std::string& path) {
  for (const auto& [p, value] : catalogue) {
    if (p == path) return value;
  }
  throw std::out_of_range(path);
}

LocalBackend::LocalBackend(const Catalogue& catalogue, const StorageFiles& files, std::size_t requestLog) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvo-backend-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so `pattern` must be writable and holds the real
  // folder name afterwards. Without a folder nothing can run, so the process stops here.
  if (!mkdtemp(pattern.data())) std::abort();
  folder_ = pattern;
  localbackend::Options options;
  options.data_dir = folder_ / "data";
  if (!files.empty()) {
    const std::filesystem::path bucket = folder_ / "seed" / "storage" / kBucket;
    for (const auto& [name, bytes] : files) {
      // Object names may contain slashes, which become subfolders of the bucket, so the parent
      // folders are made first.
      std::filesystem::create_directories((bucket / name).parent_path());
      // The temporary stream closes at the end of the statement, so the bytes are on disk before
      // the server starts.
      std::ofstream(bucket / name, std::ios::binary) << bytes;
    }
    options.seed_dirs.push_back(folder_ / "seed");
  }
  options.password_hashing = localbackend::PasswordHashing::Minimal;
  options.request_log_limit = requestLog;
  server_ = std::make_unique<localbackend::Server>(options);
  started_ = server_->Start();
  // After a failed start nothing is written and `started_` stays false; the destructor still
  // removes the folder.
  if (!started_) return;
  for (const auto& [path, value] : catalogue) server_->WriteDatabase(path, value);
  // Clears what the setup may have logged, so tests count only their own requests.
  server_->ClearRequests();
}

LocalBackend::~LocalBackend() {
  // The server goes before its folder is deleted, so it is not still using the files. The
  // error_code overload keeps a failed removal from throwing out of the destructor.
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// The returned pointers do not own anything: the scene object holds the components, so they are
// valid only while that object exists.
BackendScene CreateBackendScene(engine::Scene& scene, const Endpoints& endpoints) {
  BackendScene created;
  created.object = &scene.CreateObject("Backend");
  // As long as the object is inactive, the addresses, key and config reference can be filled in;
  // activating it earlier would let components start with their default settings.
  created.object->SetActive(false);
  created.probe = &created.object->AddComponent<KestrionCommons::Utils::InternetController>();
  created.probe->ProbeUrl = endpoints.probe;
  created.probe->CheckTime = 0.2f;
  created.config = &created.object->AddComponent<OrvoVRFirebaseConfig>();
  created.config->DATABASE_ENDPOINT = endpoints.database;
  created.config->DB_STORAGE_BASE = endpoints.storage;
  created.config->KEY = endpoints.key;
  created.client = &created.object->AddComponent<KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr>();
  created.client->firebaseConfig = engine::Ref<KestrionCommons::Firebase::Config::FirebaseConfig>(created.config);
  created.object->SetActive(true);
  return created;
}

}  // namespace backend_testing
