// The workers of a batch share one anonymous memory map: a counter that hands out the runs and a
// fixed-size record per run that the worker fills in. Records hold no pointers, so a worker's
// writes mean the same in the parent; a worker that dies leaves its run unmarked, which the parent
// reports.
#include "tools/bot/Batch.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace bot {

namespace {

// Copies what fits and always ends it with a zero byte; longer text is cut without any sign. The
// size comes from the array's type, so the 32 bytes of goalText keep at most 31 characters.
template <size_t N>
void Copy(char (&to)[N], const std::string& from) {
    const size_t n = std::min(from.size(), N - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

// CPU time of the calling thread alone, so both readings around a run must be taken on the thread
// that plays it. For example, 2 s and 500000000 ns give 2.5.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Text sits in fixed arrays because a std::string may keep its characters on the worker's own
// heap, where the parent cannot read them. A new field has to be written in Play and read back in
// ToResult.
struct Record {
    enum State : int32_t { Waiting, Played, Failed };
    int32_t state = Waiting;
    int32_t end = 0, level = 0, moves = 0, misdrops = 0, boosters = 0, tilesBought = 0, coinsSpent = 0;
    int32_t width = 0, height = 0, tiles = 0, forSale = 0, locked = 0, preplaced = 0, goal = 0, maxColors = 0,
            slots = 0, finishedLeft = 0, boxesLeft = 0;
    double seconds = 0, cpu = 0;
    int64_t frames = 0;
    char goalText[32] = {};
    char board[176] = {};
    char loss[96] = {};
    char stuck[96] = {};
    char error[200] = {};
};

// next is the index of the run to hand out, done the number of runs that have ended, failed ones
// included. Several processes change both at once, hence the atomics.
struct Shared {
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
};

void Play(const RunPlan& plan, const SceneFacts& facts, Record& rec) {
    // The worker's CPU time, not the clock's: on a machine shared with other work a run waits
    // for a core without costing more of one.
    const double t0 = CpuSeconds();
    const RunResult r = PlayRun(plan, facts);
    rec.cpu = CpuSeconds() - t0;
    if (!r.error.empty()) {
        Copy(rec.error, r.error);
        rec.state = Record::Failed;
        return;
    }
    const LevelOutcome& o = r.outcome;
    rec.end = static_cast<int32_t>(o.end);
    rec.level = o.level;
    rec.moves = o.moves;
    rec.misdrops = o.misdrops;
    rec.boosters = o.boosters;
    rec.tilesBought = o.tilesBought;
    rec.coinsSpent = o.coinsSpent;
    rec.seconds = o.seconds;
    rec.frames = r.frames;
    const LevelFacts& f = o.facts;
    rec.width = f.width;
    rec.height = f.height;
    rec.tiles = f.tiles;
    rec.forSale = f.forSale;
    rec.locked = f.locked;
    rec.preplaced = f.preplaced;
    rec.goal = f.goal;
    rec.maxColors = f.maxColors;
    rec.slots = f.slots;
    Copy(rec.goalText, f.goalText);
    Copy(rec.board, f.board);
    rec.finishedLeft = o.finishedLeft;
    rec.boxesLeft = o.boxesLeft;
    Copy(rec.loss, o.loss);
    Copy(rec.stuck, o.stuck);
    // Set after all the other fields, so a worker that dies halfway leaves the record Waiting and
    // its partial figures are never read as a result.
    rec.state = Record::Played;
}

BatchResult ToResult(const Record& rec) {
    BatchResult b;
    LevelOutcome& o = b.outcome;
    o.end = static_cast<LevelOutcome::End>(rec.end);
    o.level = rec.level;
    o.moves = rec.moves;
    o.misdrops = rec.misdrops;
    o.boosters = rec.boosters;
    o.tilesBought = rec.tilesBought;
    o.coinsSpent = rec.coinsSpent;
    o.seconds = rec.seconds;
    o.loss = rec.loss;
    o.stuck = rec.stuck;
    o.finishedLeft = rec.finishedLeft;
    o.boxesLeft = rec.boxesLeft;
    // Filled by position, so this list has to keep the order in which LevelFacts takes its values.
    o.facts = {rec.width, rec.height,    rec.tiles, rec.forSale,  rec.locked, rec.preplaced,
               rec.goal,  rec.maxColors, rec.slots, rec.goalText, rec.board};
    b.frames = rec.frames;
    b.cpu = rec.cpu;
    return b;
}

}  // namespace

std::vector<BatchResult> PlayBatch(const std::vector<RunPlan>& plans, const SceneFacts& facts, int jobs,
                                   const std::function<void(size_t)>& progress, std::string* error) {
    const size_t n = plans.size();
    // The header keeps the size above zero even without plans; mmap refuses a length of zero. An
    // empty plan list therefore gives an empty result and no error.
    const size_t bytes = sizeof(Shared) + n * sizeof(Record);
    void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) {
        if (error) *error = "cannot map memory for the runs";
        return {};
    }
    auto* shared = new (map) Shared;
    auto* records = reinterpret_cast<Record*>(static_cast<char*>(map) + sizeof(Shared));
    for (size_t i = 0; i < n; ++i) new (&records[i]) Record;
    auto work = [&] {
        // fetch_add gives each index to one worker only. Every worker draws one index past the end
        // before it stops: 10 runs and 4 workers leave next at 14.
        for (size_t i = shared->next.fetch_add(1); i < n; i = shared->next.fetch_add(1)) {
            Play(plans[i], facts, records[i]);
            shared->done.fetch_add(1);
        }
    };

    std::vector<pid_t> workers;
    if (jobs <= 1) {
        // In this process, one run after the other, reporting as it goes.
        for (size_t i = shared->next.fetch_add(1); i < n; i = shared->next.fetch_add(1)) {
            Play(plans[i], facts, records[i]);
            shared->done.fetch_add(1);
            if (progress) progress(i + 1);
        }
    } else {
        for (int j = 0; j < jobs; ++j) {
            const pid_t pid = ::fork();
            // The child has its own copy of plans and facts from the fork and writes its results
            // through the shared map. It leaves with _exit so that it neither returns into the
            // caller's code nor flushes output buffers inherited from the parent.
            if (pid == 0) {
                work();
                ::_exit(0);
            }
            if (pid > 0) workers.push_back(pid);
        }
        // When no fork succeeded, the parent plays all the runs itself; when only some did, those
        // workers share all the runs.
        if (workers.empty()) work();
        size_t running = workers.size();
        while (running > 0) {
            int status = 0;
            const pid_t ended = ::waitpid(-1, &status, WNOHANG);
            // Waiting for -1 can also reap a child that was started elsewhere, and that one must
            // not count as a worker. How a worker ended is not looked at here, since its record
            // tells.
            if (ended > 0 && std::find(workers.begin(), workers.end(), ended) != workers.end()) {
                --running;
                continue;
            }
            // No child is left to wait for, so going on would loop forever.
            if (ended < 0) break;
            if (progress) progress(shared->done.load());
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    std::vector<BatchResult> out;
    out.reserve(n);
    std::string why;
    // Reads the records in the order of the plans, whichever worker played them, and stops at the
    // first bad one. ToResult copies the text into strings, so nothing in out points into the map
    // once it is unmapped.
    for (size_t i = 0; i < n && why.empty(); ++i) {
        const Record& rec = records[i];
        if (rec.state == Record::Failed)
            why = rec.error;
        else if (rec.state != Record::Played)
            why = "run " + std::to_string(i) + " (level " + std::to_string(plans[i].level) + ", " + plans[i].policy +
                  ", seed " + std::to_string(plans[i].seed) + ") was not played: a worker died";
        else
            out.push_back(ToResult(rec));
    }
    ::munmap(map, bytes);
    // One bad run discards the whole batch, so a caller never gets a shorter list whose positions
    // no longer match the plans.
    if (!why.empty()) {
        if (error) *error = why;
        out.clear();
    }
    return out;
}

}  // namespace bot
