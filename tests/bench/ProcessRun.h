// ProcessRun: runs a program to its end with its output thrown away (or sent to files), without a
// shell in between, so that timing a run times the program and not a shell's start.
//
//   int status = RunProcess({"/usr/bin/curl", "-s", "-o", out, url});   // -1: could not start
#pragma once

#include <string>
#include <vector>

// The exit status, or -1 when the program could not be started or was killed by a signal.
// Standard output and error go to the given files ("" : /dev/null).
int RunProcess(const std::vector<std::string>& argv, const std::string& stdoutFile = {},
               const std::string& stderrFile = {});
