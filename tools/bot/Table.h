// The report's runs as text, a line per run: a shard of the report writes the runs it played, and
// the report is made from the lines of every shard, so that runs played on other processes or
// other machines give the same report as runs played here. A line holds only what the game
// decided (no timing), so the same run always gives the same line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/bot/Batch.h"

namespace bot {

// The first line of a table: the report's arguments (that decide which runs there are) and the
// shard, "K/N".
[[nodiscard]] std::string TableHeader(const std::string& command, int shard, int shards);

// One run, its number among the report's runs first. Tabs separate the fields; a tab or a line
// break inside a text becomes a space.
[[nodiscard]] std::string TableRow(size_t index, const BatchResult& run);

struct TableRun {
    size_t index = 0;
    BatchResult run;
};

// Reads a table written by the two above: its command (from the header) and its runs. False,
// with a message in error, when the text is not such a table.
bool ReadTable(const std::string& text, std::string& command, std::vector<TableRun>& runs, std::string* error);

}  // namespace bot
