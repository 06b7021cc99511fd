#pragma once

#include <filesystem>

namespace release::zip {

// A new file beside the target, with the mode a new file gets (the process's umask applies), open for
// reading and writing; -1 with errno set when none could be made.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary);

}  // namespace release::zip
