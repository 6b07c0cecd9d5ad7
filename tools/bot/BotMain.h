// eyelet-bot's command line: play, report and soak.
#pragma once

namespace bot {

int BotMain(int argc, char** argv);

}  // namespace bot
