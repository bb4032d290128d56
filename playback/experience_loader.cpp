/*
 * Routes a chosen experience by its scene name: a filled name starts bundle downloads, an empty
 * one asks the user about leaving the app, and an absent one does nothing. The loader and the
 * request refer to each other. The loader stores the address and calls the request, whose popup
 * answer sets the loader's flag and, on yes, calls back to open the page.
 */
#include "playback/experience_loader.h"

#include "backend/database/firebase_database_orvovr.h"
#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "engine/services/open_url.h"
#include "engine/core/scene_object.h"
#include "foundation/scene_component_extensions.h"
#include "playback/asset_bundle_manager.h"
#include "playback/ui_kit/popup_manager.h"

namespace {
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Utils::Extensions::SceneComponentExtensions;
}  // namespace

void ExperienceLoader::Awake() {
  if (instance && instance.Get() != this) {
    // Destroys the whole scene object, so other components on a duplicate go with it.
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<ExperienceLoader>(*this);
}

void ExperienceLoader::OnDestroy() { SceneComponentExtensions::SingletonDestroy(*this, instance); }

void ExperienceLoader::Start() { leaveappaccept = false; }

void ExperienceLoader::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("leaveapp", leaveapp);
}

void ExperienceLoader::OnPlayExperiencePressed(std::shared_ptr<Experience> experience) {
  if (!experience) return;
  if (experience->SceneName && !experience->SceneName->empty()) {
    FirebaseDatabaseOrvovr* backend = FirebaseDatabaseOrvovr::Instance();
    AssetBundleManager* bundles = AssetBundleManager::Instance();
    if (!backend || !bundles) return;
    // The loop does not stop at the first match: each mesh with exactly this title gets its own
    // routine.
    for (const auto& mesh : backend->Mesh3D()) {
      if (mesh->title == experience->SceneName) StartRoutine(bundles->GetAssetBundle(mesh));
    }
    return;
  }
  if (experience->SceneName) {
    engine::Log::Info("virtual tour");
    // Stored before asking, because a yes opens whatever address is held at that moment.
    url = experience->url.value_or("");
    if (leaveapp) leaveapp->Leaveapprequest();
  }
}

void ExperienceLoader::OpenURL() {
  if (leaveappaccept) engine::OpenUrlInBrowser(url, browser.c_str());
}

void UILeaveAppRequest::Awake() { SceneComponentExtensions::Singleton(*this, instance, true); }

void UILeaveAppRequest::OnDestroy() { SceneComponentExtensions::SingletonDestroy(*this, instance); }

void UILeaveAppRequest::Fields(engine::FieldVisitor& visitor) { visitor.Field("load", load); }

void UILeaveAppRequest::Leaveapprequest() {
  static constexpr const char* kTitle = "You are about to leave the app";
  static constexpr const char* kText = "Would you like to continue ?";
  // The popup can be answered after this component is gone, so the actions hold a reference and
  // check it before use.
  const engine::Ref<UILeaveAppRequest> self(*this);
  auto yes = [self] {
    if (self) self->Leaveappaccept();
  };
  auto no = [self] {
    if (self) self->Leaveappdecline();
  };
  if (yesNoPopup) {
    StartRoutine(yesNoPopup(kTitle, kText, yes, no));
  } else if (PopupManager* popups = PopupManager::Instance()) {
    // The popup's routine belongs to the manager, whose objects it uses.
    popups->StartRoutine(popups->AddYesNoPopup(kTitle, kText, yes, no));
  } else {
    engine::Log::Error("No popup to ask about leaving the app");
  }
}

void UILeaveAppRequest::Leaveappaccept() {
  if (!load) return;
  // Has to come before the call, as OpenURL does nothing while the flag is false.
  load->leaveappaccept = true;
  load->OpenURL();
}

void UILeaveAppRequest::Leaveappdecline() {
  if (load) load->leaveappaccept = false;
}
