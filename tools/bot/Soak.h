// The soak: many levels through the real level cycle with the invariants checked every frame.
#pragma once

#include <string>
#include <vector>

namespace bot {

int SoakMain(const std::vector<std::string>& args);

}  // namespace bot
