/*
 * Checks the host's made-up devices: adding them, changing their state at random and removing
 * them, next to a device that really joined. Listeners on the host's three device events collect
 * what was reported, and the tests compare these records with ConnectedDevices, networkUsers and
 * lookups by id. The phases of the long test build on each other, since the updates and removals
 * work on the list the additions left.
 */
#include <algorithm>
#include <map>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "synchost/testing/sync_host_side.h"

namespace sync_test {
namespace {

using Device = std::shared_ptr<KestrionCommons::SyncHost::Model::SyncHostDeviceData>;

class SimulatedDevicesTest : public SyncHostTest {
 protected:
  // The base set-up may stop at a fatal failure, so host_ is touched only after that check. The
  // fixed seed makes the random picks repeat from run to run.
  void SetUp() override {
    SyncHostTest::SetUp();
    if (HasFatalFailure()) return;
    host_->random.seed(7);
    host_->OnDeviceAddedEvent.AddListener([this](Device d) { added.push_back(d); });
    host_->OnDeviceStatusUpdateEvent.AddListener([this](Device d) { updated.push_back(d); });
    host_->OnDeviceRemovedEvent.AddListener([this](Device d) { removed.push_back(d); });
  }

  // Takes a copy of battery level and playing flag per device id, so the state before a call can
  // be compared with the state after it.
  std::map<std::string, std::pair<int, bool>> States() const {
    std::map<std::string, std::pair<int, bool>> states;
    for (const auto& d : host_->ConnectedDevices) states[d->UniqueId.value_or("")] = {d->BatteryLevel, d->IsPlaying};
    return states;
  }

  std::vector<Device> added, updated, removed;
};

TEST_F(SimulatedDevicesTest, MadeUpDevicesJoinTheListReportAndLeaveItBesideRealOnes) {
  Join("A", 100);
  // Forgets the event of the joined device, so that added holds made-up devices only.
  added.clear();
  const std::size_t real = host_->ConnectedDevices.size();
  bool playing = false, idle = false;
  // Twenty calls need not give twenty devices. The size check below counts the reported additions,
  // so a call that adds nothing and reports nothing is accepted.
  for (int i = 0; i < 20; ++i) host_->AddRandomDevice();
  ASSERT_FALSE(added.empty());
  EXPECT_EQ(host_->ConnectedDevices.size(), real + added.size()) << "every made-up device is listed once";
  const std::regex id("SysId_([0-9]{1,3})");
  for (const auto& device : added) {
    std::smatch n;
    const std::string unique = device->UniqueId.value_or("");
    // The number in the id is captured because model and user name must carry the same one:
    // "SysId_42" belongs to "Random Phone GS-42" and "RandPhone User 42".
    ASSERT_TRUE(std::regex_match(unique, n, id)) << unique;
    EXPECT_EQ(device->Model, "Random Phone GS-" + n[1].str());
    EXPECT_EQ(device->NameId, "RandPhone User " + n[1].str());
    EXPECT_EQ(device->Platform, "Default Platform");
    EXPECT_GE(device->BatteryLevel, 10);
    EXPECT_LE(device->BatteryLevel, 99);
    EXPECT_EQ(host_->GetDeviceById(unique), device);
    EXPECT_EQ(std::ranges::count(host_->networkUsers, unique), 1);
    (device->IsPlaying ? playing : idle) = true;
  }
  EXPECT_TRUE(playing && idle) << "the playing flag is drawn, not fixed";

  for (int i = 0; i < 10; ++i) {
    const auto before = States();
    host_->DoRandomStatusUpdate();
    ASSERT_EQ(updated.size(), static_cast<std::size_t>(i + 1));
    const auto after = States();
    int changed = 0;
    for (const auto& [unique, state] : after) {
      // at() throws for an id that was not listed before, so an update that adds a device fails
      // here as well.
      if (state.second == before.at(unique).second) continue;
      ++changed;
      EXPECT_EQ(unique, updated.back()->UniqueId.value_or(""));
      EXPECT_GE(state.first, 1);
      EXPECT_LE(state.first, 99);
    }
    EXPECT_EQ(changed, 1) << "one listed device flips its playing state";
  }

  // Counts the joined device too, so the loop has to empty the whole list, one removal and one
  // event per call.
  const std::size_t listed = host_->ConnectedDevices.size();
  for (std::size_t i = 0; i < listed; ++i) {
    const auto before = States();
    host_->RemoveRandomDevice();
    ASSERT_EQ(removed.size(), i + 1);
    const std::string gone = removed.back()->UniqueId.value_or("");
    EXPECT_TRUE(before.contains(gone));
    // A removed device must be gone from the lookup and from networkUsers, not just from the list.
    EXPECT_EQ(host_->GetDeviceById(gone), nullptr);
    EXPECT_EQ(std::ranges::count(host_->networkUsers, gone), 0);
  }
  EXPECT_TRUE(host_->ConnectedDevices.empty());
  EXPECT_TRUE(Listed().empty());

  // With nothing listed the update and the removal have nothing to pick.
  host_->DoRandomStatusUpdate();
  host_->RemoveRandomDevice();
  EXPECT_EQ(updated.size(), 10u);
  EXPECT_EQ(removed.size(), listed);
}

// The second call shows that only the inactive object held the device back: once it is active
// again, the same call adds exactly one.
TEST_F(SimulatedDevicesTest, NoMadeUpDeviceIsListedWhileTheHostObjectIsInactive) {
  hostControllerObject_->SetActive(false);
  host_->AddRandomDevice();
  EXPECT_TRUE(added.empty());
  hostControllerObject_->SetActive(true);
  host_->AddRandomDevice();
  EXPECT_EQ(added.size(), 1u);
}

}  // namespace
}  // namespace sync_test
