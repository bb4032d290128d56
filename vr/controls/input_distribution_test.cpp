/*
 * Puts a distributing module between two noting modules on one event system and checks that it
 * becomes current, moves to the front and still lets both others process once a frame.
 */
#include "vr/controls/distributing_input_module.h"

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "vr/testing/vr_test_world.h"

namespace KestrionCommons::Vr::Utils {
namespace {

// A module that only notes when it processes.
class NotingModule : public engine::BaseInputModule {
 public:
  // Belongs to the test and must be set before the first frame, since Process writes through it
  // unchecked.
  std::vector<std::string>* log = nullptr;
  std::string label;
  void Process() override { log->push_back(label); }
};

using InputDistributionTest = vr_test::VrTest;

TEST_F(InputDistributionTest, TheDistributingModuleIsCurrentAndEveryOtherModuleProcessesEachFrame) {
  std::vector<std::string> processed;
  engine::SceneObject& object = Object("EventSystem");
  engine::EventSystem& system = object.AddComponent<engine::EventSystem>();
  auto& pointer = object.AddComponent<NotingModule>();
  pointer.log = &processed;
  pointer.label = "pointer";
  // Added second on purpose: the module has to move forward in the list while pointer stays ahead
  // of touch.
  auto& distributing = object.AddComponent<DistributingInputModule>();
  auto& touch = object.AddComponent<NotingModule>();
  touch.log = &processed;
  touch.label = "touch";
  harness.Step();
  // The first frame is for setting up; clearing the log leaves exactly one frame to count.
  processed.clear();
  harness.Step();

  EXPECT_EQ(system.currentInputModule(), &distributing);
  ASSERT_EQ(system.systemInputModules().size(), 3u);
  EXPECT_EQ(system.systemInputModules()[0].Get(), &distributing) << "moved to the front";
  EXPECT_EQ(processed, (std::vector<std::string>{"pointer", "touch"})) << "both, in list order, once";
}

}  // namespace
}  // namespace KestrionCommons::Vr::Utils
