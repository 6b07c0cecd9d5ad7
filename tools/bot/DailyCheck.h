// eyelet-bot daily: the dailies of many days played by a player, each day judged winnable.
#pragma once

#include <string>
#include <vector>

namespace bot {

int DailyMain(const std::vector<std::string>& args);

}  // namespace bot
