/*
 * Shows a model as a picture with a title and reports a tap through OnClicked when the press
 * animation ends, not at the press. Initialize asks the subclass through Accept which item to show
 * and through ShowTitle where its text goes, then starts loading the picture.
 */
#include "phone/galleries/picture_tiles.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

void PictureTile::Start() {
  if (auto* a = anim.Get()) a->AnimationFinished.AddListener(this, &PictureTile::OnAnimationFinished);
}

void PictureTile::OnAnimationFinished(AnimButtonBehaviour*) { OnClicked.Invoke(CurrentModel); }

void PictureTile::Initialize(std::shared_ptr<Model> model) {
  // Stored before the check, so a tile whose model is not accepted still reports that model when
  // tapped.
  CurrentModel = model;
  auto item = Accept(model);
  if (!item) {
    engine::Log::Info("NULL CAT");
    return;
  }
  ShowTitle(item->title.value_or(""));
  // The callback gets its own copy of the reference and not `this`, so it does not depend on the
  // tile still existing when the picture arrives.
  auto spinner = loader;
  LoadPicture(item->ThumbnailUrl(), Thumbnail, [spinner] { SetShown(spinner, false); });
}

void PictureTile::Destroy() {
  SetSprite(Thumbnail, nullptr);
  engine::Destroy(sceneObject());
}

void PictureTile::Fields(engine::FieldVisitor& v) {
  v.Field("Thumbnail", Thumbnail);
  v.Field("anim", anim);
  v.Field("loader", loader);
}

void MobileCategoryButton::ShowTitle(const std::string& text) { SetText(Title, text); }

void MobileCategoryButton::Fields(engine::FieldVisitor& v) {
  PictureTile::Fields(v);
  v.Field("Title", Title);
}

void MobileEnvironmentButton::ShowTitle(const std::string& text) { SetText(title, text); }

void MobileEnvironmentButton::showdraft(bool show) { SetShown(Draft, show); }

void MobileEnvironmentButton::Fields(engine::FieldVisitor& v) {
  PictureTile::Fields(v);
  v.Field("title", title);
  v.Field("Draft", Draft);
}

}  // namespace OrvoMobilePlayer::UI
