// The simulator's script language and state dump (documented in docs/sim.md).
#pragma once

#include <iosfwd>
#include <string>

#include "app/Driver.h"
#include "engine/Json.h"

namespace tools {

// Runs script lines against a driver; every "dump" line writes the state as one JSON line to out.
// Returns false with a message for a line it cannot understand.
bool RunScript(app::Driver& driver, std::istream& script, std::ostream& out, std::string* error);
// The game state, each value under the name the game gives it (the keys in the order they are set).
engine::Json DumpState(app::Driver& driver);

int SimMain(int argc, char** argv);

}  // namespace tools
