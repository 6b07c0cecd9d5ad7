// Timed sequences: coroutines owned by a component and resumed by the scheduler once per frame.
//
// A sequence function returns `Seq`. Starting it (Component::StartSequence) runs its body at once,
// inside the call, up to its first wait. The waits:
//   co_await NextFrame();   resumes in the next frame
//   co_await WatchFrame();  resumes in the next frame too, but only looks: a frame loop that
//                           sleeps while nothing moves is not kept awake by it (a watcher that
//                           waits for what other code changes)
//   co_await Seconds(t);    resumes in the first later frame whose game time is at least the
//                           time of the wait plus t (never in the frame the wait began)
//   co_await WaitFor(h);    resumes in the first later frame in which sequence h has ended
// A stop issued while the sequence itself is running only marks it; the scheduler destroys it
// when it next suspends. Stopped sequences never resume.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Coro.h"

namespace engine {

class Component;
class Scheduler;

enum class WakeKind : uint8_t { Start, NextFrame, WatchFrame, Seconds, WaitFor };

struct SeqHandle {
    uint64_t id = 0;
    bool operator==(const SeqHandle&) const = default;
};

class Seq {
public:
    struct promise_type {
        WakeKind wake = WakeKind::Start;
        int64_t sinceFrame = 0;
        double resumeTime = 0;
        uint64_t waitFor = 0;
        Seq get_return_object() { return Seq(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Seq() = default;
    explicit Seq(Handle h) : h_(h) {}
    Seq(Seq&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Seq& operator=(Seq&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Seq(const Seq&) = delete;
    Seq& operator=(const Seq&) = delete;
    ~Seq() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    Handle h_ = nullptr;
};

// Awaitables. They record the wake condition in the promise; the scheduler reads it.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WatchFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct Seconds {
    float seconds = 0;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitFor {
    SeqHandle handle;
    explicit WaitFor(SeqHandle h) : handle(h) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the first step at once; returns a handle (valid even if the sequence already ended).
    SeqHandle Start(Component* owner, Seq seq);
    void StopAll(const Component* owner);
    void Stop(SeqHandle h);
    void StopEverything();
    [[nodiscard]] bool IsRunning(SeqHandle h) const;
    [[nodiscard]] int CountOwnedBy(const Component* owner) const;
    [[nodiscard]] size_t Count() const { return entries_.size(); }

    // Resumes, once, every sequence that is due this frame.
    void ResumeDue(int64_t frame, double time);
    // Whether some sequence goes on in the next frame whatever the time (a first step, a wait
    // for the next frame); a wait for another sequence counts as that sequence's own wait.
    [[nodiscard]] bool WantsNextFrame() const;
    // The earliest game time at which a timed wait ends (infinity when none waits on time).
    [[nodiscard]] double NextDueTime() const;

    // The frame and game time that awaitables record when a wait begins.
    int64_t frame = 0;
    double time = 0;

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        Seq::Handle handle;
        bool stopped = false;
        int running = 0;
    };
    void RunStep(Entry* e);
    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<uint64_t, Entry*> byId_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
    bool inPass_ = false;  // ResumeDue is walking the entries: sweep only at its end
};

// The scheduler the awaitables report to (the running engine's).
void SetCurrentScheduler(Scheduler* s);

}  // namespace engine
