// The scenario detail page: one experience, its pictures, and the download, start and delete of its bundle.
#pragma once

#include <memory>
#include <string>

#include "backend/model/mesh3d.h"
#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "phone/scenario/horizontal_scroll_snap.h"
#include "playback/ui_kit/ipage.h"

namespace OrvoMobilePlayer::UI {

// Besides its public calls, the component is driven by listeners added in Start. The Ref fields
// are links filled from scene data through Fields.
class ScenarioDetailUI : public engine::Component {
 public:
  using Mesh3D = KestrionCommons::Firebase::Model::Mesh3D;

  static inline const std::string kPlay = "Play";
  static inline const std::string kDownload = "Download";
  static inline const std::string kDesktopOnly = "Available only on Desktop";
  static inline const std::string kDownloadFailed = "The download failed. Please try again.";

  // Static, so listeners need no page instance. It is raised with the selected experience before
  // the loader is asked to play it.
  static constinit inline CustomEvent<std::shared_ptr<Experience>> OnPlayScenarioVR;

  // Set by SetScenario, and may be null. Replacing it also changes which bundle reports and which
  // logo replies the page accepts.
  std::shared_ptr<Experience> selected;
  std::shared_ptr<engine::Sprite> defaultAuthorThubmnail, defaultThubmnail;
  engine::Ref<engine::Image> author;
  engine::Ref<engine::TextGraphic> title, description;
  engine::Ref<engine::SceneObject> downloadProgress;
  engine::Ref<engine::TextGraphic> downloadMessage;  // says why the busy indicator went away early
  engine::Ref<engine::Button> deleteButton, playVRButton;
  engine::Ref<engine::TextGraphic> playbtnText;
  // Copied for each picture; the copy is activated on its own, so the template itself can stay
  // inactive.
  engine::Ref<engine::SceneObject> ThumbnailTemplate;
  // ClearGallery destroys all children of this object, so nothing lasting, the template included,
  // may be placed under it.
  engine::Ref<engine::SceneObject> ThumbnailContainer;
  engine::Ref<HorizontalScrollSnap> horizontalscrollsnap;

  void SetScenario(const std::shared_ptr<Experience>& experience);
  void OnPlayVR();
  void OnDeletePressed();
  void UpdateProgressBar(const std::string& id, float value);
  void OnPageChanged(Ipage* page);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  List<Mesh3D> Bundles() const;
  // Recomputes label, Delete and Play from the preferences; call it after a change to the stored
  // state.
  void ShowBundleState();
  void FillGallery();
  void ClearGallery();
};

}  // namespace OrvoMobilePlayer::UI
