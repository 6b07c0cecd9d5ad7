// eyelet-bot's command line: play, report and soak.
#pragma once

#include <string>

namespace bot {

int BotMain(int argc, char** argv);

// A whole decimal number from lo to hi (the commands' numeric options); false for anything else.
[[nodiscard]] bool ParseInt(const std::string& s, long long lo, long long hi, long long& out);

}  // namespace bot
