// The balance report: every level played by every policy, summed up in docs/balance.md with a
// plot of the win rates in docs/balance.svg.
#pragma once

#include <string>
#include <vector>

namespace bot {

int ReportMain(const std::vector<std::string>& args);

}  // namespace bot
