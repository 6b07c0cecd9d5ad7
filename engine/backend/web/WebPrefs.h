// The web build's persistent preferences: one localStorage entry per key under the program's
// name ("<program>.Volume" = "3"), each written at once when it changes, so a closed tab never
// loses progress. An entry that does not hold a whole number in range is ignored (the key reads
// as absent); under a key the game writes, its text is kept first under "<program>-damaged.<key>"
// and the player told. Storage that is missing or refuses to be read or written (private modes, a
// full quota, storage switched off) leaves the game playing with its values held in memory, and the
// player is told once that the progress will not be kept; the next change tries again.
#pragma once

#include <map>
#include <string>

#include "engine/Services.h"

namespace engine::backend::web {

class WebPrefs : public IPrefs {
public:
    // `program` is the prefix of every entry and names the game in messages.
    explicit WebPrefs(std::string program);
    [[nodiscard]] int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    [[nodiscard]] bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    void Save() override;
    [[nodiscard]] std::map<std::string, int> All() const override { return values_; }
    [[nodiscard]] std::string TakeNotice() override { return notices_.Take(); }
    // The browser's answer to keeping the storage, asked at start.
    [[nodiscard]] std::string KeepState() const override;

    static constexpr const char* kNotKeptNotice = "Your progress will not be kept\nBrowser storage is off or full";

private:
    void Store(const std::string& key, int value);
    std::string KeepCopy(const std::string& key, const std::string& text);
    void Refused(const std::string& what);
    std::string program_;
    std::string prefix_;
    std::map<std::string, int> values_;
    bool stored_ = true;
    NoticeQueue notices_;
};

}  // namespace engine::backend::web
