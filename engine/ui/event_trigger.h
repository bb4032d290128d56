// Pointer events of an object as scene-set events.
#pragma once

#include <vector>

#include "engine/ui/event_system.h"
#include "engine/data/fields.h"
#include "engine/ui/event.h"

namespace engine {

// Turns the pointer events of its object into events whose listeners the scene sets (a tile area's
// drag start and end calling a gallery's operations, say).
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
 public:
  // Drag follows PointerClick without a number of its own and so is 5; 6, 8 and 11 are left
  // without a name. The value goes through Entry's fields, so a renumbered name would give entries
  // stored by number another event.
  enum class EventType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Scroll = 7, Select = 9, Deselect = 10,
                         InitializePotentialDrag = 12, BeginDrag = 13, EndDrag = 14 };
  // One event and the listeners to call for it.
  struct Entry {
    EventType eventID = EventType::PointerClick;
    UiEvent<> callback;
    void Fields(FieldVisitor& v) {
      v.Field("eventID", eventID);
      v.Field("callback", callback);
    }
  };

  // Several entries may name the same event: Raise calls them in list order. An event that no
  // entry names has no effect here.
  std::vector<Entry> triggers;

  // The handlers drop the event data, since UiEvent<> calls its listeners without arguments; a
  // listener that needs the pointer's position has to get it elsewhere.
  void OnPointerEnter(PointerEventData&) override { Raise(EventType::PointerEnter); }
  void OnPointerExit(PointerEventData&) override { Raise(EventType::PointerExit); }
  void OnPointerDown(PointerEventData&) override { Raise(EventType::PointerDown); }
  void OnPointerUp(PointerEventData&) override { Raise(EventType::PointerUp); }
  void OnPointerClick(PointerEventData&) override { Raise(EventType::PointerClick); }
  void OnInitializePotentialDrag(PointerEventData&) override { Raise(EventType::InitializePotentialDrag); }
  void OnBeginDrag(PointerEventData&) override { Raise(EventType::BeginDrag); }
  void OnDrag(PointerEventData&) override { Raise(EventType::Drag); }
  void OnEndDrag(PointerEventData&) override { Raise(EventType::EndDrag); }
  void OnScroll(PointerEventData&) override { Raise(EventType::Scroll); }
  void OnSelect() override { Raise(EventType::Select); }
  void OnDeselect() override { Raise(EventType::Deselect); }

  void Fields(FieldVisitor& v) override { v.Field("triggers", triggers); }

 private:
  // Linear search over the entries, without stopping at the first match.
  void Raise(EventType type) {
    // Goes by index and reads the size anew each round, so no iterator is held across a callback.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
      if (triggers[i].eventID == type) triggers[i].callback.Invoke();
    }
  }
};

}  // namespace engine
