/*
 * Builds the chooser's page out of canvas objects and runs it from button clicks. Open lays out
 * the fixed parts once; Show then lists a folder, replaces the "Rows" object and sets which page
 * buttons are visible. A row's click goes to Choose, which either calls Show for another folder or
 * ends in Finish with a path. The answer callback is moved out of done_ before it is called, in
 * Finish or in OnDestroy, and that is what keeps it to a single call.
 */
#include "engine/pickers/file_chooser.h"

#include <algorithm>
#include <system_error>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/pickers/picture_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr float kTop = 96;      // title and folder line above the rows
constexpr float kBottom = 72;   // the button bar below them
constexpr float kRow = 40, kGap = 4;

const Color kBackdrop{0.11f, 0.12f, 0.15f, 0.97f};
const Color kFolderRow{0.20f, 0.30f, 0.48f, 1};
const Color kFileRow{0.24f, 0.25f, 0.28f, 1};
const Color kBar{0.36f, 0.38f, 0.42f, 1};

std::string Lower(std::string text) {
  // Changes ASCII letters alone, whatever the locale; the bytes of other UTF-8 characters stay as
  // they are and sort by value.
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

RectTransform& Place(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size) {
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  // Where the anchors span the parent, the size is added to that span: a width of -40 between
  // anchors 0 and 1 makes the object 40 narrower than its parent.
  rect.SetSizeDelta(size);
  return rect;
}

Text& AddText(SceneObject& object, const std::string& text, int fontSize, Color color, TextAnchor alignment) {
  Text& label = object.AddComponent<Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  // Lets a click on the words reach the button under them.
  label.raycastTarget = false;
  return label;
}

// The folders and the files of the asked type, each sorted by name without regard to case; hidden ones left out.
std::vector<FileChooser::Entry> List(const fs::path& folder, const std::string& mimeType) {
  std::vector<FileChooser::Entry> folders, files;
  std::error_code ec;
  // A folder that cannot be read gives an empty list, not an exception.
  for (const auto& item : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec)) {
    const std::string name = item.path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    if (item.is_directory(ec)) {
      folders.push_back({name, true});
    } else if (item.is_regular_file(ec) && MimeTypeMatches(PictureMimeType(item.path()), mimeType)) {
      files.push_back({name, false});
    }
  }
  auto byName = [](const FileChooser::Entry& a, const FileChooser::Entry& b) { return Lower(a.name) < Lower(b.name); };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

}  // namespace

