// Sound effects, one audio source per effect and the coin sounds in turn, and the sound switch.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

class SoundManager : public engine::ComponentT<SoundManager> {
public:
    static inline int soundOff = -1;
    static inline float soundVolume = 1;
    static inline int coinIndex = 0;

    engine::Image* soundBtnImg = nullptr;
    std::string soundOnSprite = "sound";
    std::string soundOffSprite = "soundOff";
    engine::Animator* btnSoundAnim = nullptr;
    engine::GameObject* noSoundSymbol = nullptr;

    engine::AudioSource* finishLevel = nullptr;
    engine::AudioSource* complete = nullptr;
    engine::AudioSource* click = nullptr;
    engine::AudioSource* startGame = nullptr;
    engine::AudioSource* gameOver = nullptr;
    engine::AudioSource* wrong = nullptr;
    std::vector<engine::AudioSource*> coins;
    engine::AudioSource* hammer = nullptr;
    engine::AudioSource* swap = nullptr;
    engine::AudioSource* tileUnlock = nullptr;
    engine::AudioSource* boxClose = nullptr;
    engine::AudioSource* laceFlying = nullptr;
    engine::AudioSource* shoeFinish = nullptr;
    engine::AudioSource* shoeLanding = nullptr;
    // The game's further sounds: a shoe lifted, a lace settling in its slot, a drop the board
    // refuses, a shuffled dock and a packed box leaving the table.
    engine::AudioSource* pickUp = nullptr;
    engine::AudioSource* laceArrive = nullptr;
    engine::AudioSource* dropRefused = nullptr;
    engine::AudioSource* shuffle = nullptr;
    engine::AudioSource* pack = nullptr;

    void Awake() override;
    // Puts every shared value back as a new run of the game has it: the one reset of this
    // manager's statics, run by its creation step and by the test scenes.
    static void ResetStatics();
    void UpdateVolume();
    void UpdateSprites();
    void ToggleSound();
    void Save();
    void Init();
    void PlayCoinSound();

    // Plays one of the sources above, when the scene has a sound manager and that source.
    static void Play(engine::AudioSource* SoundManager::*source);
};

}  // namespace game
