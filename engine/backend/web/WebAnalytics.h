// Analytics in the browser: each event as one JSON line on the console (the page may forward it).
#pragma once

#include "engine/Services.h"

namespace engine::backend::web {

class WebAnalytics : public IAnalytics {
public:
    void Send(const AnalyticsEvent& e) override;
};

}  // namespace engine::backend::web
