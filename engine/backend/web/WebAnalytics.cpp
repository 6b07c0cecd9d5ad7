// Analytics events to the page.
#include "engine/backend/web/WebAnalytics.h"

#include <emscripten.h>

#include "engine/backend/core/FileAnalytics.h"

namespace {

// clang-format off
EM_JS(void, page_analytics, (const char* line), {
    var text = UTF8ToString(line);
    if (typeof Module.onAnalytics === "function") Module.onAnalytics(JSON.parse(text));
    else console.info("analytics " + text);
});
// clang-format on

}  // namespace

namespace engine::backend::web {

// Drops the trailing newline, since the console ends its own lines. page_analytics then parses the
// text for Module.onAnalytics, or logs it when the page defines no such function.
void WebAnalytics::Send(const AnalyticsEvent& e) {
    std::string line = FileAnalytics::ToJsonLine(e);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    page_analytics(line.c_str());
}

}  // namespace engine::backend::web
