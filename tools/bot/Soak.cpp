#include "tools/bot/Soak.h"
namespace bot { int SoakMain(const std::vector<std::string>&) { return 2; } }
