/*
 * Hooks a button to the browser; address and program are read at the click, not at Start.
 */
#include "playback/ui_kit/widget_link.h"

#include "engine/services/open_url.h"

void GoToURL::Start() {
  if (engine::Button* b = button.Get()) b->onClick.AddListener(*this, [this] { engine::OpenUrlInBrowser(URL, browser.c_str()); });
}

void GoToURL::Fields(engine::FieldVisitor& v) {
  v.Field("URL", URL);
  v.Field("button", button);
}
