/*
 * Shows a paged headset tutorial whose page list follows the connected headset's model name.
 * tutorialUI reads that name in Awake and turns it into one of the lists in tutorialDevice in
 * Start, falling back to defaultDevice, while tutorialUI_Variant brings a single list of its own.
 * Both hand a pointer to their list to BeginWith, which shows page 1 and hooks changeItem to the
 * main button. From then on each click moves actualLooking forward and redraws through
 * updateUIinfo.
 */
#include "playback/xr_tutorial.h"

#include <cctype>
#include <string>

#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "engine/xr/xr_device.h"

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// which a plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

void tutorialParameter::Fields(engine::FieldVisitor& v) {
  v.Field("Title", Title);
  v.Field("Description", Description);
  v.Field("ImageReference", ImageReference);
}

// The visitor gets each page list under the string given here, so changing a string changes the
// name the list is known by, even if the member keeps its name.
void TutorialDevices::Fields(engine::FieldVisitor& v) {
  v.Field("htcVive", htcVive);
  v.Field("oculusQuest", oculusQuest);
  v.Field("oculusRift", oculusRift);
  v.Field("oculusRiftS", oculusRiftS);
  v.Field("oculusGo", oculusGo);
}

void TutorialSceneReferences::Fields(engine::FieldVisitor& v) {
  v.Field("UI_title", UI_title);
  v.Field("UI_description", UI_description);
  v.Field("UI_buttonTitle", UI_buttonTitle);
  v.Field("UI_buttonProgress", UI_buttonProgress);
  v.Field("UI_imageReference", UI_imageReference);
  v.Field("UI_mainButton", UI_mainButton);
  v.Field("UI_sliderButton", UI_sliderButton);
}

// TutorialPager

void TutorialPager::BeginWith(std::vector<tutorialParameter>* pages) {
  // Only the pointer is kept, so the vector must live as long as the pager uses it. Its size is
  // read again on each click, so pages added later are counted.
  pages_ = pages;
  actualLooking = 1;
  updateUIinfo(1);
  const int count = pages_ ? static_cast<int>(pages_->size()) : 0;
  if (sceneReferences.UI_sliderButton) {
    sceneReferences.UI_sliderButton->SetMaxValue(static_cast<float>(count));
    sceneReferences.UI_sliderButton->SetValue(1);
  }
  if (sceneReferences.UI_mainButton) sceneReferences.UI_mainButton->onClick.AddListener(*this, [this] { changeItem(); });
}

// Takes a page number counted from 1, so page 1 is element 0. A null list, 0 or a number past the
// end logs a warning and leaves the screen as it was. Each scene reference may be unset and is
// then skipped.
void TutorialPager::updateUIinfo(int index) {
  if (!pages_ || index < 1 || index > static_cast<int>(pages_->size())) {
    engine::Log::Warning("The tutorial has no page " + std::to_string(index));
    return;
  }
  const tutorialParameter& page = (*pages_)[static_cast<std::size_t>(index - 1)];
  // An empty field keeps what the previous page showed.
  if (!page.Title.empty() && sceneReferences.UI_title) sceneReferences.UI_title->SetText(page.Title);
  if (!page.Description.empty() && sceneReferences.UI_description) sceneReferences.UI_description->SetText(page.Description);
  if (page.ImageReference && sceneReferences.UI_imageReference) sceneReferences.UI_imageReference->sprite = page.ImageReference;
}

void TutorialPager::changeItem() {
  const int count = pages_ ? static_cast<int>(pages_->size()) : 0;
  if (count == 0) return;
  actualLooking += 1;
  // A one-page list has no second page: it starts over instead.
  if (actualLooking > count) actualLooking = 1;
  updateUIinfo(actualLooking);
  // The label and the slider are written before actualLooking may drop to 0 below, so the last of
  // three pages reads "3/3" and not "0/3".
  if (sceneReferences.UI_buttonProgress) {
    sceneReferences.UI_buttonProgress->SetText(std::to_string(actualLooking) + "/" + std::to_string(count));
  }
  if (sceneReferences.UI_buttonTitle) sceneReferences.UI_buttonTitle->SetText("Next");
  if (sceneReferences.UI_sliderButton) sceneReferences.UI_sliderButton->SetValue(static_cast<float>(actualLooking));
  if (actualLooking >= count) {
    // Zero stands for "before page 1": the next click adds 1 and lands on the first page again.
    actualLooking = 0;
    if (sceneReferences.UI_buttonTitle) sceneReferences.UI_buttonTitle->SetText("Start Over");
  }
}

