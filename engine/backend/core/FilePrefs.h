// Native persistent preferences: one text file of "Key=Value" lines in the user's data folder,
// written atomically (a temporary file, then rename) so that an interrupted save never loses or
// damages the last good one. A damaged file is moved aside and the game starts as on a first run.
#pragma once

#include <map>
#include <string>

#include "engine/Services.h"

namespace engine::backend {

// $XDG_DATA_HOME/<program>, else ~/.local/share/<program> (created when missing).
std::string DataDir(const std::string& program);

class FilePrefs : public IPrefs {
public:
    // `program` names the file's owner in its first line and in messages.
    FilePrefs(std::string path, std::string program);
    [[nodiscard]] int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    [[nodiscard]] bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    void Save() override;
    [[nodiscard]] std::map<std::string, int> All() const override { return values_; }
    [[nodiscard]] const std::string& Path() const { return path_; }
    // True when the file on disk was damaged and was moved aside at load.
    [[nodiscard]] bool MovedAside() const { return movedAside_; }

    // Parses the file format; false when any line is malformed. A first line equal to `header`
    // is the file's title, not a value.
    static bool Parse(const std::string& text, std::map<std::string, int>& out, const std::string& header = "");
    static std::string Serialize(const std::map<std::string, int>& values, const std::string& header = "");
    // The first line of a program's file.
    static std::string Header(const std::string& program) { return "# " + program + " preferences"; }

private:
    void Load();
    std::string path_;
    std::string program_;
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
