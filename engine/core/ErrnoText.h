// ErrnoText: the text of an errno value, safe on any thread (strerror_r, not strerror: file
// reads and writes also run as the steps of background jobs on worker threads).
//
//   error = "cannot open " + path + ": " + engine::ErrnoText(errno);
#pragma once

#include <string>

namespace engine {

std::string ErrnoText(int code);

}  // namespace engine
