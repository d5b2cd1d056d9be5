#pragma once
// A bool variable kept in the preference store under `key` (1 or 0): when the asset is
// enabled the stored value, when there is one, replaces the default (without notice);
// every notifying write stores the new value and writes the store to disk. A failed
// write is reported by the store; the value holds for the rest of the run.
//
// The key stands beside the facilitator's per-level keys and is not one of them: a
// preference file without it reads the default.

#include "framework/variables/BoolVariable.h"

#include <string>

namespace game {

class SavedBoolVariable : public BoolVariable {
public:
    std::string key;

    void onEnable() override;
    void onDisable() override;

private:
    void store();
    bool listening_ = false;
};

} // namespace game
