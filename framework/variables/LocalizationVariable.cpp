/*
 * Chooses between two authored texts by the selected language and capitalises the result on
 * request. Nothing is cached: the language is read on each call, so whoever shows the text must
 * read it again after a language change.
 */
#include "framework/variables/LocalizationVariable.h"

#include "engine/content/Registry.h"
#include "engine/culture/Culture.h"
#include "framework/variables/WiringError.h"

namespace game {

std::string LocalizationVariable::Value() const {
    if (!actualLanguage)
        logWiringError(world(), "LocalizationVariable", name(), "actualLanguage is not set");
    // Any language but English, not just French, leads to fr.
    bool english = actualLanguage && actualLanguage->Value() == engine::SystemLanguage::English;
    // Both branches are const members, so this binds to the chosen one without copying it.
    const std::string& text = english && !en.empty() ? en : fr;
    if (!fullCap)
        return text;
    // Capitals by the rules of the language the text is shown in.
    return engine::Culture::forLanguage(english ? engine::SystemLanguage::English
                                                : engine::SystemLanguage::French)
        .toUpper(text);
}

} // namespace game

ROOMQUEST_REGISTER(game::LocalizationVariable, "LocalizationVariable") {
    using game::LocalizationVariable;
    t.field("actualLanguage", &LocalizationVariable::actualLanguage)
        .required("the text is not chosen by language");
    t.field("fullCap", &LocalizationVariable::fullCap);
    t.field("fr", &LocalizationVariable::fr);
    t.field("en", &LocalizationVariable::en);
}
