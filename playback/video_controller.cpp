/*
 * Makes the awakened player the scene's shared instance through makeSingleton.
 */
#include "playback/video_controller.h"

#include "foundation/scene_component_extensions.h"

void VideoController::Awake() {
  KestrionCommons::Utils::ExtensionMethods::makeSingleton(*this, instance, sceneObject(), false);
}
