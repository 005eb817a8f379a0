#pragma once
// The session parameter rows a host leaves for the plug-in in kirva.kirva_session.

#include <string>
#include <utility>
#include <vector>

// One row per parameter, named "*BDE*" + NAME, numbered in the given order;
// values are bound, never spliced. False (and a message on stderr) on failure.
bool writeSessionRows(void* connection, const std::vector<std::pair<std::string, std::string>>& params);
// The rows the library did not take (touching them reports how many there are).
long sessionRowsLeft(void* connection);
