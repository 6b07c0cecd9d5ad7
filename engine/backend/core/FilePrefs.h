// Native persistent preferences: one text file of "Key=Value" lines in the user's data folder,
// written atomically (a temporary file of each save's own, then rename, then the folder synced) so
// that an interrupted save, or two copies of the game saving at once, never lose or tear the file.
//
// A save is never lost to a bad file or a bad disk:
// - a damaged line (not Key=Value, a value that is no whole number in int's range) drops only
//   that key; the damaged file is kept aside (prefs.txt.corrupt, then .corrupt.2, ...; an older
//   copy is never replaced) and the good values are written back at once; an empty file, or one
//   that does not begin with the program's header line, is damaged too (never a fresh game);
// - when every copy name is taken, the values are read but the damaged file stays as it was and
//   nothing is saved this run (stderr names the folder to clean);
// - a file that is there but cannot be read (permissions, a directory or a pipe in its place) is
//   left untouched: the game plays from memory and saves nothing this run;
// - a save that fails (a read-only or full disk, a directory in the way) keeps the values in
//   memory and is tried again at the next change.
// Each of these is said on stderr and handed to the game as a notice for the player.
// Line endings CRLF, a UTF-8 byte-order mark, spaces round '=' and '#' comment lines are read.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Services.h"

namespace engine::backend {

// $XDG_DATA_HOME/<program>, else ~/.local/share/<program> (created when missing).
std::string DataDir(const std::string& program);

// A key as saves hold it: letters, digits and '_', 1 to 64 of them.
bool ValidPrefKey(std::string_view key);
// A stored value: an optional '-' and decimal digits within int's range, nothing else.
bool ParsePrefValue(std::string_view text, int& out);

class FilePrefs : public IPrefs {
public:
    // A preferences file has a few dozen short lines; anything much larger is not ours.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    enum class Loaded {
        FirstRun,      // no file yet
        Whole,         // every line read
        MovedAside,    // damaged lines were left out and the file was kept aside
        Untouched,     // the file could not be read: left as it was, nothing saved
        NotKeptAside,  // damaged, the rest read, but no copy name was free: left as it was, nothing saved
    };

    // `program` names the file's owner in its first line and in messages.
    FilePrefs(std::string path, std::string program);
    [[nodiscard]] int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    [[nodiscard]] bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    void Save() override;
    [[nodiscard]] std::map<std::string, int> All() const override { return values_; }
    [[nodiscard]] std::string TakeNotice() override { return notices_.Take(); }

    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] Loaded HowLoaded() const { return loaded_; }
    // Where the damaged file was moved (MovedAside only).
    [[nodiscard]] const std::string& AsidePath() const { return aside_; }
    // True while the last save did not reach the disk.
    [[nodiscard]] bool SaveFailing() const { return saveFailing_; }

    struct Parsed {
        std::map<std::string, int> values;
        std::vector<int> badLines;  // 1-based numbers of the lines that were left out
    };
    static Parsed Parse(std::string_view text);
    // Whether the text begins with Header(program).
    static bool HasHeader(std::string_view text, const std::string& program);
    static std::string Serialize(const std::map<std::string, int>& values, const std::string& header);
    // The first line of a program's file.
    static std::string Header(const std::string& program) { return "# " + program + " preferences"; }

    // The notices the player is shown (lines short enough for a phone held upright).
    static constexpr const char* kDamagedNotice = "Part of your save was damaged\nThe rest is loaded, a copy kept";
    static constexpr const char* kUnreadableNotice = "Your save could not be read\nLeft as it is, nothing is saved";
    static constexpr const char* kNotKeptAsideNotice =
        "Your save was loaded, but damaged\nNo copy kept, so nothing is saved";
    static constexpr const char* kSaveFailedNotice = "Your progress could not be saved\nThe game keeps trying";

private:
    void Load();
    void LeaveUntouched(const std::string& why);
    std::string path_;
    std::string program_;
    std::map<std::string, int> values_;
    Loaded loaded_ = Loaded::FirstRun;
    std::string aside_;
    bool saveFailing_ = false;
    NoticeQueue notices_;
};

}  // namespace engine::backend
