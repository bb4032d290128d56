/*
 * Turns the text in the search field into catalogue items and shows them in the list that fits the
 * last gallery. Page changes set lastPanel, which chooses both the collection that Matches scans
 * and the view that Initialize shows, so a gallery must have been opened before a search can find
 * something. A confirmed query is checked for length, matched, put into tiles and then announced
 * through OnSearchPerformed. Taps on the tiles leave as static events that carry the typed item.
 */
#include "phone/browse/search_ui.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "backend/library/content_library.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/image_manager.h"
#include "foundation/internet_controller.h"
#include "foundation/utf16.h"
#include "phone/framework/mobile_paginator_page.h"
#include "phone/framework/widgets.h"
#include "phone/galleries/item_galleries.h"
#include "phone/hub/video_player_ui_manager.h"

namespace OrvoMobilePlayer::UI {

using OrvoVRPlayer::Library::OrvoPlayerLibrary;

namespace {

// Works byte by byte, so outside ASCII the result depends on the C locale. The unsigned char
// parameter keeps negative values out of std::tolower, where they would be undefined.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool Contains(const std::optional<std::string>& text, const std::string& query) {
  return text && Lower(*text).find(query) != std::string::npos;
}

// Expects q in lower case and tags already narrowed to those whose title matches. An item can
// qualify by its text and again by several tags, so take remembers the ids and adds an item on its
// first hit: a video with kelp in title, description and tag gives one result. Candidates form the
// outer loop, which keeps their order.
template <class T>
List<Model> MatchIn(const List<T>& candidates, const std::string& q, const List<Tag>& tags) {
  List<Model> results;
  std::set<std::string> taken;
  auto take = [&](const std::shared_ptr<T>& item) {
    if (taken.insert(item->id.value_or("")).second) results.push_back(item);
  };
  for (const auto& candidate : candidates) {
    if (Contains(candidate->title, q) || Contains(candidate->description, q)) take(candidate);
    for (const auto& tag : tags) {
      if (OrvoPlayerLibrary::HasTag(*candidate, *tag)) take(candidate);
    }
  }
  return results;
}

}  // namespace

void SearchUI::Start() {
  OnClick(Search, *this, [this] { OnSearchConfirm(); });
  if (auto* hub = VideoPlayerUIManager::Instance()) hub->OnPageChanged.AddListener(this, &SearchUI::OnPageChanged);
  if (auto* field = searchField.Get()) {
    field->onEndEdit.AddListener(*this, [this](std::string text) { OnEndEdit(text); });
    field->onValueChanged.AddListener(*this, [this](std::string text) { OnValueChange(text); });
  }
}

void SearchUI::OnPageChanged(Ipage* page) {
  auto* phonePage = dynamic_cast<MobilePaginatorPage*>(page);
  if (phonePage == nullptr) return;
  std::string placeholder;
  switch (phonePage->pageType) {
    case PanelType::CategoryVideoGallery: lastPanel = 4; placeholder = "Search Experiences"; break;
    case PanelType::CategoryEnvironmentGallery: lastPanel = 10; placeholder = "Search Environments"; break;
    case PanelType::ScenarioGallery: lastPanel = 15; placeholder = "Search Activities"; break;
    // Other pages keep lastPanel, so a search from the about page still covers the gallery shown
    // before it.
    default: break;
  }
  auto* field = searchField.Get();
  if (field == nullptr) return;
  if (!placeholder.empty()) {
    if (auto* label = dynamic_cast<engine::TextGraphic*>(field->placeholder.Get())) label->SetText(placeholder);
  }
  field->SetText("");
}

// Tags are filtered once, before the candidates are scanned. With "MaRiNe", q becomes marine, and
// a video carrying a tag with that title matches even if its own text lacks the word. A panel
// other than 4, 10 or 15, such as the starting 0, gives an empty list.
List<Model> SearchUI::Matches(const std::string& query, int panel) {
  const std::string q = Lower(query);
  List<Tag> tags;
  for (const auto& tag : OrvoPlayerLibrary::GetAllTags()) {
    if (Contains(tag->title, q)) tags.push_back(tag);
  }
  switch (panel) {
    case 4: return MatchIn(OrvoPlayerLibrary::GetVideos(), q, tags);
    case 10: return MatchIn(OrvoPlayerLibrary::GetImages360(), q, tags);
    case 15: return MatchIn(OrvoPlayerLibrary::GetExperiences(), q, tags);
    default: return {};
  }
}

void SearchUI::ShowNoResult() {
  SetShown(NoResultText, true);
}

