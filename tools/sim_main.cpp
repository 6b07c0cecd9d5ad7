// eyelet-sim: runs the headless game from a script of pointer actions and prints its state.
#include "tools/SimScript.h"

int main(int argc, char** argv) {
    return tools::SimMain(argc, argv);
}
