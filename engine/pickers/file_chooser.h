// A picture chooser drawn on the window's canvas: the files of a folder of one MIME type, chosen by mouse.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Scene;
class SceneObject;
class Text;

struct FileChooserRequest {
  std::string title;
  std::filesystem::path root;  // the chooser shows this folder and the folders below it, never above
  std::string mimeType;        // "image/png", "image/*"...
};

// A page over everything else: the title, the folder shown, a page of rows (an "Up" row below the root,
// the folders, then the files whose content is of the asked type), "Previous" and "Next" when there are
// more rows than fit, and "Cancel". A click on a folder opens it; on a file, answers its path and closes.
class FileChooser : public Component {
 public:
  using Done = std::function<void(std::optional<std::string> path)>;
  struct Entry {
    std::string name;
    bool folder = false;
    bool up = false;  // the row back to the folder above
  };

  // The page as a new root of `scene`; `done` is called once, with nothing when the page goes unchosen.
  static FileChooser& Open(Scene& scene, FileChooserRequest request, Done done);

  const std::filesystem::path& folder() const { return folder_; }
  // The rows of the folder shown, all pages, in order.
  const std::vector<Entry>& entries() const { return entries_; }
  int page() const { return page_; }
  int pageCount() const;
  int rowsPerPage() const { return rowsPerPage_; }
  // The object of a row on the page shown, named "Entry: <name>" ("Entry: Trip/", "Entry: Up"), or null.
  SceneObject* RowOf(const std::string& label) const;

 protected:
  void OnDestroy() override;

 private:
  void Show(std::filesystem::path folder, int page);
  void Choose(const Entry& entry);
  void Finish(std::optional<std::string> path);
  SceneObject& AddButton(SceneObject& parent, const std::string& name, const std::string& label, int fontSize);

  FileChooserRequest request_;
  Done done_;
  std::filesystem::path folder_;
  std::vector<Entry> entries_;
  int page_ = 0;
  int rowsPerPage_ = 1;
  Ref<SceneObject> rows_;
  Ref<Text> folderLine_;
  Ref<SceneObject> previous_, next_;
};

}  // namespace engine
