/*
 * Ties the names used in scene files to component classes, so that loading a scene can create
 * them. Each string has to match the "type" written in scene data, as "PopupYesNo" does in the
 * popup tests' scene; changing one here without the data breaks that link. Call this before
 * loading any scene that uses these components. Keyboard components are not covered and have their
 * own registration, which the popup tests call as well.
 */
#include "playback/ui_kit/popup_types.h"

#include "engine/data/type_registry.h"
#include "playback/ui_kit/audio_types.h"
#include "playback/ui_kit/branding.h"
#include "playback/ui_kit/paginator_controller.h"
#include "playback/ui_kit/popup_abstract.h"
#include "playback/ui_kit/popup_input_field.h"
#include "playback/ui_kit/popup_manager.h"
#include "playback/ui_kit/popup_on_top_ui.h"
#include "playback/ui_kit/progress_bar.h"
#include "playback/ui_kit/widget_labels.h"
#include "playback/ui_kit/widget_link.h"
#include "playback/ui_kit/widget_rows.h"
#include "playback/ui_kit/widget_scale_tween.h"
#include "playback/ui_kit/widget_animated_buttons.h"
#include "playback/ui_kit/widget_spinners.h"

void RegisterPopupTypes(engine::TypeRegistry& r) {
  r.RegisterComponent<PaginatorController>("PaginatorController");
  r.RegisterComponent<PopupAbstract>("PopupAbstract");
  r.RegisterComponent<PopupStandard>("PopupStandard");
  r.RegisterComponent<PopupYesNo>("PopupYesNo");
  r.RegisterComponent<PopupInputField>("PopupInputField");
  r.RegisterComponent<PopupManager>("PopupManager");
  r.RegisterComponent<OnTopPopupsUI>("OnTopPopupsUI");
  r.RegisterComponent<ProgressBar>("ProgressBar");
  r.RegisterComponent<ShowKbps>("ShowKbps");
  r.RegisterComponent<AppVersion>("AppVersion");
  r.RegisterComponent<GoToURL>("GoToURL");
  r.RegisterComponent<DropOptions>("DropOptions");
  r.RegisterComponent<selectedKeyword>("selectedKeyword");
  r.RegisterComponent<FLScaleTween>("FLScaleTween");
  r.RegisterComponent<FLFillAmount>("FLFillAmount");
  r.RegisterComponent<FLRotate>("FLRotate");
  r.RegisterComponent<FLRotateSkip>("FLRotateSkip");
  r.RegisterComponent<AnimatedButton>("AnimatedButton");
  r.RegisterComponent<AnimButtonBehaviour>("AnimButtonBehaviour");
  // The audio components are registered by their own function, called from here so that callers
  // need only one call for both groups.
  RegisterAudioFeedbackTypes(r);
  r.RegisterComponent<BrandButtonSetting>("BrandButtonSetting");
  r.RegisterComponent<BrandImageSetting>("BrandImageSetting");
  r.RegisterComponent<BrandRichTextSettings>("BrandRichTextSettings");
  r.RegisterComponent<BrandTextSetting>("BrandTextSetting");
  r.RegisterComponent<BrandUrlSetting>("BrandUrlSetting");
}
