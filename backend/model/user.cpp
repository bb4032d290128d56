/*
 * Emplaces an empty container in each container member that has no value; texts such as Email stay
 * absent.
 */
#include "backend/model/user.h"

namespace KestrionCommons::Firebase::Model {
namespace {

template <class T>
void EnsurePresent(std::optional<T>& member) {
  // The test matters: emplace() on a present value would destroy its contents.
  if (!member) member.emplace();
}

}  // namespace

void User::Initialize() {
  EnsurePresent(FavoriteVideos);
  EnsurePresent(FavoriteImages);
  EnsurePresent(ProfilePicture);
  EnsurePresent(BackgroundPicture);
  EnsurePresent(localauthors);
  EnsurePresent(localImageuploads);
  EnsurePresent(Activities);
  EnsurePresent(Scenarios);
}

}  // namespace KestrionCommons::Firebase::Model
