// The uploads gallery: the signed-in user's own 360 images (drafts and saved items), each opening the
// upload form for an edit; and the two page objects of the gallery and the form.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"
#include "phone/framework/content_ui.h"
#include "phone/framework/mobile_paginator_page.h"

namespace OrvoMobilePlayer::UI {

// The width and numbers are fixed, so a value keeps its meaning if it is held as a plain integer.
enum class UploadedFileType : std::int32_t { Images = 0, Videos = 1 };

class UploadedFilesUI : public engine::Component {
 public:
  // Set in Awake and cleared in OnDestroy, so it is empty while no gallery exists. If there are
  // several, the one that woke last is found here.
  static inline engine::Ref<UploadedFilesUI> Instance;
  // Static, so a listener can subscribe before any gallery exists. The image may be null when the
  // tapped model is of another type.
  static constinit inline CustomEvent<std::shared_ptr<Image360>> OnImageSavedSelect;

  engine::Ref<engine::Button> BackButton;
  CustomEvent<> OnBack;
  engine::Ref<engine::SceneObject> OutlineLeft, OutlineRight, NoFavVideosPanel, UploadedPanel;
  engine::Ref<ContentUI> ImageContent;
  UploadedFileType currentType = UploadedFileType::Images;
  engine::Ref<engine::Toggle> videoToggle, ImageToggle;
  // Both are false until Start turns the image tab on; after that the toggle handlers keep them
  // opposite.
  bool videotab = false, imagetab = false;

  bool IsShowing() const;
  engine::Toggle* ImageToggleButton() const { return ImageToggle.Get(); }
  void getuploadeddata();
  // The list is not read: the tiles come from the user's own uploads.
  void InitializeImage(const List<Image360>& images, UploadedFileType type);
  void ImageTogglePressed(bool on);
  void videoTogglePressed(bool on);
  void Show(bool show);
  void SetSubType(UploadedFileType type);
  void onImageButtonSelect(const std::shared_ptr<Image360>& image) { OnImageSavedSelect.Invoke(image); }
  void onMovieButtonSelect(const std::shared_ptr<Video>&) {}

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override { Instance = engine::Ref<UploadedFilesUI>(this); }
  void Start() override;
  void OnDestroy() override {
    // Cleared just when it still points here, so an old gallery's end does not remove a newer one.
    if (Instance.Get() == this) Instance.Reset();
  }
};

// Lets the paginator fill the gallery: it forwards image lists to the gallery component and
// ignores video lists.
class MobileUploadedFilesPage : public MobilePaginatorPage {
 public:
  engine::Ref<UploadedFilesUI> uploadedfileUI;
  using MobilePaginatorPage::InitPage;
  // Overriding one overload hides the others of that name, which is why the base's InitPage is
  // brought in above.
  void InitPage(const List<Video>&) override {}
  void InitPage(const List<Image360>& images) override;
  void Fields(engine::FieldVisitor& v) override;
};

// Adds no behaviour; as a type of its own it can be registered and found under its own name.
class UploadContentDetailPage : public MobilePaginatorPage {};

}  // namespace OrvoMobilePlayer::UI
