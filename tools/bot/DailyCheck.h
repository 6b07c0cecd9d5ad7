// eyelet-bot daily: the dailies of many days played by a player, each day judged winnable.
#pragma once

#include <string>
#include <vector>

namespace bot {

int DailyMain(const std::vector<std::string>& args);

// The daily's section of the balance report ("## The daily level" up to the next section or the
// end), which `eyelet-bot daily --doc` writes and `eyelet-bot report` keeps; "" when there is none.
inline constexpr const char* kDailyHeading = "## The daily level";
[[nodiscard]] std::string DailySection(const std::string& doc);
// The document with its daily section replaced by `section` (or `section` added at the end).
[[nodiscard]] std::string WithDailySection(const std::string& doc, const std::string& section);

}  // namespace bot
