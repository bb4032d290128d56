// The 360-image options sheet: favourite, download and delete of the picture file, play and share.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "phone/detail/detail_widgets.h"
#include "phone/detail/video_options_ui.h"

namespace OrvoMobilePlayer::UI {

struct OptionsImageUI {
  engine::Ref<engine::Button> AddToFav, DeleteFromFav, DeleteImage, DownloadImage, Back, Play, Share;
  engine::Ref<engine::SceneObject> MainCanvas;
  engine::Ref<engine::TextGraphic> Title;
  engine::Ref<engine::Image> Thumb;
  std::shared_ptr<engine::Sprite> DefaultAuthorLogo;

  void Fields(engine::FieldVisitor& v);
};

// Its buttons act on the picture of `currentImageId` as the catalogue has it now; a picture that left
// the catalogue is logged and nothing happens.
class ImageOptionsUI : public engine::Component {
 public:
  static inline engine::Ref<ImageOptionsUI> instance;
  static ImageOptionsUI* Instance() { return instance.Get(); }
  static constinit inline CustomEvent<FavouriteMap> OnImageListUpdated;

  OptionsImageUI UI;
  std::string currentImageId;
  engine::Ref<MobileDownloadBar> downloadBar;
  std::string website;
  std::string webPlayerBase = "https://web.orvovr.local/";  // the web player's address, ending in "/"

  std::shared_ptr<Image360> CurrentImage() const;
  void SelectImage(const std::shared_ptr<Image360>& v);
  void Show(bool show);

  static bool IsImageInFavorites(const std::string& id);
  static bool IsImageInFavorites(const std::shared_ptr<Image360>& v) { return v && IsImageInFavorites(v->id.value_or("")); }
  static void AddImageToFavourites(const std::string& id);
  static void AddImageToFavourites(const std::shared_ptr<Image360>& v) { if (v) AddImageToFavourites(v->id.value_or("")); }
  static void RemoveImageWithId(const std::string& id);
  static void RemoveImage(const std::shared_ptr<Image360>& v) { if (v) RemoveImageWithId(v->id.value_or("")); }

  void Download(bool isJPG);
  void OnDeleteImage(bool isJPG);
  void OnPlay();
  void OnShare();
  void OnBack() { Show(false); }
  void OnAddToFavorite() { AddImageToFavourites(currentImageId); }
  void OnDeleteFromFav() { RemoveImageWithId(currentImageId); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override { instance = engine::Ref<ImageOptionsUI>(this); }
  void Start() override;
  void Update() override;

 private:
  // The current picture, or nothing with a log line when it left the catalogue.
  std::shared_ptr<Image360> ImageOrLog() const;
};

}  // namespace OrvoMobilePlayer::UI
