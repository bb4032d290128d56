// The video options sheet: favourite, HD and SD download and delete, play and share, for one video.
#pragma once

#include <string>

#include "backend/json/schema.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "phone/detail/detail_widgets.h"
#include "phone/framework/catalogue_types.h"

namespace OrvoMobilePlayer::UI {

struct OptionsUI {
  engine::Ref<engine::Button> AddToFav, DeleteFromFav, DeleteHd, DeleteSd, DownloadHD, DownloadSD, Back, Play, Share;
  engine::Ref<engine::SceneObject> MainCanvas;
  engine::Ref<engine::TextGraphic> Title;
  engine::Ref<engine::Image> Thumb;
  std::shared_ptr<engine::Sprite> DefaultAuthorLogo;

  void Fields(engine::FieldVisitor& v);
};

using FavouriteMap = KestrionCommons::Firebase::Json::OrderedMap<std::string>;

// The click handlers work from currentVideoId, while the favourite methods are static and take an
// id or a record, so another page can call them without holding a sheet.
class VideoOptionsUI : public engine::Component {
 public:
  // Awake overwrites this without a check, so the last sheet to wake is the one Instance()
  // returns. Before the first Awake it is empty, so callers test for null as VideoViewerUI does.
  static inline engine::Ref<VideoOptionsUI> instance;
  static VideoOptionsUI* Instance() { return instance.Get(); }
  // One event for all sheets; constinit has it set up before any code runs, so a listener may be
  // added even from another file's static initialiser.
  static constinit inline CustomEvent<FavouriteMap> OnVideoListUpdated;

  OptionsUI UI;
  std::string currentVideoId;
  engine::Ref<MobileDownloadBar> downloadBarSD, downloadBarHD;
  std::string website;
  std::string webPlayerBase = "https://web.orvovr.local/";  // the web player's address, ending in "/"

  std::shared_ptr<Video> CurrentVideo() const;
  void SelectVideo(const std::shared_ptr<Video>& v);
  void Show(bool show);

  static bool IsVideoInFavorites(const std::string& id);
  // A null record is never a favourite, while a record without an id is looked up as the empty id.
  static bool IsVideoInFavorites(const std::shared_ptr<Video>& v) { return v && IsVideoInFavorites(v->id.value_or("")); }
  static void AddVideoToFavourites(const std::string& id);
  // A null record is ignored here and in RemoveVideo, so OnFavClick may pass CurrentVideo
  // unchecked.
  static void AddVideoToFavourites(const std::shared_ptr<Video>& v) { if (v) AddVideoToFavourites(v->id.value_or("")); }
  static void RemoveVideoWithId(const std::string& id);
  static void RemoveVideo(const std::shared_ptr<Video>& v) { if (v) RemoveVideoWithId(v->id.value_or("")); }

  void Download(bool isHd);
  void OnDeleteHD();
  void OnDeleteSD();
  void OnPlay();
  void OnShare();
  void OnBack() { Show(false); }
  void OnAddToFavorite() { AddVideoToFavourites(currentVideoId); }
  void OnDeleteFromFav() { RemoveVideoWithId(currentVideoId); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override { instance = engine::Ref<VideoOptionsUI>(this); }
  void Start() override;
  void Update() override;
};

}  // namespace OrvoMobilePlayer::UI
