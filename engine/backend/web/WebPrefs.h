// The web build's persistent preferences: one localStorage entry per key under the program's
// name ("<program>.Volume" = "120"),
// each written at once when it changes, so a closed tab never loses progress. An entry that does
// not hold a whole number in range is ignored (the key reads as absent); storage that refuses to
// be read or written (private modes, a full quota) leaves the game playing with its values held
// in memory.
#pragma once

#include <map>
#include <string>

#include "engine/Services.h"

namespace engine::backend::web {

class WebPrefs : public IPrefs {
public:
    // `program` names the entries ("<program>.Key") and starts messages.
    explicit WebPrefs(std::string program);
    [[nodiscard]] int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    [[nodiscard]] bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    void Save() override;
    [[nodiscard]] std::map<std::string, int> All() const override { return values_; }

    // Entries found damaged at start-up, by key; they were left out.
    [[nodiscard]] int Ignored() const { return ignored_; }
    // False once storage refused a write.
    [[nodiscard]] bool Stored() const { return stored_; }

    // A stored value: optional minus sign and decimal digits within int's range, nothing else.
    static bool ParseValue(const std::string& text, int& out);
    static bool ValidKey(const std::string& key);

private:
    void Store(const std::string& key, int value);
    std::string program_, prefix_;
    std::map<std::string, int> values_;
    int ignored_ = 0;
    bool stored_ = true;
};

}  // namespace engine::backend::web
