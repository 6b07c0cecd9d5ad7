// Motion kept small: over the whole of each motion that moves, swells or shakes, the calm form
// keeps things at their size and place (a shoe or box may still shrink away or grow in, never past
// its size), while what tells what happened by opacity, glow or the lid still does.
#include <gtest/gtest.h>

#include <string>

#include "app/look/Motions.h"

namespace app::look {
namespace {

struct Case {
    MotionSet set;
    const char* state;
    const char* previous;
};

TEST(CalmMotions, NothingSwellsShakesOrOvershoots) {
    const Case cases[] = {
        {MotionSet::Ui, "Tap", ""},
        {MotionSet::Ui, "Add", ""},
        {MotionSet::Ui, "Warning", ""},
        {MotionSet::Ui, "Activate", ""},
        {MotionSet::UiShowHide, "Appear", ""},
        {MotionSet::UiShowHide, "Warning", ""},
        {MotionSet::Shoe, "Finished", ""},
        {MotionSet::Shoe, "Shake", ""},
        {MotionSet::Shoe, "Appear", ""},
        {MotionSet::Shoebox, "Open", ""},
        {MotionSet::Shoebox, "Close", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state));
        bool movedBefore = false;
        for (float t = 0; t < 2.0f; t += 1.0f / 60) {
            const Motion full = Evaluate(c.set, c.state, t, c.previous);
            const Motion calm = Calm(c.set, c.state, full);
            movedBefore = movedBefore || full.scale.x > 1.001f || full.scale.y > 1.001f || full.offset.x != 0 ||
                          full.offset.y != 0 || full.euler.y != 0 || full.hingeAngle > kLidOpenDegrees;
            EXPECT_LE(calm.scale.x, 1.0f) << t;
            EXPECT_LE(calm.scale.y, 1.0f) << t;
            EXPECT_EQ(calm.offset.x, 0.0f) << t;
            EXPECT_EQ(calm.offset.y, 0.0f) << t;
            EXPECT_LE(calm.hingeAngle, kLidOpenDegrees) << t;
            if (c.set != MotionSet::Shoebox) {
                EXPECT_EQ(calm.euler.y, 0.0f) << t;
            }
            EXPECT_EQ(calm.alpha, full.alpha) << t;
            EXPECT_EQ(calm.glow, full.glow) << t;
            EXPECT_EQ(calm.flash, full.flash) << t;
        }
        EXPECT_TRUE(movedBefore) << "the full motion moves, so the case shows the calm form at work";
    }
}

}  // namespace
}  // namespace app::look
