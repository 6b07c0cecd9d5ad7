// Small helpers shared by the LevelManager source files: preferences, texts, triggers, panel
// fades and sounds, each tolerant of a field the scene left empty.
#pragma once

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace game::board {

inline int PrefInt(const std::string& key) {
    const auto& p = engine::Engine::Current().prefs;
    return p ? p->GetInt(key) : 0;
}

// A saved count (coins, attempts, boosters) is never below 0: a damaged or edited save reads as
// the nearest sound value.
inline int SavedCount(const std::string& key) {
    return std::max(0, PrefInt(key));
}

// One more, staying at the int limit instead of wrapping round (a counter that grows across runs).
inline int OneMore(int n) {
    return n < std::numeric_limits<int>::max() ? n + 1 : n;
}

inline void SetPref(const std::string& key, int value) {
    if (auto& p = engine::Engine::Current().prefs) p->SetInt(key, value);
}

inline void SetText(engine::Text* t, const std::string& s) {
    if (t) t->text = s;
}

inline void Trigger(engine::Animator* a, const char* name) {
    if (a) a->SetTrigger(name);
}

inline void Play(engine::AudioSource* s) {
    if (s) s->Play();
}

inline float Alpha(const engine::Panel* p) {
    return p ? p->alpha : 0.0f;
}

// Through the scene manager's fades (LevelManager.cpp).
void ShowPanel(engine::Panel* p, float delay);
void HidePanel(engine::Panel* p);

// The whole text as a decimal int (an optional leading '-'); false for anything else.
inline bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The text of a tile's first child (the price of a tile for sale, the number of a locked one).
inline engine::Text* FirstChildText(const engine::GameObject* obj) {
    if (!obj) return nullptr;
    engine::GameObject* child = obj->Child(0);
    return child ? child->GetInChildren<engine::Text>() : nullptr;
}

}  // namespace game::board
