// The progress popup the settings menu opens: the record of play, whether the storage will be
// kept, and the save code. "Copy save code" hands the code to the clipboard (or share sheet) and
// shows it; "Load save code" reads one from the clipboard, says what it would change, and writes
// nothing until the player confirms. A refused code is told in one line and changes nothing.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "game/board/SaveCode.h"

namespace game {

class ProgressMenu : public engine::ComponentT<ProgressMenu> {
public:
    engine::Panel* panel = nullptr;
    engine::Text* recordText = nullptr;
    engine::Text* keepText = nullptr;
    engine::Text* statusText = nullptr;   // one line: copied, refused, or the question
    engine::Text* changesText = nullptr;  // what a code would change, while it waits
    engine::GameObject* mainButtons = nullptr;
    engine::GameObject* confirmButtons = nullptr;

    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override;

    void Open();
    void Close();
    void CopyCode();
    void LoadCode();
    // Writes the waiting code's values and starts the level they name.
    void ConfirmLoad();
    void CancelLoad();

    [[nodiscard]] bool Waiting() const { return pending_; }
    // The lines that say what loading `code` would change from `now`: level, coins, boosters.
    [[nodiscard]] static std::string Changes(const SaveCode::Values& now, const SaveCode::Values& code);

private:
    void Take(const std::string& text);
    void ShowButtons();
    bool asked_ = false;
    bool pending_ = false;
    SaveCode::Values loaded_;
};

}  // namespace game
