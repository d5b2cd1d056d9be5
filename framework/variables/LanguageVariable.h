#pragma once
// The language the texts are shown in, as the platform's system-language value
// (English 10, French 14). The app speaks French to French devices and English to
// every other one.

#include "engine/device/Device.h"
#include "framework/variables/BaseVariable.h"

#include <string_view>

namespace game {

class LanguageVariable : public BaseVariable<engine::SystemLanguage> {
public:
    // When true the language stays as authored (for trying texts out).
    bool isDebug = false;

    // Sets the language named by `v` (a language name, any case) and notifies; the
    // empty text does nothing. A name that is no language is reported and ignored.
    void ChangeLanguage(std::string_view v);
    // Takes the device's language: French stays French, any other becomes English;
    // notifies. Does nothing when isDebug is true.
    void CheckSystemLanguage();
};

} // namespace game
