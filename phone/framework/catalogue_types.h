// The catalogue records the phone's pages show, under the names the pages use.
#pragma once

#include <memory>
#include <vector>

#include "backend/model/category.h"
#include "backend/model/experience.h"
#include "backend/model/image360.h"
#include "backend/model/video.h"

namespace OrvoMobilePlayer::UI {

using Model = KestrionCommons::Firebase::Model::Model;
using AudioVisual = KestrionCommons::Firebase::Model::AudioVisual;
using Video = KestrionCommons::Firebase::Model::Video;
using Image360 = KestrionCommons::Firebase::Model::Image360;
using Category = KestrionCommons::Firebase::Model::Category;
using Experience = KestrionCommons::Firebase::Model::Experience;
using Tag = KestrionCommons::Firebase::Model::Tag;

template <class T>
using List = std::vector<std::shared_ptr<T>>;

// The same records as a list of their base.
template <class T>
List<Model> GetModels(const List<T>& items) {
  return List<Model>(items.begin(), items.end());
}

// The record as T when it is one, else nothing.
template <class T>
std::shared_ptr<T> As(const std::shared_ptr<Model>& model) {
  return std::dynamic_pointer_cast<T>(model);
}

}  // namespace OrvoMobilePlayer::UI
