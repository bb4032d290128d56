/*
 * Runs the tag part of the upload form: typed text is matched as a prefix against the loaded tags,
 * the matches become option rows, and a picked tag becomes a chip. The rows, the drop-down and a
 * newly written tag all end in additem, which refuses duplicates and then resets the search
 * through clear. The list name mirrors the titles of the rows on screen, so whatever destroys the
 * rows must empty it too. Selected holds the chosen tags and selecteditems their chips, and
 * removeitem has to take an entry out of both.
 */
#include <algorithm>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/json/json_value.h"
#include "backend/spreadsheets/services_local_time.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields_copy.h"
#include "phone/framework/widgets.h"
#include "phone/upload/upload_content.h"
#include "playback/ui_kit/widget_rows.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
namespace ModelNs = KestrionCommons::Firebase::Model;

namespace {

// Changes just the ASCII capitals, so other bytes, UTF-8 sequences included, stay as they are and
// the length is kept. The search relies on that when it compares sizes before lowering.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

void DestroyChildren(const engine::Ref<engine::SceneObject>& parent) {
  auto* p = parent.Get();
  if (p == nullptr) return;
  for (engine::SceneObject* child : p->transform().children()) engine::Destroy(*child);
}

// A copy of the template under the container, first among its siblings.
engine::SceneObject* Copy(const engine::Ref<engine::SceneObject>& templ, const engine::Ref<engine::SceneObject>& parent) {
  // A missing template or container gives null, which the callers check before they fill the copy.
  if (!templ || !parent) return nullptr;
  engine::SceneObject& copy = engine::Instantiate(*templ.Get(), &parent->transform());
  copy.SetActive(true);
  // Each copy goes in front of the earlier ones: tags added as A, B, C are shown as C, B, A.
  copy.transform().SetAsFirstSibling();
  return &copy;
}

void SetLabel(const engine::Ref<engine::StyledText>& label, const std::string& text) {
  if (auto* l = label.Get()) l->SetText(text);
}

}  // namespace

void UploadContent::UpdateTagArea() {
  // A missing input field counts as an empty one.
  const bool empty = !TagName || TagName->text().empty();
  // Text with no option list open means that nothing matched, so the add button is offered.
  if (!IsShown(optionObject) && !empty) SetShown(addTag, true);
  if (empty) {
    SetShown(optionObject, false);
    SetShown(addTag, false);
    SetShown(DropDowntags, true);
    // The rows are destroyed just when name has entries, so repeated calls with an empty field do
    // no further work.
    if (!name.empty()) {
      name.clear();
      DestroyChildren(optionsviewport);
    }
  } else {
    SetShown(DropDowntags, false);
  }
}

void UploadContent::search(const std::string& text) {
  getdata();
  SetShown(optionObject, false);
  name.clear();
  value.clear();
  DestroyChildren(optionsviewport);
  const std::string ql = Lower(text);
  for (const auto& tag : tags) {
    const std::string T = tag->title.value_or("");
    // A title shorter than the typed text cannot begin with it.
    if (T.size() < text.size()) continue;
    const std::string t = Lower(T);
    // Matches at the start of the title, ignoring case: "Be" finds "Beach" because both begin with
    // "be", but not "Cabe". Empty text matches nothing, although an empty prefix would fit every
    // title.
    if (text.empty() || t.compare(0, ql.size(), ql) != 0) {
      allowtag = false;
      continue;
    }
    SetShown(addTag, false);
    allowtag = true;
    engine::Log::Info("allow tag");
    value = t.substr(0, ql.size());
    if (value == ql && allowtag) {
      engine::Log::Info(value + "== " + text);
      SetShown(optionObject, true);
      SetShown(addTag, false);
      // Titles that differ just in case share one row: after "Beach", a tag "beach" is skipped and
      // the row stays bound to the first.
      if (std::find(name.begin(), name.end(), t) != name.end()) continue;
      engine::SceneObject* option = Copy(optiontemplate, optionsviewport);
      if (option == nullptr) continue;
      name.push_back(t);
      if (auto* row = option->GetComponent<DropOptions>()) {
        SetLabel(row->label, T);
        if (auto* toggle = row->additem.Get()) {
          // The listener holds the tag itself, so the row still works if tags is refilled. The
          // toggle's new value is ignored: any change counts as a pick.
          toggle->onValueChanged.AddListener(*this, [this, tag](bool) { additem(tag); });
        }
      }
    }
  }
}

