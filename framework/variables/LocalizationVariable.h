#pragma once
// A text authored in French and English; it reads in the selected language, falling
// back to French when there is no English text.

#include "engine/core/Asset.h"
#include "framework/variables/LanguageVariable.h"

#include <string>

namespace game {

class LocalizationVariable : public engine::Asset {
public:
    LanguageVariable* actualLanguage = nullptr;
    // When true the text reads in capitals.
    bool fullCap = false;
    std::string fr;
    std::string en;

    // `en` when English is selected and `en` is not empty, otherwise `fr`; in capitals
    // when fullCap is set. Without a language variable it reads `fr` (and reports it).
    std::string Value() const;
};

} // namespace game
