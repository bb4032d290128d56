#include "foundation/raw_image_rem.h"

#include <memory>
#include <utility>

#include "foundation/rem_texture.h"

namespace KRRemConLib {

void RawImageRem::GetTexture(std::string url) {
  texture.reset();
  if (_loadIndicator) _loadIndicator->SetActive(true);
  // The cache calls back only while this element lives.
  RemTexture::Get(*this, std::move(url), [this](const std::shared_ptr<engine::Texture>& picture) {
    if (_loadIndicator) _loadIndicator->SetActive(false);
    texture = picture;
  });
}

void RawImageRem::Fields(engine::FieldVisitor& visitor) {
  RawImage::Fields(visitor);
  visitor.Field("_loadIndicator", _loadIndicator);
}

}  // namespace KRRemConLib
