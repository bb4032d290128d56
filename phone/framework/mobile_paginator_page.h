// The base of every phone page: its root panel, its type and the typed ways the hub hands it data.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "phone/framework/catalogue_types.h"
#include "phone/framework/panel_type.h"
#include "playback/ui_kit/ipage.h"

namespace OrvoMobilePlayer::UI {

// A page is shown exactly while its root panel is active. Each page serves only the InitPage forms
// it needs; the others do nothing.
class MobilePaginatorPage : public engine::Component, public Ipage {
 public:
  engine::Ref<engine::SceneObject> MainUITabPanel;
  PanelType pageType = PanelType::Undefined;

  virtual void InitPage(const List<AudioVisual>& items) { (void)items; }
  virtual void InitPage(const List<Category>& categories) { (void)categories; }
  virtual void InitPage(const std::shared_ptr<Category>& category) { (void)category; }
  virtual void InitPage(const List<Video>& videos) { (void)videos; }
  virtual void InitPage(const List<Video>& videos, const std::shared_ptr<Category>& category) {
    (void)videos;
    (void)category;
  }
  virtual void InitPage(const List<Image360>& images, const std::shared_ptr<Category>& category) {
    (void)images;
    (void)category;
  }
  virtual void InitPage(const std::shared_ptr<Video>& video) { (void)video; }
  virtual void InitPage(const List<Image360>& images) { (void)images; }
  virtual void InitPage(const std::shared_ptr<Image360>& image) { (void)image; }
  virtual void InitPage(const List<Experience>& experiences) { (void)experiences; }
  virtual void InitPage(const std::shared_ptr<Experience>& experience) { (void)experience; }

  void ShowPage() override;
  void HidePage() override;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace OrvoMobilePlayer::UI
