#pragma once
// `roomquest play`: the command and its options are the same in both programs; what
// runs differs. In `roomquest` (which loads no window library, so that `run` and
// `check` start fast) it starts the roomquest-player program beside it with the same
// command line; in roomquest-player it opens the window.

#include "engine/content/CommandLine.h"

namespace player {

// Opens the window and plays; the arguments are checked.
int runPlayer(const engine::content::CommandArgs& args);

} // namespace player
