/*
 * Fills a type registry with the component classes that VR scenes are built from, each under the
 * text name used for it in scene data. RegisterVrTypes does this in one pass and keeps no state of
 * its own: what it adds goes into the registry the caller passes in, so it has to run before scene
 * data using these names is read. Classes that other front ends may also register come first,
 * through a call that accepts an earlier registration; the rest use the plain call. A new
 * component needs its header among the includes and its own line in the function.
 */
#include "vr/vr_types.h"

#include "backend/scenario_store/firebase_scenario_manager.h"
#include "backend/spreadsheets/google_sheet_vantel.h"
#include "foundation/behaviours/rotations.h"
#include "playback/ui_kit/fixed_button.h"
#include "vr/activities/boards/activity_sign.h"
#include "vr/activities/carry/reset_drops.h"
#include "vr/activities/carry/snap_point_highlights.h"
#include "vr/activities/carry/ui_activities_manager.h"
#include "vr/activities/quests/quest_creator.h"
#include "vr/activities/quests/quests_manager.h"
#include "vr/activities/reset_scene.h"
#include "vr/activities/status/activity_status_menu.h"
#include "vr/activities/tutorial/vantel_tutorial.h"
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

// Nothing ties a string to the spelling of its class. A class can be renamed freely while its
// string stays the same, but changing a string cuts off scene data that still holds the old one.
void RegisterVrTypes(engine::TypeRegistry& registry) {
  // Shared with other front ends' registrations; whoever comes first registers them.
  registry.RegisterComponentOnce<FixedButton>("FixedButton");
  // Written out in full because a bare Utils in this namespace finds KestrionCommons::Vr::Utils
  // first, which is a different namespace.
  registry.RegisterComponentOnce<KestrionCommons::Utils::AutoRotation>("AutoRotation");

  // The scenario store and the question sheets are the backend's; the scenario scene places them.
  registry.RegisterComponentOnce<Firebase::Database::FirebaseScenarioManager>("FirebaseScenarioManager");
  registry.RegisterComponentOnce<GoogleSheets::Connection::GoogleSheetVantelVRManager>("GoogleSheetVantelVRManager");

  // From here on the plain call is used. A class that another front end starts to register as well
  // should move up to the Once calls.
  registry.RegisterComponent<PlayerController>("PlayerController");
  registry.RegisterComponent<Controls::JoystickInputController>("JoystickInputController");
  registry.RegisterComponent<Controls::BaseController>("BaseController");
  registry.RegisterComponent<Controls::ActiveControl>("ActiveControl");
  // Namespace and folder differ here: the class is in Utils, its header in vr/controls.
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
  // Scene data can give an element this component without a box collider, since OnEnable adds one
  // when it finds none. It does need a RectTransform, or the collider is left unsized.
  registry.RegisterComponent<Utils::UI::VRUIItem>("VRUIItem");
  // Start replaces mainCamera with the current main camera, so a camera assigned before that does
  // not last.
  registry.RegisterComponent<Utils::LookAtVrCameraY>("LookAtVrCameraY");

  // These come from vr/drivers but share the Controls namespace with the classes above.
  registry.RegisterComponent<Controls::HeadsetControllerInput>("HeadsetControllerInput");
  registry.RegisterComponent<Controls::TrackedHand>("TrackedHand");
  registry.RegisterComponent<Controls::ControllerTeleport>("ControllerTeleport");
  registry.RegisterComponent<Controls::RigMover>("RigMover");
  registry.RegisterComponent<Controls::GrabTriggerInput>("GrabTriggerInput");
  registry.RegisterComponent<Controls::RayPointerSelect>("RayPointerSelect");

  registry.RegisterComponent<resetscene>("resetscene");
  registry.RegisterComponent<KestrionCommons::QuestsSystem::QuestsManager>("QuestsManager");
  registry.RegisterComponent<KestrionCommons::QuestsSystem::QuestCreator>("QuestCreator");
  // The one name here with a qualifier; the dot is part of the string, so scene data has to spell
  // it the same way.
  registry.RegisterComponent<KestrionCommons::QuestsSystem::Creator::Quest>("Creator.Quest");
  registry.RegisterComponent<Vantel::Scenarios::VantelGameManager>("VantelGameManager");
  registry.RegisterComponent<Vantel::Scenarios::EquipmentsGameManager>("EquipmentsGameManager");
  registry.RegisterComponent<ActivitySign>("ActivitySign");
  registry.RegisterComponent<ActivityOneQuestion>("ActivityOneQuestion");
  registry.RegisterComponent<QuestionsPage>("QuestionsPage");
  registry.RegisterComponent<ActivityOptionbutton>("ActivityOptionbutton");
  registry.RegisterComponent<Menu>("Menu");
  registry.RegisterComponent<ActivityDrop>("ActivityDrop");
  registry.RegisterComponent<UIActivitiesManager>("UIActivitiesManager");
  registry.RegisterComponent<UIEquipmentActivitiesManager>("UIEquipmentActivitiesManager");
  // Names are registered without their namespace, so short ones such as Reset and Menu are taken
  // for every user of this registry. Give a new component a name that is not yet in the list.
  registry.RegisterComponent<Reset>("Reset");
  registry.RegisterComponent<SnapPointUIManager>("SnapPointUIManager");
  registry.RegisterComponent<FloorSnap>("FloorSnap");
  registry.RegisterComponent<ActivityStatusMenu>("ActivityStatusMenu");
  registry.RegisterComponent<VantelTutorialUI>("VantelTutorialUI");
  registry.RegisterComponent<VantelTutorialManager>("VantelTutorialManager");
  registry.RegisterComponent<GameFlow>("GameFlow");
  registry.RegisterComponent<CompletedAssembling>("CompletedAssembling");
  registry.RegisterComponent<CompletedAssemblingRover>("CompletedAssemblingRover");
  registry.RegisterComponent<ObjectSpawner>("ObjectSpawner");
  registry.RegisterComponent<PropellerspinFly>("PropellerspinFly");
  registry.RegisterComponent<DroneRandomFly>("DroneRandomFly");
  // The lower-case first letter follows the class name, as with resetscene, beamRotator and
  // uvAnimation. Keep the case when writing these names in scene data.
  registry.RegisterComponent<propeller>("propeller");
  registry.RegisterComponent<beamRotator>("beamRotator");
  registry.RegisterComponent<RoverAutoRotateStart>("RoverAutoRotateStart");
  registry.RegisterComponent<RandomMove>("RandomMove");
  registry.RegisterComponent<PointRenderer>("PointRenderer");
  registry.RegisterComponent<uvAnimation>("uvAnimation");
}

}  // namespace KestrionCommons::Vr
