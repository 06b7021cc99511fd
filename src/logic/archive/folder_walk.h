#pragma once

#include <string>
#include <vector>

#include "logic/archive/entry.h"

namespace release::zip {

// True when the name is valid UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsUtf8(const std::string& name);

struct Collection {
    std::vector<Entry> entries;
    std::vector<std::string> skipped;
    std::vector<std::string> rawNames;
};

// The entries of the folder at path, itself first under the given name, then each item below it in
// the order of their names; links are kept as links and never followed, except the folder itself.
bool CollectFolder(const std::string& path, const std::string& name, Collection& collection, Failure& error);

}  // namespace release::zip
