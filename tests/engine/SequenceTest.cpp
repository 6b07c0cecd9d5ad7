// The timing edges of timed sequences that the game's behaviour depends on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"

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
