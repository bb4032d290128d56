/*
 * Connects a picture element to the picture cache and to an aspect-ratio fitter on the same
 * object. A URL or a ready picture ends in SetTexture, which updates the ratio.
 */
#include "foundation/raw_image_rem.h"

#include <memory>
#include <utility>

#include "foundation/rem_texture.h"

namespace KRRemConLib {

void RawImageRem::Awake() { UpdateAspectRatio(); }

void RawImageRem::SetTexture(std::shared_ptr<engine::Texture> picture) {
  texture = std::move(picture);
  UpdateAspectRatio();
}

engine::AspectRatioFitter* RawImageRem::ArFitter() {
  // A flag rather than a null check, so that an absent fitter is also looked up only once.
  if (!fitterLookedUp_) {
    _arFitter = engine::Ref<engine::AspectRatioFitter>(GetComponent<engine::AspectRatioFitter>());
    fitterLookedUp_ = true;
  }
  return _arFitter.Get();
}

void RawImageRem::UpdateAspectRatio() {
  engine::AspectRatioFitter* fitter = ArFitter();
  if (fitter == nullptr || !texture || texture->width() <= 0 || texture->height() <= 0) return;
  // The casts keep the fraction: 3 x 6 gives 0.5, where integer division would give 0.
  fitter->aspectRatio = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
}

void RawImageRem::GetTexture(std::string url) {
  SetTexture(nullptr);
  // Switched on before the request, because a callback that runs inside Get must be able to switch
  // it off.
  if (_loadIndicator) _loadIndicator->SetActive(true);
  // The cache calls back only while this element lives.
  RemTexture::Get(*this, std::move(url), [this](const std::shared_ptr<engine::Texture>& picture) {
    if (_loadIndicator) _loadIndicator->SetActive(false);
    SetTexture(picture);
  });
}

void RawImageRem::Fields(engine::FieldVisitor& visitor) {
  RawImage::Fields(visitor);
  visitor.Field("_loadIndicator", _loadIndicator);
}

}  // namespace KRRemConLib
