// Native persistent preferences: one text file of "Key=Value" lines in the user's data folder,
// written atomically (a temporary file, then rename) so that an interrupted save never loses or
// damages the last good one. A damaged file is moved aside and the game starts as on a first run.
#pragma once

#include <map>
#include <string>

#include "engine/Services.h"

namespace engine::backend {

// $XDG_DATA_HOME/eyelet, else ~/.local/share/eyelet (created when missing).
std::string DataDir();

class FilePrefs : public IPrefs {
public:
    explicit FilePrefs(std::string path);
    [[nodiscard]] int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    [[nodiscard]] bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    void Save() override;
    [[nodiscard]] std::map<std::string, int> All() const override { return values_; }
    [[nodiscard]] const std::string& Path() const { return path_; }
    // True when the file on disk was damaged and was moved aside at load.
    [[nodiscard]] bool MovedAside() const { return movedAside_; }

    // Parses the file format; false when any line is malformed.
    static bool Parse(const std::string& text, std::map<std::string, int>& out);
    static std::string Serialize(const std::map<std::string, int>& values);

private:
    void Load();
    std::string path_;
    std::map<std::string, int> values_;
    bool movedAside_ = false;
};

// Appends one JSON line per analytics event to a file.
class FileAnalytics : public IAnalytics {
public:
    explicit FileAnalytics(std::string path) : path_(std::move(path)) {}
    void Send(const AnalyticsEvent& e) override;
    static std::string ToJsonLine(const AnalyticsEvent& e);

private:
    std::string path_;
};

}  // namespace engine::backend