void UploadContent::additem(const std::shared_ptr<Tag>& tag) {
  // The same object is refused here and another object with the same id in the loop below. A tag
  // without an id is compared by object alone.
  if (!tag || std::find(Selected.begin(), Selected.end(), tag) != Selected.end()) return;
  for (const auto& chosen : Selected) {
    if (chosen->id && chosen->id == tag->id) return;
  }
  engine::SceneObject* chip = Copy(selectedtemplate, selectedviewport);
  // The tag is selected even when no chip could be made, so the choice does not depend on the
  // template being wired.
  Selected.push_back(tag);
  if (chip != nullptr) {
    selecteditems.push_back(engine::Ref<engine::SceneObject>(chip));
    if (auto* keyword = chip->GetComponent<selectedKeyword>()) {
      SetLabel(keyword->label, tag->title.value_or(""));
      if (auto* toggle = keyword->removeitem.Get()) {
        toggle->onValueChanged.AddListener(*this, [this, tag](bool) { removeitem(tag); });
      }
    }
  }
  clear();
}

void UploadContent::removeitem(const std::shared_ptr<Tag>& tag) {
  const auto found = std::find(Selected.begin(), Selected.end(), tag);
  if (found == Selected.end()) return;
  Selected.erase(found);
  const std::string title = tag->title.value_or("");
  // A chip does not know its tag, so it is found by its label. With two chips of the same title
  // the first one goes.
  for (auto it = selecteditems.begin(); it != selecteditems.end(); ++it) {
    auto* chip = it->Get();
    auto* keyword = chip != nullptr ? chip->GetComponent<selectedKeyword>() : nullptr;
    if (keyword != nullptr && keyword->label && keyword->label->text() == title) {
      engine::Destroy(*chip);
      // Erasing invalidates the iterator, so the loop has to end right after it.
      selecteditems.erase(it);
      break;
    }
  }
}

void UploadContent::clear() {
  SetShown(addTag, false);
  SetShown(optionObject, false);
  // Set without notifying, so that emptying the field does not count as typing.
  if (auto* field = TagName.Get()) field->SetTextWithoutNotify("");
  name.clear();
  value.clear();
  DestroyChildren(optionsviewport);
}

void UploadContent::UpdateTags() {
  auto* d = DropDowntags.Get();
  // The index is checked against the options, since the drop-down may be empty.
  if (d == nullptr || d->value() < 0 || d->value() >= static_cast<int>(d->options.size())) return;
  const std::string chosen = d->options[static_cast<std::size_t>(d->value())].text;
  SetText(TagNameDropdownlabel, chosen);
  for (const auto& tag : tags) {
    // A tag without a title never equals the chosen text. additem leaves tags unchanged, so the
    // loop can go on after it.
    if (tag->title == chosen) additem(tag);
  }
}

void UploadContent::newitem() {
  auto* users = UserController::Instance();
  if (users == nullptr) return;
  users->WriteNewTag(
      TagName ? TagName->text() : "", [](const std::string& m) { engine::Log::Info("Tag Added : " + m); },
      [](const std::string& m) { engine::Log::Info("Tag Not Added  " + m); });
}

// Works in two waits: first a free id is found, then the record is written under it. A failure in
// either one reaches onError.
void UploadContent::AddTagEntry(std::string title, ResponseCallback onSuccess, TextCallback onError,
                                std::string idToken) {
  // The form may be destroyed during either wait, so the callbacks hold a reference they can test
  // instead of the bare pointer.
  engine::Ref<UploadContent> self(this);
  WithFreeId(
      FirebaseDatabaseOrvovr::TAGSADD_SECTOR,
      [self, title, onSuccess, onError, idToken](std::string id) {
        auto* f = self.Get();
        auto* client = FirebaseDatabaseOrvovr::Instance();
        // If the form has gone before the id arrives, nothing is written and neither callback
        // runs.
        if (f == nullptr || client == nullptr) return;
        ModelNs::Tagadd record;
        ModelNs::Meta meta;
        meta.CreatedBy = f->UserId();
        // A new record has the same user and the same moment for its creation and its last change.
        meta.lastModifiedBy = meta.CreatedBy;
        meta.createDate = KestrionCommons::Services::SystemLocalNow();
        meta.lastModifiedDate = meta.createDate;
        record.meta = meta;
        record.title = title;
        record.id = id;
        client->Writetag(
            record,
            [self, record, onSuccess](const FirebaseResponse& reply) {
              if (!onSuccess) return;
              // The caller hears of the success even if the form is gone. The form is looked up
              // after this call, because the callback itself may close it.
              onSuccess(reply);
              auto* form = self.Get();
              if (form == nullptr) return;
              if (auto* backend = FirebaseDatabaseOrvovr::Instance()) backend->TryUpdateDatabaseLocal();
              form->getdata();
              // Built from the record just written, so the new tag can be selected without waiting
              // for the reloaded list to contain it.
              auto tag = std::make_shared<Tag>();
              tag->id = record.id;
              tag->title = record.title;
              tag->meta = record.meta;
              form->additem(tag);
              // additem returns early for a duplicate without resetting the search, so it is reset
              // here in either case.
              form->clear();
            },
            [onError](const std::string& message) {
              if (onError) onError(message);
            },
            idToken);
      },
      [onError](const std::string& message) {
        if (onError) onError(message);
      });
}

}  // namespace OrvoMobilePlayer::UI