void SearchUI::OnSearchConfirm() {
  const std::string text = searchField ? searchField->text() : std::string();
  // Two letters such as "ma" are refused here, three go on. The old tiles are removed and all
  // three views hidden, so no earlier results stay beside the message.
  if (orvo::utf16::Length(text) < 3) {
    engine::Log::Info("String short, null or empty.");
    Cleanup();
    SetShown(videosView, false);
    SetShown(environmentsView, false);
    SetShown(experienceView, false);
    ShowNoResult();
    return;
  }
  const auto results = Matches(text, lastPanel);
  // Returning before OnSearchPerformed leaves its listeners uncalled, so the user stays on the
  // gallery with the message.
  if (results.empty()) {
    ShowNoResult();
    return;
  }
  SetShown(NoResultText, false);
  Initialize(results);
  // Comes last, so listeners find the list already filled.
  OnSearchPerformed.Invoke();
}

// Must run after the list's Initialize, since it subscribes to the tiles that GetContent returns
// at that moment. The member pointer lets the video and experience lists share the loop.
void SearchUI::SubscribeTiles(ContentUI& list, void (SearchUI::*handler)(const std::shared_ptr<Model>&)) {
  const auto tiles = list.GetContent();
  engine::Log::Info("added " + std::to_string(tiles.size()));
  for (auto* tile : tiles) {
    engine::Log::Info("Subscribed button");
    tile->GetEvent().AddListener(*this, [this, handler](std::shared_ptr<Model> model) { (this->*handler)(model); });
  }
}

void SearchUI::Initialize(const List<Model>& models) {
  SetShown(NoResultText, false);
  SetShown(videosView, lastPanel == 4);
  SetShown(experienceView, lastPanel == 15);
  SetShown(environmentsView, lastPanel == 10);
  if (lastPanel == 4) {
    if (auto* list = VideoContent.Get()) {
      list->Initialize(models);
      SubscribeTiles(*list, &SearchUI::onVideoButtonSelect);
    }
  } else if (lastPanel == 15) {
    if (auto* list = ExperienceContent.Get()) {
      list->OnContentClicked.RemoveAllListeners();
      list->Initialize(models);
      SubscribeTiles(*list, &SearchUI::onExperienceButtonSelected);
    }
  } else if (lastPanel == 10) {
    if (auto* list = ImageContent.Get()) {
      // Without this a second search would add the listener below again, and one tap would select
      // the image twice.
      list->OnContentClicked.RemoveAllListeners();
      list->Initialize(models);
      list->OnContentClicked.AddListener(*this, [](std::shared_ptr<Model> model) {
        auto image = As<Image360>(model);
        if (!image) return;
        auto* cache = KestrionCommons::Utils::ImageManager::Instance();
        // The cache is asked first, so a picture already on the device opens without the
        // connection check.
        const bool cached = cache != nullptr && cache->IsFileCached(image->ImageUrl().value_or(""));
        auto* probe = KestrionCommons::Utils::InternetController::Instance();
        // A scene without a probe counts as online.
        if (cached || probe == nullptr || probe->ActivityNeedAndHasInternet(true)) {
          EnvironmentsGallery::EnvironmentSelected.Invoke(image);
        }
      });
    }
  }
}

void SearchUI::Cleanup() {
  for (auto* list : {VideoContent.Get(), ImageContent.Get(), ExperienceContent.Get()}) {
    if (list) list->Cleanup();
  }
}

void SearchUI::onVideoButtonSelect(const std::shared_ptr<Model>& model) {
  // Listeners get a video or no call at all: a model that does not convert is logged and dropped.
  auto video = As<Video>(model);
  if (!video) {
    engine::Log::Info("NULL VID!");
    return;
  }
  OnVideoSearchedPressed.Invoke(video);
}

void SearchUI::onExperienceButtonSelected(const std::shared_ptr<Model>& model) {
  auto experience = As<Experience>(model);
  if (!experience) {
    engine::Log::Info("NULL VID!");
    return;
  }
  OnExperienceSearchedPressed.Invoke(experience);
}

void SearchUI::OnImageButtonSelected(const std::shared_ptr<Model>& model) {
  OnEnvironmentSearchedPressed.Invoke(As<Image360>(model));
}

void SearchUI::Fields(engine::FieldVisitor& v) {
  v.Field("searchField", searchField);
  v.Field("Search", Search);
  v.Field("VideoContent", VideoContent);
  v.Field("ImageContent", ImageContent);
  v.Field("ExperienceContent", ExperienceContent);
  v.Field("videosView", videosView);
  v.Field("environmentsView", environmentsView);
  v.Field("experienceView", experienceView);
  v.Field("NoResultText", NoResultText);
  v.Operation("OnSearchConfirm", this, &SearchUI::OnSearchConfirm);
}

}  // namespace OrvoMobilePlayer::UI
