// The settings menu's switches show their state: on, the button in its colour and its label
// "... ON"; off, the button grey and crossed out and its label "... OFF", whether the player
// flipped it or the preference came saved.
#include <gtest/gtest.h>

#include "app/Driver.h"
#include "app/Palette.h"
#include "engine/UI.h"

namespace {

TEST(SettingsSwitches, EachShowsItsStateByColourCrossAndWord) {
    const struct {
        const char* button;
        const char* cross;
        const char* key;
        int savedOn, savedOff;  // the preference's value while the switch is on, and off
        const char* name;
    } switches[] = {{"btnSound", "noSound", "SoundOff", -1, 1, "SOUND"},
                    {"btnHaptic", "noHaptic", "HapticOff", 0, 1, "HAPTICS"},
                    {"btnColorBlind", "noColorBlind", "ColorBlind", 1, 0, "MARKS"}};
    for (const auto& sw : switches) {
        for (const bool savedOn : {false, true}) {
            SCOPED_TRACE(std::string(sw.button) + (savedOn ? " saved on" : " saved off"));
            app::Driver::Options o;
            o.game.assetsDir = std::string(EYELET_TEST_DATA) + "/assets";
            o.prefs[sw.key] = savedOn ? sw.savedOn : sw.savedOff;
            app::Driver d(o);
            ASSERT_TRUE(d.Ok()) << d.Error();
            d.StepSeconds(3);
            ASSERT_TRUE(d.PressButton("btnSettings"));
            d.StepSeconds(1);
            const engine::GameObject* cross = d.Engine().scene.Find(sw.cross);
            const engine::GameObject* button = d.Engine().scene.Find(sw.button);
            const engine::GameObject* label = d.Engine().scene.Find(std::string(sw.button) + "Label");
            ASSERT_TRUE(cross && button && label);
            ASSERT_TRUE(button->ActiveInHierarchy()) << "the menu is open";
            const auto expectShown = [&](bool on) {
                EXPECT_EQ(cross->ActiveInHierarchy(), !on);
                EXPECT_EQ(label->Get<engine::Text>()->text, std::string(sw.name) + (on ? " ON" : " OFF"));
                const engine::Color c = button->Get<engine::Image>()->color;
                const engine::Color off = app::palette::kSwitchOff;
                EXPECT_EQ(c.r == off.r && c.g == off.g && c.b == off.b, !on) << "the plate's colour";
            };
            expectShown(savedOn);
            ASSERT_TRUE(d.PressButton(sw.button));
            d.Step();
            expectShown(!savedOn);
            EXPECT_EQ(d.Prefs().GetInt(sw.key) == sw.savedOn, !savedOn);
        }
    }
}

}  // namespace
