#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/fields.h"
#include "engine/services/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

// The paged tutorial of the headset's controls: one page list per headset model, chosen by the XR
// runtime's model name, stepped through with one button.

struct tutorialParameter {
  std::string Title;
  std::string Description;
  std::shared_ptr<engine::Sprite> ImageReference;
  void Fields(engine::FieldVisitor& v);
};

struct TutorialPages {
  std::vector<tutorialParameter> tutorialParameters;
  void Fields(engine::FieldVisitor& v) { v.Field("tutorialParameters", tutorialParameters); }
};
struct HTCVive : TutorialPages {};
struct OculusQuest : TutorialPages {};
struct OculusRift : TutorialPages {};
struct OculusRiftS : TutorialPages {};
struct OculusGo : TutorialPages {};

struct TutorialDevices {
  HTCVive htcVive;
  OculusQuest oculusQuest;
  OculusRift oculusRift;
  OculusRiftS oculusRiftS;
  OculusGo oculusGo;
  void Fields(engine::FieldVisitor& v);
};

struct TutorialSceneReferences {
  engine::Ref<engine::StyledText> UI_title;
  engine::Ref<engine::StyledText> UI_description;
  engine::Ref<engine::StyledText> UI_buttonTitle;
  engine::Ref<engine::StyledText> UI_buttonProgress;
  engine::Ref<engine::Image> UI_imageReference;
  engine::Ref<engine::Button> UI_mainButton;
  engine::Ref<engine::Slider> UI_sliderButton;
  void Fields(engine::FieldVisitor& v);
};

// Shows one page list: the first page at start, the next on each click, wrapping after the last.
class TutorialPager : public engine::Component {
 public:
  using SceneReferences = TutorialSceneReferences;
  SceneReferences sceneReferences;
  int actualLooking = 0;  // the page shown, counted from 1

  void changeItem();
  void updateUIinfo(int index);

 protected:
  void BeginWith(std::vector<tutorialParameter>* pages);

 private:
  std::vector<tutorialParameter>* pages_ = nullptr;
};

class tutorialUI : public TutorialPager {
 public:
  enum class ForceDevice { None = 0, HtcVive = 1, OculusQuest = 2, OculusRift = 3, OculusRiftS = 4, OculusGo = 5 };
  enum class DefaultDevice { HtcVive = 0, OculusQuest = 1, OculusRift = 2, OculusRiftS = 3, OculusGo = 4 };

  ForceDevice forceDevice = ForceDevice::None;
  DefaultDevice defaultDevice = DefaultDevice::OculusQuest;
  TutorialDevices tutorialDevice;
  std::vector<tutorialParameter>* actualTutorialParameters = nullptr;
  std::string VRdeviceModel;

  void defaultDeviceAssign();
  void forceDeviceTestingTool();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::vector<tutorialParameter>* ListFor(std::string_view lowerModel);
};

class tutorialUI_Variant : public TutorialPager {
 public:
  std::vector<tutorialParameter> TutorialParameters;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

// An editing-time marker: it keeps its object out of builds and has no run-time effect.
class SDKController : public engine::Component {
 public:
  enum class SDK { OculusGO = 0, GearVR = 1, SteamVR = 2 };
  void RecompileSdk(SDK) {}
};

namespace engine {
class TypeRegistry;
}
void RegisterXrTutorialTypes(engine::TypeRegistry& registry);
