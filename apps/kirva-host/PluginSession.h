#pragma once
// One load-to-unload cycle of the plug-in on the host's open connection.

#include <string>

#include "HostOptions.h"

// Writes the session rows, loads the plug-in, calls DBSync, opens the overview
// (modal, or non-modal from the host window), calls LibExit and unloads.
// Returns 0 on success; reports each step on standard output.
int runPluginCycle(void* connection, const HostOptions& options, const std::string& plugin, int cycle);
