// The menu pages that hold a triptych gallery: the experiences and the 360 images pages.
#pragma once

#include <memory>
#include <vector>

#include "headset/menu/backgrounds_gallery.h"
#include "headset/menu/experience_gallery.h"
#include "headset/menu/pages.h"

namespace OrvoVRPlayer::UI {

// Joins a triptych gallery to the menu's page interface. A Play press travels from the gallery's
// PlayAudiovisual through OnPlayPressed to the static PlayPressed.
template <class T>
class TriptychGalleryPage : public OrvoVRPlayerPage {
 public:
  engine::Ref<UITriptychGallery<T>> uiGallery;
  // Static, so a listener needs no page instance, and separate for each T, so experiences and
  // images do not mix. constinit makes it ready before any dynamic initialisation could use it.
  static constinit inline CustomEvent<std::shared_ptr<T>> PlayPressed;

  void ShowPage() override {
    if (auto* g = uiGallery.Get()) g->Show(true);
  }
  void HidePage() override {
    if (auto* g = uiGallery.Get()) g->Show(false);
  }
  virtual void OnPlayPressed(std::shared_ptr<T> item) { PlayPressed.Invoke(item); }

 protected:
  void Start() override {
    // The gallery is taken from the page's own object, replacing whatever the reference held. If
    // there is none, showing, hiding and filling do nothing.
    uiGallery = engine::Ref<UITriptychGallery<T>>(GetComponent<UITriptychGallery<T>>());
    auto* gallery = uiGallery.Get();
    if (gallery == nullptr) return;
    if (auto* back = gallery->BackButton()) back->onClick.AddListener(*this, [this] { OnBackPressed.Invoke(); });
    gallery->PlayAudiovisual.AddListener(this, &TriptychGalleryPage::OnPlayPressed);
  }
};

class BackgroundsGalleryPage : public TriptychGalleryPage<Model::Image360> {
 public:
  void InitPage(const std::vector<std::shared_ptr<Model::Image360>>& images) override {
    if (auto* g = uiGallery.Get()) g->Init(images);
  }
};

class ExperienceGalleryPage : public TriptychGalleryPage<Model::Experience> {
 public:
  // Called after ShowPage, because hiding the page destroys the tiles that Init makes.
  void InitPage(const std::vector<std::shared_ptr<Model::Experience>>& experiences) override {
    if (auto* g = uiGallery.Get()) g->Init(experiences);
  }
};

}  // namespace OrvoVRPlayer::UI
