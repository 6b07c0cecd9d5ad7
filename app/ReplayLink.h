// A level's record written as the short code a link carries in its fragment, and read back.
// The code is base64url (no padding) of a bit string: a version, where the level began, the
// moves (each frame as the gap since the one before), then a 16-bit check of all that. Reading
// is strict: every number has a bound, the bits must end exactly where the check says, and a
// code that is damaged, cut short, too long or of another version is refused with one line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/Replay.h"

namespace app {

inline constexpr int kReplayVersion = 1;
// Bounds a code must keep: the longest a fragment may be, and the most moves and frames of one
// level (half an hour of play at 60 frames a second).
inline constexpr size_t kMaxReplayCode = 8192;
inline constexpr int kMaxReplayMoves = 2000;
inline constexpr int kMaxReplayFrames = 60 * 60 * 30;
inline constexpr int kMaxReplayCells = 64 * 64;
inline constexpr int kMaxReplayBoxes = 16;

[[nodiscard]] std::string EncodeReplay(const game::ReplayRecord& record);
// The record, or nothing with the reason in `error`.
[[nodiscard]] std::optional<game::ReplayRecord> DecodeReplay(std::string_view code, std::string* error);
// The record of a page address's fragment ("...#r=CODE"): nothing and no error when the
// fragment holds no record; nothing and an error when it holds a damaged or foreign one.
[[nodiscard]] std::optional<game::ReplayRecord> ReplayFromFragment(std::string_view fragment, std::string* error);

}  // namespace app
