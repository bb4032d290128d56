/*
 * Declares a component whose static functions hand out catalogue records by whole map, by filtered
 * list or by id. The map getters return references, the list getters build a new list of shared
 * records, and the id look-ups return a pointer that is null when no record matches.
 */
#pragma once

#include <memory>
#include <string>

#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace OrvoVRPlayer::Library {

// The one door through which the front ends, the downloader and the questionnaires read the
// catalogue. Every call reads the backend client's maps at that moment; nothing is kept here.
// Without a backend client the maps and lists are empty.
class OrvoPlayerLibrary : public engine::Component {
 public:
  template <class R>
  using RecordMap = KestrionCommons::Firebase::Database::RecordMap<R>;
  template <class R>
  using RecordList = KestrionCommons::Firebase::Database::RecordList<R>;
  using Author = KestrionCommons::Firebase::Model::Author;
  using Video = KestrionCommons::Firebase::Model::Video;
  using Image360 = KestrionCommons::Firebase::Model::Image360;
  using Category = KestrionCommons::Firebase::Model::Category;
  using Questionaire = KestrionCommons::Firebase::Model::Questionaire;
  using Experience = KestrionCommons::Firebase::Model::Experience;
  using Tag = KestrionCommons::Firebase::Model::Tag;
  using AudioVisual = KestrionCommons::Firebase::Model::AudioVisual;

  // The first library keeps this place; a second one in the scene does not replace it.
  static inline engine::Ref<OrvoPlayerLibrary> instance;
  static OrvoPlayerLibrary* Instance() { return instance.Get(); }

  // These are references, not copies, so take a copy of anything that must outlast a change to the
  // catalogue.
  static const RecordMap<Author>& GetAuthorCollection();
  static const RecordMap<Video>& GetVideosCollection();
  static const RecordMap<Image360>& GetImageCollection();
  static const RecordMap<Category>& GetCategoriesCollection();
  static const RecordMap<Questionaire>& GetQuestionairesCollection();

  // Videos come in map order, unapproved ones included, while the image lists drop unapproved
  // records and sort by order.
  static RecordList<Video> GetVideos();
  static RecordList<Image360> GetImages360();
  static RecordList<Image360> GetStereoscopicImages360();
  static RecordList<Experience> GetExperiences();
  static RecordList<Questionaire> GetQuestionaires();
  static RecordList<Tag> GetAllTags();
  // Both category lists are sorted only if the first category found for videos has an order.
  static RecordList<Category> GetCategoriesWithVideos();
  static RecordList<Category> GetCategoriesWithEnvironments();
  static RecordList<Video> GetVideosInCategory(const Category& category);
  static RecordList<Image360> GetImagesInCategory(const Category& category);
  static bool HasTag(const AudioVisual& audioVisual, const Tag& tag);
  // An id that is not found is also written to the log.
  static std::shared_ptr<Video> GetVideoById(const std::string& id);
  static std::shared_ptr<Image360> GetImage360ById(const std::string& id);

 protected:
  void Awake() override;
};

}  // namespace OrvoVRPlayer::Library
