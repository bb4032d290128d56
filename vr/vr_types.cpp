#include "vr/vr_types.h"

#include "foundation/behaviours/rotations.h"
#include "playback/ui_kit/fixed_button.h"
#include "vr/activities/reset_scene.h"
#include "vr/controls/active_control.h"
#include "vr/controls/distributing_input_module.h"
#include "vr/controls/walk_controller.h"
#include "vr/drivers/controller_teleport.h"
#include "vr/drivers/grab_trigger_input.h"
#include "vr/drivers/headset_controller_input.h"
#include "vr/drivers/ray_pointer_select.h"
#include "vr/drivers/rig_mover.h"
#include "vr/drivers/tracked_hand.h"
#include "vr/first_person/first_person_commons_controller.h"
#include "vr/first_person/first_person_input.h"
#include "vr/first_person/first_person_pointer.h"
#include "vr/interactables/hand_grab_item.h"
#include "vr/platform/player_controller.h"
#include "vr/scripts/completed_assembling.h"
#include "vr/scripts/drone_scripts.h"
#include "vr/scripts/game_flow.h"
#include "vr/scripts/motion_scripts.h"
#include "vr/scripts/object_spawner.h"
#include "vr/utils/look_at_vr_camera_y.h"
#include "vr/utils/vr_ui_item.h"

namespace KestrionCommons::Vr {

void RegisterVrTypes(engine::TypeRegistry& registry) {
  // Shared with other front ends' registrations; whoever comes first registers them.
  if (registry.FindComponent("FixedButton") == nullptr) registry.RegisterComponent<FixedButton>("FixedButton");
  if (registry.FindComponent("AutoRotation") == nullptr) {
    registry.RegisterComponent<KestrionCommons::Utils::AutoRotation>("AutoRotation");
  }

  registry.RegisterComponent<PlayerController>("PlayerController");
  registry.RegisterComponent<Controls::JoystickInputController>("JoystickInputController");
  registry.RegisterComponent<Controls::BaseController>("BaseController");
  registry.RegisterComponent<Controls::ActiveControl>("ActiveControl");
  registry.RegisterComponent<Utils::DistributingInputModule>("DistributingInputModule");
  registry.RegisterComponent<Controls::TeleportController>("TeleportController");
  registry.RegisterComponent<Controls::WalkController>("WalkController");
  registry.RegisterComponent<Controls::GrabController>("GrabController");
  registry.RegisterComponent<Controls::PointerGrabController>("PointerGrabController");
  registry.RegisterComponent<Controls::PointerSelectController>("PointerSelectController");
  registry.RegisterComponent<Interactables::Grabbable>("Grabbable");
  registry.RegisterComponent<Interactables::HandGrabItem>("HandGrabItem");
  registry.RegisterComponent<Interactables::HandGrabCollider>("HandGrabCollider");
  registry.RegisterComponent<FirstPerson::SnapPointManager>("SnapPointManager");
  registry.RegisterComponent<FirstPerson::FirstPersonCommonsController>("FirstPersonCommonsController");
  registry.RegisterComponent<FirstPerson::FirstPersonPointer>("FirstPersonPointer");
  registry.RegisterComponent<FirstPerson::VirtualJoystick>("VirtualJoystick");
  registry.RegisterComponent<FirstPerson::FirstPersonInput>("FirstPersonInput");
  registry.RegisterComponent<Utils::UI::VRUIItem>("VRUIItem");
  registry.RegisterComponent<Utils::LookAtVrCameraY>("LookAtVrCameraY");

  registry.RegisterComponent<Controls::HeadsetControllerInput>("HeadsetControllerInput");
  registry.RegisterComponent<Controls::TrackedHand>("TrackedHand");
  registry.RegisterComponent<Controls::ControllerTeleport>("ControllerTeleport");
  registry.RegisterComponent<Controls::RigMover>("RigMover");
  registry.RegisterComponent<Controls::GrabTriggerInput>("GrabTriggerInput");
  registry.RegisterComponent<Controls::RayPointerSelect>("RayPointerSelect");

  registry.RegisterComponent<resetscene>("resetscene");
  registry.RegisterComponent<GameFlow>("GameFlow");
  registry.RegisterComponent<CompletedAssembling>("CompletedAssembling");
  registry.RegisterComponent<CompletedAssemblingRover>("CompletedAssemblingRover");
  registry.RegisterComponent<ObjectSpawner>("ObjectSpawner");
  registry.RegisterComponent<PropellerspinFly>("PropellerspinFly");
  registry.RegisterComponent<DroneRandomFly>("DroneRandomFly");
  registry.RegisterComponent<propeller>("propeller");
  registry.RegisterComponent<beamRotator>("beamRotator");
  registry.RegisterComponent<RoverAutoRotateStart>("RoverAutoRotateStart");
  registry.RegisterComponent<RandomMove>("RandomMove");
  registry.RegisterComponent<PointRenderer>("PointRenderer");
  registry.RegisterComponent<uvAnimation>("uvAnimation");
}

}  // namespace KestrionCommons::Vr
