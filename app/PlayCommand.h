#pragma once
// `roomquest play`: the command and its options are the same in both programs; what
// runs differs. In `roomquest` (which loads no window library, so that `run` and
// `check` start fast) it starts the roomquest-player program beside it with the same
// command line; in roomquest-player it opens the window.

#include "frontend/CommandLine.h"

#include <string>
#include <vector>

namespace player {

// The items of a --screenshots list "T=FILE,T=FILE...": the text before each '=' and
// the text after it (empty, or the whole item as `at`, when the item has none).
struct ShotItem {
    std::string at;
    std::string file;
};
std::vector<ShotItem> shotItems(const std::string& list);

// Opens the window and plays; the arguments are checked.
int runPlayer(const frontend::CommandArgs& args);

} // namespace player
