// The shared frame step: pointer events between frames become one pointer state per frame, so a
// quick tap is never lost, and frame times are measured and clamped; the main loops' GameLoop
// hands the engine what a platform gathered, and says when a loop may sleep and for how long.
#include "app/RunFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// One row of the table: what arrives and what the game must read back. seen may be longer than
// frames, and the extra frames then get no new events and only drain what is still queued: "du"
// fills one frame but needs two reads, D at 0 and U at 1.
struct PointerCase {
    const char* name;
    // Per frame, the events that arrived before it: 'd' down, 'm' move, 'u' up, each at x = its
    // position in the string of that frame plus 10 * frame.
    std::vector<std::string> frames;
    // Per frame, what the game reads: 'D' down, 'A' down with another finger's press, or 'U' up,
    // and the x it sees.
    std::vector<std::pair<char, float>> seen;
};

class PointerQueueTable : public testing::TestWithParam<PointerCase> {};

TEST_P(PointerQueueTable, GivesOnePressOrReleasePerFrame) {
    const PointerCase& c = GetParam();
    app::PointerQueue q;
    for (size_t f = 0; f < c.seen.size(); ++f) {
        if (f < c.frames.size()) {
            const std::string& events = c.frames[f];
            for (size_t i = 0; i < events.size(); ++i) {
                const Vec2 p{static_cast<float>(10 * f + i), 5};
                if (events[i] == 'd') q.Down(p);
                if (events[i] == 'm') q.Move(p);
                if (events[i] == 'u') q.Up(p);
            }
        }
        const engine::PointerState s = q.Next();
        EXPECT_EQ(s.pressedAgain ? 'A' : s.down ? 'D' : 'U', c.seen[f].first) << c.name << ", frame " << f;
        EXPECT_FLOAT_EQ(s.pos.x, c.seen[f].second) << c.name << ", frame " << f;
    }
    EXPECT_EQ(q.Pending(), 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    RunFrame, PointerQueueTable,
    testing::Values(
        PointerCase{"a tap inside one frame is a press, then a release", {"du"}, {{'D', 0}, {'U', 1}}},
        PointerCase{"a press is seen where it happened, later moves next frame", {"dmm"}, {{'D', 0}, {'D', 2}}},
        PointerCase{
            "moves between frames count by their last position", {"d", "mmm", ""}, {{'D', 0}, {'D', 12}, {'D', 12}}},
        PointerCase{"two taps inside one frame are two taps", {"dudu"}, {{'D', 0}, {'U', 1}, {'D', 2}, {'U', 3}}},
        PointerCase{"a release and a new press inside one frame", {"d", "ud"}, {{'D', 0}, {'U', 10}, {'D', 11}}},
        PointerCase{
            "a second press while down is told, where it happened", {"d", "d", "u"}, {{'D', 0}, {'A', 10}, {'U', 20}}},
        PointerCase{"moves after a second press wait a frame", {"d", "dmm"}, {{'D', 0}, {'A', 10}, {'D', 12}}},
        PointerCase{"a release without a press changes nothing", {"u", "m"}, {{'U', 0}, {'U', 10}}},
        PointerCase{"moves before a press set where it lands", {"mmd"}, {{'D', 2}}}),
    [](const testing::TestParamInfo<PointerCase>& param) { return "Case" + std::to_string(param.index); });

TEST(RunFrame, PointerQueueKnowsWhereItEnds) {
    app::PointerQueue q;
    q.Down({1, 1});
    q.Up({1, 1});
    // WillBeDown answers for the end of the queue, not for the next state: down then up ends up,
    // although the Next call below still returns the press.
    EXPECT_FALSE(q.WillBeDown());
    EXPECT_TRUE(q.Next().down);
    EXPECT_FALSE(q.WillBeDown());
    q.Down({2, 2});
    EXPECT_TRUE(q.WillBeDown());
}

TEST(RunFrame, FrameClockStartsAtTheTargetAndClampsStalls) {
    app::FrameClock clock(0.1f);
    EXPECT_FLOAT_EQ(clock.Tick(100.0, 60), 1.0f / 60.0f);
    EXPECT_NEAR(clock.Tick(100.02, 60), 0.02f, 1e-5f);
    // 105.0 - 100.02 is 4.98 seconds, cut to the 0.1 given to the constructor.
    EXPECT_FLOAT_EQ(clock.Tick(105.0, 60), 0.1f) << "a stalled tab is one short step";
    EXPECT_FLOAT_EQ(clock.Tick(105.0, 60), 0.0f) << "no time, no step";
    EXPECT_FLOAT_EQ(clock.Tick(104.0, 60), 0.0f) << "a clock going back never gives a negative step";
    clock.Reset();
    // Reset drops the remembered time, so this tick counts as a first one and returns one frame at
    // the target rate, here 1/30.
    EXPECT_FLOAT_EQ(clock.Tick(500.0, 30), 1.0f / 30.0f) << "after a reset the gap is not counted";
    EXPECT_NEAR(clock.Tick(500.01, 30), 0.01f, 1e-5f);
}

TEST(RunFrame, StepsTheEngineWithTheMeasuredTimeAndThePointer) {
    engine::Engine e;
    app::FrameClock clock;
    app::PointerQueue q;
    q.Down({30, 40});
    q.Up({30, 40});
    app::RunFrame(e, clock, q, 10.0);
    EXPECT_EQ(e.frameCount, 1);
    EXPECT_FLOAT_EQ(e.deltaTime, 1.0f / 60.0f);
    EXPECT_TRUE(e.input.pressed);
    EXPECT_FLOAT_EQ(e.input.position.x, 30);
    // Nothing new was queued: the release left over from the first frame is what this one reads.
    app::RunFrame(e, clock, q, 10.05);
    EXPECT_NEAR(e.deltaTime, 0.05f, 1e-5f);
    EXPECT_TRUE(e.input.released);
    e.paused = true;
    app::RunFrame(e, clock, q, 10.1);
    EXPECT_FLOAT_EQ(e.deltaTime, 0.0f) << "a paused game stands still";
}

TEST(RunFrame, GameLoopHandsTheEngineWhatThePlatformGathered) {
    engine::Engine e;
    engine::GameObject* field = e.scene.Create("field");
    auto* input = field->Add<engine::InputField>();
    auto* canvas = e.scene.Create("canvas")->Add<engine::RectTransform>();
    canvas->stretch = true;
    app::GameLoop loop(e);
    using Kind = engine::PointerEvent::Kind;
    const engine::Insets notch{0, 141, 0, 102};
    loop.Frame({{{Kind::Down, {30, 40}}, {Kind::Up, {30, 40}}}, "12\b3", 390, 844, 10.0, notch, {}});
    EXPECT_EQ(canvas->safeArea, notch) << "the safe area reaches the interface's root";
    EXPECT_EQ(e.screenWidth, 390);
    EXPECT_EQ(e.screenHeight, 844);
    EXPECT_EQ(input->text, "13") << "typed text, backspace included, reaches the shown field";
    EXPECT_TRUE(e.input.pressed);
    loop.Frame({{}, "", 0, -5, 10.02, {}, {}});
    EXPECT_TRUE(e.input.released) << "the release of a quick tap is seen a frame later";
    EXPECT_EQ(e.screenWidth, 1) << "a picture of no size is drawn at one pixel";
    EXPECT_EQ(e.screenHeight, 1);

    loop.SetHidden(true);
    const double time = e.time;
    loop.Frame({{}, "", 390, 844, 11.0, {}, {}});
    EXPECT_EQ(e.time, time) << "a hidden game stands still";
    loop.SetHidden(false);
    loop.Frame({{}, "", 390, 844, 50.0, {}, {}});
    EXPECT_FLOAT_EQ(e.deltaTime, 1.0f / 60.0f) << "the hidden time is not a frame";
}

TEST(RunFrame, GameTimeMovesInEqualStepsWhateverTheScreensRate) {
    const float step = 1.0f / 60.0f;
    const struct {
        float backlog;
        int steps;
    } cases[] = {{0, 0},           {-0.01f, 0},   {step * 0.4f, 0}, {step * 0.6f, 1}, {step, 1},
                 {step * 1.4f, 1}, {step * 2, 2}, {0.1f, 6},        {5.0f, 6}};
    for (const auto& c : cases) EXPECT_EQ(app::StepsFor(c.backlog, step, 6), c.steps) << c.backlog;

    // A second of frames at 120, 60 (with a jittery clock) and 30 a second: 60 steps of 1/60 s.
    for (const double rate : {120.0, 60.0, 30.0}) {
        engine::Engine e;
        app::GameLoop loop(e);
        int steps = 0;
        double now = 3.0;
        for (int f = 0; f <= static_cast<int>(rate); ++f) {
            steps += loop.Frame({{}, "", 390, 844, now, {}, {}});
            EXPECT_FLOAT_EQ(e.deltaTime, step);
            now += 1.0 / rate + (rate == 60.0 ? ((f % 3) - 1) * 0.003 : 0.0);
        }
        EXPECT_NEAR(steps, 61, 1) << rate << " frames a second";
        EXPECT_NEAR(e.time, steps * step, 1e-4);
    }
}

// A renderer that draws only when told, and a sound that plays while told: what decides sleep.
struct StillRenderer : engine::IRenderer {
    bool drawing = false;
    void Draw(engine::Engine&) override {}
    [[nodiscard]] bool DrewLastFrame() const override { return drawing; }
};
struct SoundThatPlays : engine::IAudio {
    bool playing = false;
    void Play(const std::string&, float) override {}
    [[nodiscard]] bool Playing() const override { return playing; }
};
class Owner : public engine::ComponentT<Owner> {
public:
    // An input of its own half done (the keyboard's finger between its press and release).
    bool busy = false;
    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override {
        if (busy) engine::Engine::Current().wantsNextFrame = true;
    }
};

struct SleepTest : ::testing::Test {
    engine::Engine e;
    StillRenderer* renderer = nullptr;
    SoundThatPlays* sound = nullptr;
    Owner* owner = nullptr;
    app::GameLoop loop{e};
    double now = 10.0;
    void SetUp() override {
        auto r = std::make_unique<StillRenderer>();
        renderer = r.get();
        e.renderer = std::move(r);
        auto a = std::make_unique<SoundThatPlays>();
        sound = a.get();
        e.audio = std::move(a);
        owner = e.scene.Create("owner")->Add<Owner>();
    }
    void Frame(std::vector<engine::PointerEvent> events = {}, double after = 1.0 / 60) {
        now += after;
        loop.Frame({std::move(events), "", 390, 844, now, {}, {}});
    }
};

TEST_F(SleepTest, SleepsOnlyWhenNothingCanChange) {
    using Kind = engine::PointerEvent::Kind;
    Frame();
    EXPECT_LT(loop.SleepSeconds(), 0) << "one still frame is not yet a still screen";
    Frame();
    EXPECT_DOUBLE_EQ(loop.SleepSeconds(), app::GameLoop::kMaxSleepSeconds) << "nothing waits: the longest sleep";

    struct Case {
        const char* what;
        std::function<void()> make, undo;
    };
    bool polling = true;
    const std::vector<Case> awake = {
        {"a picture drawn", [&] { renderer->drawing = true; }, [&] { renderer->drawing = false; }},
        {"a sound being mixed", [&] { sound->playing = true; }, [&] { sound->playing = false; }},
        {"the finger down",
         [&] {
             Frame({{Kind::Down, {5, 5}}});
         },
         [&] {
             Frame({{Kind::Up, {5, 5}}});
         }},
        {"a component asking for the next frame", [&] { owner->busy = true; }, [&] { owner->busy = false; }},
        {"a sequence waiting for the next frame",
         [&] {
             owner->StartSequence([](bool* on) -> engine::Seq {
                 while (*on) co_await engine::NextFrame();
             }(&polling));
         },
         [&] { polling = false; }},
    };
    for (const Case& c : awake) {
        c.make();
        Frame();
        Frame();
        EXPECT_LT(loop.SleepSeconds(), 0) << c.what;
        c.undo();
        Frame();
        Frame();
        EXPECT_GE(loop.SleepSeconds(), 0) << "after " << c.what;
    }
    // A tap of two events in one frame leaves its release for the next frame: no sleep between.
    Frame();
    Frame();
    loop.Frame({{{Kind::Down, {5, 5}}, {Kind::Up, {5, 5}}}, "", 390, 844, now += 0.016, {}, {}});
    EXPECT_LT(loop.SleepSeconds(), 0) << "a release still queued";
    e.paused = true;
    Frame();
    Frame();
    EXPECT_LT(loop.SleepSeconds(), 0) << "a hidden game's loop is stopped by its page, not put to sleep";
}

TEST_F(SleepTest, ATimedWaitWakesTheLoopAtItsTimeAndKeepsGameTime) {
    double resumedAt = -1;
    owner->StartSequence([](engine::Engine* en, double* at) -> engine::Seq {
        co_await engine::Seconds(1.2f);
        *at = en->time;
    }(&e, &resumedAt));
    const double start = e.time;
    Frame();
    Frame();
    // Sleeps as long as it may, again and again, until the wait is due; each wake counts the
    // whole time slept as game time.
    int sleeps = 0;
    while (resumedAt < 0 && sleeps < 10) {
        const double s = loop.SleepSeconds();
        ASSERT_GE(s, 0) << "only a timed wait is left";
        EXPECT_LE(e.time + s, start + 1.2 + 1e-6) << "never sleeps past the due wait";
        loop.Slept();
        Frame({}, std::max(s, 1.0 / 60));
        ++sleeps;
    }
    EXPECT_GE(resumedAt - start, 1.2 - 1e-6);
    EXPECT_LT(resumedAt - start, 1.2 + 0.05) << "woken at its time, not frames or sleeps later";
    EXPECT_LE(sleeps, 4) << "slept through the wait in a few long steps, not at 60 frames a second";
}

TEST_F(SleepTest, AnAnimatorsTimeKeepsPaceWithTheClockThroughASleep) {
    // A pose is read from its state's time: one that lagged behind the clock after each sleep
    // would creep through the tail of its motion one step a wake, and be drawn again and again.
    auto* anim = e.scene.Create("box")->Add<engine::Animator>();
    Frame();
    Frame();
    const double clockBefore = e.time;
    const float animBefore = anim->stateTime;
    ASSERT_GE(loop.SleepSeconds(), 0);
    loop.Slept();
    Frame({}, 0.5);
    EXPECT_NEAR(e.time - clockBefore, 0.5, 0.02);
    EXPECT_NEAR(anim->stateTime - animBefore, e.time - clockBefore, 1e-4)
        << "the animator's time moved as the clock did";
}

}  // namespace
