// The timing edges of timed sequences that the game's behaviour depends on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Tween.h"

namespace {

using engine::Engine;
using engine::Seq;

class Owner : public engine::ComponentT<Owner> {};

struct SeqTest : ::testing::Test {
    Engine engine;
    Owner* owner = nullptr;
    Owner* other = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        owner = engine.scene.Create("owner")->Add<Owner>();
        other = engine.scene.Create("other")->Add<Owner>();
    }
    void Frame(float dt = 0.1f) { engine.Step(dt, {}); }
};

TEST_F(SeqTest, FirstStepRunsInsideTheStartingCall) {
    auto body = [this]() -> Seq {
        log.push_back("first");
        co_await engine::NextFrame();
        log.push_back("second");
    };
    owner->StartSequence(body());
    ASSERT_EQ(log, (std::vector<std::string>{"first"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

// The fade pattern frame by frame: the first value in the frame the loop begins, one a frame
// while t <= duration (t grown by each frame's time), then the caller's end value once. A
// duration the frames land on exactly gives its full value once before the end; no duration is
// at its end at once; the stricter end stops short.
TEST_F(SeqTest, TweenGivesTheFadePatternFrameByFrame) {
    struct Case {
        float duration;
        bool strict;
        std::vector<float> values;  // set per frame, the end value (9) last
    };
    const Case cases[] = {
        {0.25f, false, {0, 0.4f, 0.8f, 9}},
        {0.2f, false, {0, 0.5f, 1, 9}},
        {0, false, {1, 9}},
        {0.2f, true, {0, 0.5f, 9}},
        {-1, false, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + (c.strict ? " strict" : ""));
        std::vector<float> seen;
        auto fade = [&]() -> Seq {
            for (engine::Tween tw(c.duration); c.strict ? tw.Before() : tw.Running(); co_await tw.NextFrame())
                seen.push_back(tw.Fraction());
            seen.push_back(9);
        };
        owner->StartSequence(fade());
        for (int f = 0; f < 6; ++f) Frame();
        ASSERT_EQ(seen.size(), c.values.size());
        for (size_t k = 0; k < seen.size(); ++k) EXPECT_FLOAT_EQ(seen[k], c.values[k]) << "frame " << k;
    }
}

TEST_F(SeqTest, ZeroSecondWaitResumesNextFrameNeverTheSame) {
    int resumedAt = -1;
    auto body = [&]() -> Seq {
        co_await engine::Seconds(0);
        resumedAt = static_cast<int>(engine.frameCount);
    };
    Frame();  // frame 1
    // Started from inside a frame's sequence pass: must still wait for a later frame.
    auto starter = [&]() -> Seq {
        co_await engine::NextFrame();
        owner->StartSequence(body());
    };
    other->StartSequence(starter());
    Frame();  // frame 2: starter runs, body begins its wait
    EXPECT_EQ(resumedAt, -1);
    Frame();  // frame 3
    EXPECT_EQ(resumedAt, 3);
}

TEST_F(SeqTest, WaitResumesOnFirstFrameWhoseTimeReachesIt) {
    // Frames of 0.1 s: a wait of 0.25 s begun at t = 0 resumes at t = 0.3 (frame 3).
    int resumedAt = -1;
    auto body = [&]() -> Seq {
        co_await engine::Seconds(0.25f);
        resumedAt = static_cast<int>(engine.frameCount);
    };
    owner->StartSequence(body());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(resumedAt, 3);
    // Exactly reaching the time counts: 0.2 s with frames of 0.1 s resumes in frame 2 after it.
    resumedAt = -1;
    const int64_t start = engine.frameCount;
    auto exact = [&]() -> Seq {
        co_await engine::Seconds(0.5f);
        resumedAt = static_cast<int>(engine.frameCount - start);
    };
    owner->StartSequence(exact());
    for (int i = 0; i < 8; ++i) Frame(0.125f);
    EXPECT_EQ(resumedAt, 4);
}

TEST_F(SeqTest, SequenceStoppedFromInsideItselfEndsSafely) {
    int after = 0;
    auto selfStop = [&]() -> Seq {
        std::vector<int> local(16, 7);  // a local with a destructor, to catch a freed frame
        co_await engine::NextFrame();
        owner->StopAllSequences();  // the component stops all its sequences, this one included
        after = local[3];
        co_await engine::NextFrame();
        after = 100;  // never reached
    };
    auto sibling = [&]() -> Seq {
        for (;;) {
            co_await engine::NextFrame();
            ++after;
        }
    };
    owner->StartSequence(selfStop());
    owner->StartSequence(sibling());
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(after, 7);
    EXPECT_EQ(engine.scheduler.CountOwnedBy(owner), 0);
}

TEST_F(SeqTest, WaitingForAnotherSequenceAndStoppingByHandle) {
    auto worker = [&](int frames) -> Seq {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
        log.push_back("worker done");
    };
    const auto h = owner->StartSequence(worker(3));
    auto waiter = [&]() -> Seq {
        co_await engine::WaitFor(h);
        log.push_back("waiter resumed");
    };
    other->StartSequence(waiter());
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"worker done", "waiter resumed"}));

    log.clear();
    auto forever = [&]() -> Seq {
        for (;;) {
            co_await engine::NextFrame();
            log.push_back("tick");
        }
    };
    auto keep = [&]() -> Seq {
        for (;;) {
            co_await engine::NextFrame();
            log.push_back("keep");
        }
    };
    const auto a = owner->StartSequence(forever());
    owner->StartSequence(keep());
    Frame();
    owner->StopSequence(a);
    EXPECT_FALSE(owner->IsRunning(a));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "keep", "keep"}));
}

TEST_F(SeqTest, StoppedSequencesNeverResumeAndDestroyedObjectsStopTheirs) {
    int ticks = 0;
    auto body = [&]() -> Seq {
        for (;;) {
            co_await engine::Seconds(0.05f);
            ++ticks;
        }
    };
    other->StartSequence(body());
    Frame();
    EXPECT_EQ(ticks, 1);
    engine.scene.Destroy(other->gameObject);
    Frame();
    Frame();
    EXPECT_EQ(ticks, 1);
}

}  // namespace
