/*
 * Finds the gallery among the child objects on waking, then passes it the page's items and hide
 * calls, doing nothing while no gallery is held.
 */
#include "phone/map/mobile_map_gallery_page.h"

namespace OrvoMobilePlayer::UI {

void MobileMapGalleryPage::Awake() {
  mapGallery = engine::Ref<MapGalleryUI>(sceneObject().GetComponentInChildren<MapGalleryUI>(true));
}

void MobileMapGalleryPage::InitPage(const List<AudioVisual>& items) {
  if (auto* gallery = mapGallery.Get()) {
    gallery->InitializePins(items);
    gallery->ResetView();
  }
}

void MobileMapGalleryPage::HidePage() {
  MobilePaginatorPage::HidePage();
  if (auto* gallery = mapGallery.Get()) gallery->HideAll();
}

}  // namespace OrvoMobilePlayer::UI
