// The run-script reader over the input as a script's text.

#include "frontend/Script.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::content::LoadError> errors;
    auto script = engine::content::Script::parse(text, "fuzz.json", errors);
    // A script is either read or refused with a reason.
    if (!script && errors.empty())
        __builtin_trap();
    return 0;
}