FileChooser& FileChooser::Open(Scene& scene, FileChooserRequest request, Done done) {
  SceneObject& root = scene.CreateObject("File Chooser");
  root.AddComponent<RectTransform>().Stretch();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = 32000;  // over every page of the app
  root.AddComponent<GraphicRaycaster>();
  // Clicks need an event system. One made here sits on the chooser's root and goes away with it;
  // one already in the scene is left alone.
  if (!EventSystem::current()) root.AddComponent<EventSystem>();
  SceneObject& backdrop = root.CreateChild("Backdrop");
  backdrop.AddComponent<RectTransform>().Stretch();
  backdrop.AddComponent<Image>().color = kBackdrop;  // takes the clicks meant for what lies under it

  FileChooser& chooser = root.AddComponent<FileChooser>();
  chooser.request_ = std::move(request);
  chooser.done_ = std::move(done);
  const int height = std::max(Screen::height(), 200);
  // The rows get what the title and the bar leave: at a height of 600, 600 - 96 - 72 = 432, and
  // 432 / 44 gives 9 whole rows. At the minimum of 200 the division gives 0, so max keeps one row
  // and pageCount never divides by zero.
  chooser.rowsPerPage_ = std::max(1, static_cast<int>((height - kTop - kBottom) / (kRow + kGap)));

  SceneObject& title = root.CreateChild("Title");
  Place(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-40, 34});
  AddText(title, chooser.request_.title, 24, Color::white(), TextAnchor::MiddleLeft);
  SceneObject& line = root.CreateChild("Folder");
  Place(line, {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-40, 26});
  chooser.folderLine_ = Ref<Text>(&AddText(line, "", 16, {0.75f, 0.78f, 0.82f, 1}, TextAnchor::MiddleLeft));

  SceneObject& bar = root.CreateChild("Bar");
  Place(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {-40, 44});
  SceneObject& previous = chooser.AddButton(bar, "Previous", "Previous", 18);
  // Three equal buttons across the bar, a small gap between them.
  Place(previous, {0, 0}, {0.32f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Going past either end does no harm, as Show clamps the page.
  previous.GetComponent<Button>()->onClick.AddListener(chooser, [&chooser] { chooser.Show(chooser.folder_, chooser.page_ - 1); });
  SceneObject& next = chooser.AddButton(bar, "Next", "Next", 18);
  Place(next, {0.34f, 0}, {0.66f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  next.GetComponent<Button>()->onClick.AddListener(chooser, [&chooser] { chooser.Show(chooser.folder_, chooser.page_ + 1); });
  SceneObject& cancel = chooser.AddButton(bar, "Cancel", "Cancel", 18);
  Place(cancel, {0.68f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  cancel.GetComponent<Button>()->onClick.AddListener(chooser, [&chooser] { chooser.Finish(std::nullopt); });
  chooser.previous_ = Ref<SceneObject>(&previous);
  chooser.next_ = Ref<SceneObject>(&next);

  // Has to come last: Show reads the request, the row count, the folder line and both page buttons
  // set above. folder_ is still empty here, which makes Show list the root.
  chooser.Show(chooser.request_.root, 0);
  return chooser;
}

int FileChooser::pageCount() const {
  // Below the root the "Up" row takes a place too, though it is not in entries_; Show adds it by
  // the same test, and the two must agree. Dividing rounds up: 11 rows at 3 a page give (11 + 2) /
  // 3 = 4 pages. An empty root still counts as one page.
  const int rows = static_cast<int>(entries_.size()) + (folder_ != request_.root ? 1 : 0);
  return std::max(1, (rows + rowsPerPage_ - 1) / rowsPerPage_);
}

SceneObject* FileChooser::RowOf(const std::string& label) const {
  SceneObject* rows = rows_.Get();
  if (!rows) return nullptr;
  // Rows marked for destruction can linger for a while, so they are passed over.
  for (SceneObject* row : rows->transform().children()) {
    if (row->name() == "Entry: " + label && !IsMarkedForDestroy(*row)) return row;
  }
  return nullptr;
}

// Leaves the button's place to the caller, which calls Place on the result. The Image gives it its
// colour and the area to click.
SceneObject& FileChooser::AddButton(SceneObject& parent, const std::string& name, const std::string& label,
                                    int fontSize) {
  SceneObject& button = parent.CreateChild(name);
  button.AddComponent<Image>().color = kBar;
  button.AddComponent<Button>();
  SceneObject& text = button.CreateChild("Label");
  text.AddComponent<RectTransform>().Stretch();
  text.GetComponent<RectTransform>()->SetSizeDelta({-24, 0});
  AddText(text, label, fontSize, Color::white(), TextAnchor::MiddleLeft);
  return button;
}

void FileChooser::Show(fs::path folder, int page) {
  // Reads the disk only when the folder changes. Turning pages reuses the list, so files added
  // meanwhile appear once the folder is left and opened again.
  if (folder != folder_) entries_ = List(folder, request_.mimeType);
  folder_ = std::move(folder);
  // pageCount depends on entries_ and folder_, so both must be up to date before the clamp.
  page_ = std::clamp(page, 0, pageCount() - 1);

  SceneObject& root = sceneObject();
  // The old rows may hold the very button whose click is being handled. They are only marked here,
  // and rows_ moves on to the new object below, so RowOf no longer sees them.
  if (SceneObject* old = rows_.Get()) Destroy(*old);
  if (Text* line = folderLine_.Get()) {
    // The folder shown, named from the root's own name down ("Pictures/Trip").
    std::string where = folder_.lexically_relative(request_.root.parent_path()).string();
    if (entries_.empty()) where += "  (nothing of this kind here)";
    line->SetText(where);
  }

  SceneObject& rows = root.CreateChild("Rows");
  rows.AddComponent<RectTransform>().Stretch();
  rows_ = Ref<SceneObject>(&rows);
  std::vector<Entry> shown;
  if (folder_ != request_.root) shown.push_back({"Up", true, true});
  shown.insert(shown.end(), entries_.begin(), entries_.end());
  // Page 1 with 3 rows a page starts at index 3 and shows 3, 4 and 5.
  const std::size_t first = static_cast<std::size_t>(page_) * rowsPerPage_;
  for (std::size_t i = first; i < shown.size() && i < first + rowsPerPage_; ++i) {
    // Copied because shown ends with this call while the click handler lives on with its row.
    const Entry entry = shown[i];
    // The slash also tells a folder named "Up", labelled "Up/", from the row that leads back.
    const std::string label = entry.folder && !entry.up ? entry.name + "/" : entry.name;
    SceneObject& row = AddButton(rows, "Entry: " + label, label, 18);
    row.GetComponent<Image>()->color = entry.folder ? kFolderRow : kFileRow;
    // Offsets run downwards from the top edge: the first row lies at -96, the second at -(96 + 44)
    // = -140.
    Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, -(kTop + static_cast<float>(i - first) * (kRow + kGap))}, {-40, kRow});
    row.GetComponent<Button>()->onClick.AddListener(*this, [this, entry] { Choose(entry); });
  }
  if (SceneObject* previous = previous_.Get()) previous->SetActive(page_ > 0);
  if (SceneObject* next = next_.Get()) next->SetActive(page_ + 1 < pageCount());
}

void FileChooser::Choose(const Entry& entry) {
  if (entry.up) {
    // This is the one way upwards, and the "Up" row is not made in the root, so the chooser cannot
    // climb above it.
    Show(folder_.parent_path(), 0);
  } else if (entry.folder) {
    Show(folder_ / entry.name, 0);
  } else {
    Finish((folder_ / entry.name).string());
  }
}

void FileChooser::Finish(std::optional<std::string> path) {
  // done_ is emptied first, so the OnDestroy that follows finds nothing left to call and does not
  // answer twice.
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(path));
  Destroy(sceneObject());
}

void FileChooser::OnDestroy() {
  // Reached with done_ still set when the page goes away without Finish, for instance when its
  // object is destroyed from outside; the caller then still gets its empty answer.
  if (done_) {
    Done done = std::move(done_);
    done_ = nullptr;
    done(std::nullopt);
  }
}

}  // namespace engine