// tutorialUI

void tutorialUI::Awake() {
  // A model that cannot be read becomes an empty name. It matches no list, so Start goes on with
  // the default device.
  try {
    VRdeviceModel = engine::XRDevice::model();
  } catch (const engine::XRError& error) {
    engine::Log::Warning(error.what());
    VRdeviceModel.clear();
  }
}

// Expects text already in lower case, since the parts are compared as they stand. Null means no
// list fits.
std::vector<tutorialParameter>* tutorialUI::ListFor(std::string_view model) {
  if (Has(model, "vive")) return &tutorialDevice.htcVive.tutorialParameters;
  if (!Has(model, "oculus")) return nullptr;
  if (Has(model, "go")) return &tutorialDevice.oculusGo.tutorialParameters;
  if (Has(model, "quest")) return &tutorialDevice.oculusQuest.tutorialParameters;
  if (Has(model, "rift")) {
    // "rift s" is the longer match and has to be asked for inside the "rift" case: "oculus rift s"
    // contains both, "oculus rift cv1" only "rift".
    return Has(model, "rift s") ? &tutorialDevice.oculusRiftS.tutorialParameters : &tutorialDevice.oculusRift.tutorialParameters;
  }
  return nullptr;
}

void tutorialUI::Start() {
  forceDevice = ForceDevice::None;
  actualTutorialParameters = ListFor(Lower(VRdeviceModel));
  // A known model with an empty list is treated like an unknown one: "Oculus Go" without pages
  // shows the list of defaultDevice.
  if (actualTutorialParameters == nullptr || actualTutorialParameters->empty()) defaultDeviceAssign();
  BeginWith(actualTutorialParameters);
}

// Replaces whatever list was chosen before, without checking that the new one has pages. If it is
// empty too, BeginWith logs the missing page 1 and changeItem returns early.
void tutorialUI::defaultDeviceAssign() {
  switch (defaultDevice) {
    case DefaultDevice::HtcVive: actualTutorialParameters = &tutorialDevice.htcVive.tutorialParameters; break;
    case DefaultDevice::OculusQuest: actualTutorialParameters = &tutorialDevice.oculusQuest.tutorialParameters; break;
    case DefaultDevice::OculusRift: actualTutorialParameters = &tutorialDevice.oculusRift.tutorialParameters; break;
    case DefaultDevice::OculusRiftS: actualTutorialParameters = &tutorialDevice.oculusRiftS.tutorialParameters; break;
    case DefaultDevice::OculusGo: actualTutorialParameters = &tutorialDevice.oculusGo.tutorialParameters; break;
  }
}

void tutorialUI::forceDeviceTestingTool() {
  switch (forceDevice) {
    case ForceDevice::None: return;
    case ForceDevice::HtcVive: actualTutorialParameters = &tutorialDevice.htcVive.tutorialParameters; break;
    case ForceDevice::OculusQuest: actualTutorialParameters = &tutorialDevice.oculusQuest.tutorialParameters; break;
    case ForceDevice::OculusRift: actualTutorialParameters = &tutorialDevice.oculusRift.tutorialParameters; break;
    case ForceDevice::OculusRiftS: actualTutorialParameters = &tutorialDevice.oculusRiftS.tutorialParameters; break;
    case ForceDevice::OculusGo: actualTutorialParameters = &tutorialDevice.oculusGo.tutorialParameters; break;
  }
  BeginWith(actualTutorialParameters);
}

void tutorialUI::Fields(engine::FieldVisitor& v) {
  v.Field("defaultDevice", defaultDevice);
  v.Field("tutorialDevice", tutorialDevice);
  v.Field("sceneReferences", sceneReferences);
  // Offers changeItem under its name beside the data fields, bound to this object.
  v.Operation("changeItem", this, &tutorialUI::changeItem);
}

// tutorialUI_Variant

void tutorialUI_Variant::Start() { BeginWith(&TutorialParameters); }

void tutorialUI_Variant::Fields(engine::FieldVisitor& v) {
  v.Field("TutorialParameters", TutorialParameters);
  v.Field("sceneReferences", sceneReferences);
  v.Operation("changeItem", this, &tutorialUI_Variant::changeItem);
}

// Ties each component type to a string name. The two pagers differ only in where their list comes
// from, so each needs its own entry.
void RegisterXrTutorialTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponent<tutorialUI>("tutorialUI");
  registry.RegisterComponent<tutorialUI_Variant>("tutorialUI_Variant");
  registry.RegisterComponent<SDKController>("SDKController");
}
