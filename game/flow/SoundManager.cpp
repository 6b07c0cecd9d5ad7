// Sound sources, the sound switch and the coin sounds in turn.
#include "game/flow/SoundManager.h"

#include "game/GameCommon.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"

namespace game {

// soundOff holds -1 for on and 1 for off, which lets a change of sign flip the switch.
void SoundManager::ResetStatics() {
    soundOff = -1;
    soundVolume = 1;
    coinIndex = 0;
}

void SoundManager::Awake() {
    ResetStatics();
    // Only 1 means off; any other stored value (a damaged 5 as well) is on, so the switch always
    // flips between the two.
    soundOff = engine::Engine::Current().prefs->GetInt("SoundOff") == 1 ? 1 : 0;
    if (noSoundSymbol) noSoundSymbol->SetActive(soundOff == 1);
    // The 0 must become -1 before the volumes are worked out: negating 0 would leave the switch
    // stuck, and UpdateVolume would give half volume.
    if (soundOff == 0) soundOff = -1;
    UpdateVolume();
    UpdateSprites();
}

void SoundManager::UpdateVolume() {
    // Maps the switch to a volume: -1 gives 2 * 0.5 = 1, and 1 gives 0.
    soundVolume = static_cast<float>(1 - soundOff) * 0.5f;
    auto set = [](engine::AudioSource* s, float v) {
        if (s) s->volume = v;
    };
    set(finishLevel, soundVolume);
    set(click, soundVolume);
    set(startGame, soundVolume * 0.468f);
    set(gameOver, soundVolume);
    set(complete, soundVolume);
    set(hammer, soundVolume);
    set(wrong, soundVolume);
    set(swap, soundVolume);
    set(tileUnlock, soundVolume);
    set(boxClose, soundVolume);
    set(laceFlying, soundVolume);
    set(shoeFinish, soundVolume);
    set(shoeLanding, soundVolume);
    set(pickUp, soundVolume);
    set(laceArrive, soundVolume);
    set(dropRefused, soundVolume);
    set(shuffle, soundVolume);
    set(pack, soundVolume);
    for (auto* c : coins) set(c, soundVolume);
}

void SoundManager::UpdateSprites() {
    if (soundBtnImg) soundBtnImg->sprite = soundOff == 1 ? soundOffSprite : soundOnSprite;
}

void SoundManager::ToggleSound() {
    soundOff = -soundOff;
    if (noSoundSymbol) noSoundSymbol->SetActive(soundOff == 1);
    if (btnSoundAnim) btnSoundAnim->SetTrigger("Tap");
    // The volumes change before the click plays, so a tap that turns the sound on is heard and one
    // that turns it off is silent.
    UpdateVolume();
    engine::Engine::Current().prefs->SetInt("SoundOff", soundOff);
    if (click) click->Play();
    Haptic(engine::HapticKind::LightImpact);
}

void SoundManager::Save() {
    engine::Engine::Current().prefs->SetInt("SoundOff", soundOff);
}

void SoundManager::Init() {}

void SoundManager::PlayCoinSound() {
    if (coins.empty()) return;
    // The sources take turns and wrap around: with three, successive calls play 0, 1, 2 and 0
    // again. The empty check above also keeps the remainder below from dividing by zero.
    coins[static_cast<size_t>(coinIndex)]->Play();
    coinIndex = (coinIndex + 1) % static_cast<int>(coins.size());
}

// The caller names the member, as in Play(&SoundManager::hammer), and it is looked up on the
// registered manager at the time of the call, so the caller needs no null checks.
void SoundManager::Play(engine::AudioSource* SoundManager::*source) {
    if (Managers::soundManager)
        if (engine::AudioSource* s = Managers::soundManager->*source) s->Play();
}

}  // namespace game
