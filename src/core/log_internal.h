#pragma once

// What the engine's own start-up asks of the log manager beyond its public
// interface: the lines that explain a failed start, and a clean break before
// the closing banner.

#include <string>
#include <vector>

namespace ov {
namespace log_internal {

// Starts (true) or stops (false) keeping the messages of the unlevelled lines
// written from now on, at most 32 of them; either way forgets those kept.
void noteUnlevelledLines(bool on);

// The messages kept since noteUnlevelledLines(true), oldest first, without prefixes.
std::vector<std::string> notedLines();

// The next line is written even when it is the same as the last one (the
// closing banner's row of stars after the opening one's).
void forgetLastLine();

}  // namespace log_internal
}  // namespace ov
