// The progress popup: the record, the storage's answer, and copying and loading save codes.
#include "game/board/ProgressMenu.h"

#include <set>

#include "game/Narration.h"
#include "game/board/LevelManager.h"
#include "game/board/LevelManager_Internal.h"
#include "game/board/PlayRecord.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"

namespace game {

using namespace board;

namespace {

// The menu's answer line, told aloud as well when it says something.
void SetStatus(engine::Text* status, const std::string& s) {
    SetText(status, s);
    if (!s.empty()) Narration::Tell(s);
}

int Get(const SaveCode::Values& v, const std::string& key) {
    const auto it = v.find(key);
    return it == v.end() ? 0 : it->second;
}

// A level as the game plays it: below 1 is the first.
int LevelOf(const SaveCode::Values& v) {
    return std::max(1, Get(v, "CurrentLevel"));
}

std::string Boosters(const SaveCode::Values& v) {
    std::string s;
    for (int i = 0; i < Booster::kCount; ++i)
        s += (i ? " " : "") + std::to_string(std::max(0, Get(v, "BoosterCount" + std::to_string(i))));
    return s;
}

}  // namespace

std::string ProgressMenu::Changes(const SaveCode::Values& now, const SaveCode::Values& code) {
    std::string s = "LEVEL " + std::to_string(LevelOf(now)) + " TO " + std::to_string(LevelOf(code)) + "\n";
    s += "COINS " + std::to_string(std::max(0, Get(now, "Coin"))) + " TO " +
         std::to_string(std::max(0, Get(code, "Coin"))) + "\n";
    s += "BOOSTERS " + Boosters(now) + " TO " + Boosters(code);
    return s;
}

void ProgressMenu::Update() {
    if (!panel || !panel->gameObject->ActiveSelf()) return;
    SetText(recordText, PlayRecord::Lines());
    const auto& e = engine::Engine::Current();
    SetText(keepText, e.prefs ? e.prefs->KeepState() : std::string());
    std::string text;
    if (asked_ && e.clipboard && e.clipboard->TakeText(text)) {
        asked_ = false;
        Take(text);
    }
}

void ProgressMenu::Open() {
    if (!CharacterManager::isAlive || !panel) return;
    // The menu closes under the popup, as it does for the restart question.
    if (LevelManager::settingsShown) Managers::levelManager->ToggleSettings();
    CancelLoad();
    SetStatus(statusText, "");
    ShowPanel(panel, 0);
    Update();
}

void ProgressMenu::Close() {
    CancelLoad();
    HidePanel(panel);
}

void ProgressMenu::CopyCode() {
    auto& e = engine::Engine::Current();
    if (!e.prefs) return;
    CancelLoad();
    const std::string code = SaveCode::Write(e.prefs->All());
    const bool put = e.clipboard && e.clipboard->Put(code);
    // The code is shown either way: it can be written down where nothing could take it.
    SetText(changesText, code);
    SetStatus(statusText, put ? "SAVE CODE COPIED" : "COPY THIS SAVE CODE");
}

void ProgressMenu::LoadCode() {
    auto& e = engine::Engine::Current();
    CancelLoad();
    if (!e.clipboard) return;
    asked_ = true;
    SetStatus(statusText, "READING THE CLIPBOARD...");
    e.clipboard->Ask();
    Update();
}

void ProgressMenu::Take(const std::string& text) {
    if (text.empty()) {
        SetStatus(statusText, "No save code on the clipboard");
        return;
    }
    const SaveCode::Read read = SaveCode::Parse(text);
    if (read.refusal != SaveCode::Refusal::None) {
        SetStatus(statusText, SaveCode::Message(read.refusal));
        return;
    }
    loaded_ = read.values;
    pending_ = true;
    const auto& e = engine::Engine::Current();
    SetText(changesText, Changes(e.prefs ? e.prefs->All() : SaveCode::Values{}, loaded_));
    SetStatus(statusText, "LOAD THIS SAVE? IT REPLACES YOURS");
    ShowButtons();
}

void ProgressMenu::CancelLoad() {
    asked_ = false;
    pending_ = false;
    loaded_.clear();
    SetText(changesText, "");
    ShowButtons();
}

void ProgressMenu::ShowButtons() {
    if (mainButtons) mainButtons->SetActive(!pending_);
    if (confirmButtons) confirmButtons->SetActive(pending_);
}

void ProgressMenu::ConfirmLoad() {
    auto& e = engine::Engine::Current();
    if (!pending_ || !e.prefs || !CharacterManager::isAlive) return;
    // The device takes the code's save whole: a key the code leaves out was 0 where it was made.
    std::set<std::string> keys;
    for (const auto& [key, value] : e.prefs->All()) keys.insert(key);
    for (const auto& [key, value] : loaded_) keys.insert(key);
    for (const std::string& key : keys) e.prefs->SetInt(key, Get(loaded_, key));
    e.prefs->Save();
    if (e.onPrefsWritten) e.onPrefsWritten();
    pending_ = false;
    loaded_.clear();

    // What the game holds in memory follows the loaded save; the level it names starts afresh.
    LevelManager* lm = Managers::levelManager;
    LevelManager::coin = SavedCount("Coin");
    LevelManager::attempt = SavedCount("Attempt");
    lm->DisplayCoinText();
    SoundManager::soundOff = PrefInt("SoundOff") == 1 ? 1 : -1;
    Managers::soundManager->UpdateVolume();
    Managers::soundManager->UpdateSprites();
    if (auto* mark = Managers::soundManager->noSoundSymbol) mark->SetActive(SoundManager::soundOff == 1);
    SceneManager::hapticOff = PrefInt("HapticOff") != 0 ? 1 : 0;
    if (auto* mark = Managers::sceneManager->noHapticSymbol) mark->SetActive(SceneManager::hapticOff != 0);
    SetStatus(statusText, "SAVE LOADED");
    ShowButtons();
    HidePanel(panel);
    // Started on the level's manager: this popup's object goes off as it fades out.
    lm->StartSequence(lm->Restart_());
}

}  // namespace game
