#pragma once
// `roomquest targets PACK`, in the vision module (frontend/ar/VisionModule.h): rates the
// pack's printed targets and writes their sheet, or draws their pictures (--generate).

namespace frontend {
struct CommandArgs;
}

namespace engine::ar {

int targetsCommand(const frontend::CommandArgs& args);

} // namespace engine::ar
