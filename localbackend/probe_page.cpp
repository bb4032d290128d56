/*
 * Builds one fixed HTML page on the first call and returns the same string by reference from then
 * on.
 */
#include "probe_page.h"

namespace localbackend {

const std::string& ProbePage() {
  static const std::string page = [] {
    std::string html =
        "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>OrvoVR local backend</title></head>\n"
        "<body><h1>OrvoVR local backend</h1><p>The services are up.</p>\n";
    // Filler so that the page weighs 8 KiB.
    html += "<!--";
    while (html.size() < 8 * 1024 - 20) html += " probe";
    // These 20 characters are what the loop left room for; it stops at 8172 to 8177, so the page
    // ends at 8192 to 8197 bytes.
    html += " -->\n</body></html>\n";
    return html;
  }();
  return page;
}

}  // namespace localbackend
