// The phone's text search over the catalogue of the gallery shown last: titles, descriptions and tag
// titles, results in one of three lists.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "phone/framework/content_ui.h"
#include "playback/ui_kit/ipage.h"

namespace OrvoMobilePlayer::UI {

class SearchUI : public engine::Component {
 public:
  static constinit inline CustomEvent<> OnSearchPerformed;
  static constinit inline CustomEvent<std::shared_ptr<Video>> OnVideoSearchedPressed;
  static constinit inline CustomEvent<std::shared_ptr<Image360>> OnEnvironmentSearchedPressed;
  static constinit inline CustomEvent<std::shared_ptr<Experience>> OnExperienceSearchedPressed;

  engine::Ref<engine::InputField> searchField;
  engine::Ref<engine::Button> Search;
  engine::Ref<ContentUI> VideoContent, ImageContent, ExperienceContent;
  engine::Ref<engine::SceneObject> videosView, environmentsView, experienceView, NoResultText;
  std::shared_ptr<Video> CurrentVideo;
  int lastPanel = 0;

  void OnSearchConfirm();
  void OnPageChanged(Ipage* page);
  void OnEndEdit(const std::string& text) { (void)text; }
  void OnValueChange(const std::string& text) { (void)text; }
  void Initialize(const List<Model>& models);
  void Cleanup();
  void onVideoButtonSelect(const std::shared_ptr<Model>& model);
  void onExperienceButtonSelected(const std::shared_ptr<Model>& model);
  void OnImageButtonSelected(const std::shared_ptr<Model>& model);

  // The candidates whose lower-cased title, description or a matching tag's title contains the
  // lower-cased query, in candidate order, each once.
  static List<Model> Matches(const std::string& query, int panel);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void ShowNoResult();
  void SubscribeTiles(ContentUI& list, void (SearchUI::*handler)(const std::shared_ptr<Model>&));
};

}  // namespace OrvoMobilePlayer::UI
