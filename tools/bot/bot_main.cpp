// eyelet-bot: plays the headless game with a policy, writes the balance report, runs the soak.
#include "tools/bot/BotMain.h"

int main(int argc, char** argv) {
    return bot::BotMain(argc, argv);
}
