// Analytics of the native build: one JSON line per event, appended to a file in the user's data
// folder. The file is bounded: past a size it is rotated (the one older file is replaced), and a
// line is written whole or not at all, so a failed write never runs into the next line.
#pragma once

#include <cstddef>
#include <string>

#include "engine/Services.h"

namespace engine::backend {

class FileAnalytics : public IAnalytics {
public:
    // A year of daily play is some hundred kilobytes of events.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    // `program` names the game in messages.
    FileAnalytics(std::string path, std::string program, size_t maxBytes = kMaxFileBytes)
        : path_(std::move(path)), program_(std::move(program)), maxBytes_(maxBytes) {}
    void Send(const AnalyticsEvent& e) override;
    static std::string ToJsonLine(const AnalyticsEvent& e);
    // Where the rotated file goes.
    [[nodiscard]] std::string OldPath() const { return path_ + ".1"; }

private:
    std::string path_;
    std::string program_;
    size_t maxBytes_;
    bool told_ = false;
};

}  // namespace engine::backend
