#pragma once
// The commands of typestow-system, callable from tests.
#include <string>
#include <vector>

namespace platform {

// Runs one command on the image at `root`; output on stdout, errors on stderr; returns the exit code.
// `defaultImage`: the root came from the environment rather than --root, so "init" makes the
// user's own image, connected to the host's desktop.
int RunSystemTool(const std::string& root, const std::vector<std::string>& args, bool defaultImage = false);

} // namespace platform
