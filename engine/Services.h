// Interfaces of the outside services the game calls, each with a recording double for tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// --- Audio: play a named clip at a volume (0..1). -----------------------------------------
class IAudio {
public:
    virtual ~IAudio() = default;
    virtual void Play(const std::string& clip, float volume) = 0;
    virtual void Suspend(bool) {}
    // Once a frame, after the game has played what it plays: a streaming output tops up here.
    virtual void Update() {}
    // Whether a sound is still to be heard: a streaming output needs its frames until it ends.
    [[nodiscard]] virtual bool Playing() const { return false; }
};

class RecordingAudio : public IAudio {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    std::vector<Played> played;
    void Play(const std::string& clip, float volume) override { played.push_back({clip, volume}); }
    [[nodiscard]] int Count(const std::string& clip) const {
        int n = 0;
        for (const auto& p : played) n += p.clip == clip;
        return n;
    }
};

// --- Haptics -------------------------------------------------------------------------------
enum class HapticKind { LightImpact, MediumImpact, Success, Failure };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticKind kind) = 0;
};

class RecordingHaptics : public IHaptics {
public:
    std::vector<HapticKind> played;
    void Play(HapticKind kind) override { played.push_back(kind); }
    [[nodiscard]] int Count(HapticKind k) const {
        int n = 0;
        for (auto p : played) n += p == k;
        return n;
    }
};

// --- Analytics: an event name and its arguments, in order. ---------------------------------
struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> args;
    [[nodiscard]] std::string Arg(const std::string& key) const {
        for (const auto& [k, v] : args)
            if (k == key) return v;
        return {};
    }
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Send(const AnalyticsEvent& e) = 0;
};

class RecordingAnalytics : public IAnalytics {
public:
    std::vector<AnalyticsEvent> events;
    void Send(const AnalyticsEvent& e) override { events.push_back(e); }
};

// --- Store review: two asynchronous operations. --------------------------------------------
struct AsyncOp {
    bool done = false;
    std::string result;
};

class IReview {
public:
    virtual ~IReview() = default;
    virtual std::shared_ptr<AsyncOp> RequestReviewFlow() = 0;
    virtual std::shared_ptr<AsyncOp> LaunchReviewFlow(const std::string& info) = 0;
};

class RecordingReview : public IReview {
public:
    int requests = 0, launches = 0;
    std::string launchedWith;
    std::shared_ptr<AsyncOp> RequestReviewFlow() override {
        ++requests;
        auto op = std::make_shared<AsyncOp>();
        op->done = true;
        op->result = "review-info";
        return op;
    }
    std::shared_ptr<AsyncOp> LaunchReviewFlow(const std::string& info) override {
        ++launches;
        launchedWith = info;
        auto op = std::make_shared<AsyncOp>();
        op->done = true;
        return op;
    }
};

// --- Persistent integer preferences: absent keys read 0. -----------------------------------
// Notices for the player, handed out first to last, each once; a notice already waiting is not
// queued again (a save failing over and over is told once, not once per failure).
class NoticeQueue {
public:
    void Add(std::string notice) {
        if (std::find(notices_.begin(), notices_.end(), notice) == notices_.end())
            notices_.push_back(std::move(notice));
    }
    [[nodiscard]] std::string Take() {
        if (notices_.empty()) return {};
        std::string n = std::move(notices_.front());
        notices_.erase(notices_.begin());
        return n;
    }

private:
    std::vector<std::string> notices_;
};

class IPrefs {
public:
    virtual ~IPrefs() = default;
    [[nodiscard]] virtual int GetInt(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    [[nodiscard]] virtual bool HasKey(const std::string& key) const = 0;
    // Writes to storage.
    virtual void Save() = 0;
    [[nodiscard]] virtual std::map<std::string, int> All() const = 0;
    // What the player should be told about the storage (a save that failed, a saved file that
    // could not be read), one notice a call, each handed over once; "" when there is none.
    // Lines of a notice are separated by '\n'.
    [[nodiscard]] virtual std::string TakeNotice() { return {}; }
    // Whether the storage will be kept (a browser may clear it), in a line for the player; ""
    // where there is nothing to say or no answer yet.
    [[nodiscard]] virtual std::string KeepState() const { return {}; }
};

// Held in memory only: tests and the simulator never touch a player's saves.
class MemoryPrefs : public IPrefs {
public:
    std::map<std::string, int> values;
    int saves = 0;
    [[nodiscard]] int GetInt(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? 0 : it->second;
    }
    void SetInt(const std::string& key, int value) override { values[key] = value; }
    [[nodiscard]] bool HasKey(const std::string& key) const override { return values.count(key) > 0; }
    void Save() override { ++saves; }
    [[nodiscard]] std::map<std::string, int> All() const override { return values; }
    NoticeQueue notices;  // what TakeNotice hands out
    [[nodiscard]] std::string TakeNotice() override { return notices.Take(); }
};

// --- Clipboard: text handed to the system (its clipboard, or a share sheet) and read back. -----
class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Hands the text over; false when the platform took none.
    virtual bool Put(const std::string& text) = 0;
    // Asks for the clipboard's text, which comes through TakeText at once or some frames later (a
    // browser may ask the player first). A refusal comes as an empty text.
    virtual void Ask() = 0;
    // The asked-for text, once, when it has come; false while nothing has.
    virtual bool TakeText(std::string& out) = 0;
};

class MemoryClipboard : public IClipboard {
public:
    std::string text;
    int puts = 0, asks = 0;
    bool Put(const std::string& t) override {
        text = t;
        ++puts;
        return true;
    }
    void Ask() override {
        ++asks;
        answered_ = true;
    }
    bool TakeText(std::string& out) override {
        if (!answered_) return false;
        answered_ = false;
        out = text;
        return true;
    }

private:
    bool answered_ = false;
};

}  // namespace engine
