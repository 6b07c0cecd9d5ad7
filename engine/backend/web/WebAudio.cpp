// The mixer's output as Web Audio buffers, each started where the one before ends.
#include "engine/backend/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

namespace {

// The page's stream: its context (made through window.AudioContext, which the page's gesture
// tracker wraps, so a tap resumes it and a hidden page suspends it), when the last queued buffer
// ends, and the end of each buffer still queued.
// clang-format off
EM_JS(int, page_sound_open, (int rate), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (typeof Context !== "function") return 0;
    var ctx;
    try { ctx = new Context(); } catch (e) { return 0; }
    Module.pageSound = { ctx: ctx, rate: rate, next: 0, ends: [] };
    return 1;
});
// How many buffers are still to be heard (those heard are let go).
EM_JS(int, page_sound_queued, (), {
    var s = Module.pageSound;
    if (!s) return 0;
    var now = s.ctx.currentTime;
    while (s.ends.length && s.ends[0] <= now) s.ends.shift();
    return s.ends.length;
});
// A buffer of the stream, right after the last one; a stream that ran dry (a slow frame, or
// nothing to play for a while) starts again at once.
EM_JS(void, page_sound_queue, (const float* samples, int count), {
    var s = Module.pageSound;
    if (!s) return;
    var buffer = s.ctx.createBuffer(1, count, s.rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    var source = s.ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(s.ctx.destination);
    var at = Math.max(s.next, s.ctx.currentTime);
    source.start(at);
    s.next = at + count / s.rate;
    s.ends.push(s.next);
});
EM_JS(void, page_sound_suspend, (int suspended), {
    var s = Module.pageSound;
    if (!s) return;
    (suspended ? s.ctx.suspend() : s.ctx.resume()).catch(function() {});
});
EM_JS(void, page_sound_close, (), {
    var s = Module.pageSound;
    Module.pageSound = null;
    if (s) s.ctx.close().catch(function() {});
});
// clang-format on

}  // namespace

namespace engine::backend::web {

WebAudio::WebAudio(ClipSource source) : clips_(std::move(source), kSampleRate) {}

WebAudio::~WebAudio() {
    if (open_) page_sound_close();
}

bool WebAudio::Open(std::string* error) {
    if (open_) return true;
    if (!page_sound_open(kSampleRate)) {
        if (error) *error = "no Web Audio in this browser";
        return false;
    }
    open_ = true;
    mixed_.resize(kBufferFrames);
    return true;
}

void WebAudio::Play(const std::string& clip, float volume) {
    if (!open_ || volume <= 0) return;
    const AudioMixer::Samples s = clips_.Get(clip);
    if (!s) return;
    mixer_.Start(s, std::min(volume, 1.0f));
    // A stream that had run dry starts again now, not at the next frame.
    Update();
}

void WebAudio::Update() {
    if (!open_) return;
    // Silence is not streamed: with nothing to mix the queue runs out and the context rests.
    for (int queued = page_sound_queued(); queued < kBuffers && !mixer_.Idle(); ++queued) {
        mixer_.Mix(mixed_.data(), mixed_.size());
        for (float& v : mixed_) v = std::clamp(v, -1.0f, 1.0f);
        page_sound_queue(mixed_.data(), static_cast<int>(mixed_.size()));
    }
}

void WebAudio::Suspend(bool suspended) {
    if (open_) page_sound_suspend(suspended ? 1 : 0);
}

}  // namespace engine::backend::web
