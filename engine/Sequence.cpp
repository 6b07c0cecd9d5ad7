// The scheduler of timed sequences.
#include "engine/Sequence.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Keeps coroutines in start order and resumes those whose wait is over, at most once per ResumeDue
// pass. An awaitable's await_suspend writes the wake condition into the promise and reads frame
// and time through this pointer, so it must be set before a sequence reaches a wait. Start and
// ResumeDue both go through RunStep, which destroys a coroutine that ended or was stopped while
// running. Freeing its entry is a separate step: Sweep does that only when no sequence is running
// and no pass is under way.
Scheduler* gScheduler = nullptr;
}

void SetCurrentScheduler(Scheduler* s) {
    gScheduler = s;
}

void NextFrame::await_suspend(Seq::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = WakeKind::NextFrame;
    p.sinceFrame = gScheduler->frame;
}

void WatchFrame::await_suspend(Seq::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = WakeKind::WatchFrame;
    p.sinceFrame = gScheduler->frame;
}

void Seconds::await_suspend(Seq::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = WakeKind::Seconds;
    p.sinceFrame = gScheduler->frame;
    // With game time 10 and Seconds(0.5) this is 10.5: a frame at 10.4 leaves the sequence
    // waiting, one at 10.5 resumes it.
    p.resumeTime = gScheduler->time + static_cast<double>(seconds);
}

void WaitFor::await_suspend(Seq::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = WakeKind::WaitFor;
    p.sinceFrame = gScheduler->frame;
    p.waitFor = handle.id;
}

Scheduler::~Scheduler() {
    StopEverything();
}

Scheduler::Entry* Scheduler::Find(uint64_t id) {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

const Scheduler::Entry* Scheduler::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

SeqHandle Scheduler::Start(Component* owner, Seq seq) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->handle = seq.Release();
    if (!entry->handle) return {};
    Entry* e = entry.get();
    // Copied before the first step: a sequence that ends inside RunStep may be swept there, which
    // frees the entry e points to.
    const uint64_t id = e->id;
    byId_[id] = e;
    entries_.push_back(std::move(entry));
    RunStep(e);
    return {id};
}

// Resumes one sequence. A stop that arrives while it runs is honoured when it suspends.
void Scheduler::RunStep(Entry* e) {
    ++e->running;
    ++depth_;
    e->handle.resume();
    --depth_;
    --e->running;
    // A coroutine must not be destroyed while it runs, so a stop from inside it only sets the
    // flag; the destruction happens here, once resume has returned.
    if (e->running == 0 && (e->stopped || e->handle.done())) {
        e->handle.destroy();
        e->handle = nullptr;
        e->stopped = true;
    }
    // When a sequence starts another, the calls nest and the outer RunStep still uses its entry,
    // so only the outermost call sweeps.
    if (depth_ == 0 && !inPass_) Sweep();
}

void Scheduler::Sweep() {
    std::erase_if(entries_, [this](const std::unique_ptr<Entry>& e) {
        if (e->handle) return false;
        // Ids are not reused, so a handle kept after this finds nothing and counts as ended.
        byId_.erase(e->id);
        return true;
    });
}

void Scheduler::Stop(SeqHandle h) {
    Entry* e = Find(h.id);
    if (!e || !e->handle) return;
    e->stopped = true;
    if (e->running == 0) {
        e->handle.destroy();
        e->handle = nullptr;
    }
    if (depth_ == 0 && !inPass_) Sweep();
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& e : entries_) {
        if (e->owner != owner || !e->handle) continue;
        e->stopped = true;
        if (e->running == 0) {
            e->handle.destroy();
            e->handle = nullptr;
        }
    }
    if (depth_ == 0 && !inPass_) Sweep();
}

void Scheduler::StopEverything() {
    for (auto& e : entries_) {
        e->stopped = true;
        if (e->running == 0 && e->handle) {
            e->handle.destroy();
            e->handle = nullptr;
        }
    }
    if (depth_ == 0 && !inPass_) Sweep();
}

bool Scheduler::IsRunning(SeqHandle h) const {
    const Entry* e = Find(h.id);
    return e && e->handle && !e->stopped;
}

int Scheduler::CountOwnedBy(const Component* owner) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e->owner == owner && e->handle && !e->stopped) ++n;
    return n;
}

void Scheduler::ResumeDue(int64_t frame_, double time_) {
    frame = frame_;
    time = time_;
    // Only sequences that exist at the start of this pass are considered, in the order they
    // were started; a sequence started during the pass has already run its first step. Entries
    // are not freed while the pass walks them (the sweep waits for its end).
    inPass_ = true;
    // Starting a sequence during the pass may move the vector's storage, so the loop goes by
    // index; the entries themselves stay put behind their unique_ptr.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (!e->handle || e->stopped || e->running) continue;
        auto& p = e->handle.promise();
        if (p.sinceFrame >= frame) continue;  // never in the frame the wait began
        bool due = false;
        switch (p.wake) {
            case WakeKind::Start:
            case WakeKind::NextFrame:
            case WakeKind::WatchFrame:
                due = true;
                break;
            case WakeKind::Seconds:
                due = time >= p.resumeTime;
                break;
            case WakeKind::WaitFor:
                // A sequence waiting for one started earlier can resume in the very pass that ends
                // it; if the other was started later, it resumes in the next pass.
                due = !IsRunning(SeqHandle{p.waitFor});
                break;
        }
        if (due) RunStep(e);
    }
    inPass_ = false;
    Sweep();
}

bool Scheduler::WantsNextFrame() const {
    for (const auto& e : entries_) {
        // While a sequence runs, its promise still holds the wait it has just left, which must not
        // count as pending.
        if (!e->handle || e->stopped || e->running) continue;
        const WakeKind wake = e->handle.promise().wake;
        if (wake == WakeKind::Start || wake == WakeKind::NextFrame) return true;
    }
    return false;
}

double Scheduler::NextDueTime() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_) {
        if (!e->handle || e->stopped || e->running) continue;
        const auto& p = e->handle.promise();
        if (p.wake == WakeKind::Seconds) due = std::min(due, p.resumeTime);
    }
    return due;
}

}  // namespace engine
