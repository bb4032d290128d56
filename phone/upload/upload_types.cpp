/*
 * Fills the given registry with the component classes of the upload screens, each under the name
 * it is looked up by.
 */
#include "phone/upload/upload_types.h"

#include "backend/storage/storage_upload_pictures.h"
#include "phone/upload/upload_content.h"
#include "phone/upload/uploaded_files_ui.h"
#include "playback/device/access_gallery.h"
#include "playback/ui_kit/widget_rows.h"

namespace OrvoMobilePlayer::UI {

void RegisterUploadTypes(engine::TypeRegistry& r) {
  r.RegisterComponent<UploadContent>("UploadContent");
  r.RegisterComponent<UploadedFilesUI>("UploadedFilesUI");
  r.RegisterComponent<MobileUploadedFilesPage>("MobileUploadedFilesPage");
  r.RegisterComponent<UploadContentDetailPage>("UploadContentDetailPage");
  // The form's tag code fetches this type from each copied option row, and the next one from each
  // chip, to set labels and listeners.
  r.RegisterComponentOnce<DropOptions>("DropOptions");
  r.RegisterComponentOnce<selectedKeyword>("selectedKeyword");
  r.RegisterComponentOnce<AccessGallery>("AccessGallery");
  r.RegisterComponentOnce<OrvoVRFirebaseStorage>("OrvoVRFirebaseStorage");
}

}  // namespace OrvoMobilePlayer::UI
