/*
 * Sets the text language either from a name or from the device, and registers both ways as
 * operations. Each successful change goes through SetValue, so listeners are notified even if the
 * language stays the same. isDebug blocks only the device path; ChangeLanguage still works.
 */
#include "framework/variables/LanguageVariable.h"

#include "engine/scene/World.h"
#include "framework/variables/VariableRegistration.h"

#include <cctype>

// SystemLanguage is registered with the engine's enumerations (engine/content/EngineTypes.cpp).

namespace game {

// Equal sizes are required first, so one index is valid for both texts. The casts matter because
// tolower is undefined for negative char values.
static bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void LanguageVariable::ChangeLanguage(std::string_view v) {
    if (v.empty())
        return;
    // The names come from the registered enumeration, so "french" matches its member French. If
    // the enumeration is not registered, the name ends up in the error report below.
    const auto* info =
        engine::content::Registry::instance().findEnum(typeid(engine::SystemLanguage));
    if (info) {
        for (const auto& [member, value] : info->members) {
            if (equalsIgnoringCase(member, v)) {
                SetValue(static_cast<engine::SystemLanguage>(value));
                return;
            }
        }
    }
    logWiringError(world(), "LanguageVariable", name(),
                   engine::cat("ChangeLanguage: '", v, "' is not a language"));
}

void LanguageVariable::CheckSystemLanguage() {
    // Returns before SetValue, so there is no notice either.
    if (isDebug)
        return;
    engine::SystemLanguage device = world().device().systemLanguage();
    // A device set to German, for example, gives English.
    SetValue(device == engine::SystemLanguage::French ? engine::SystemLanguage::French
                                                      : engine::SystemLanguage::English);
}

} // namespace game

ROOMQUEST_REGISTER(game::LanguageVariable, "LanguageVariable") {
    using game::LanguageVariable;
    game::registerVariable(t);
    t.field("isDebug", &LanguageVariable::isDebug);
    t.op("ChangeLanguage", [](LanguageVariable& v, std::string s) { v.ChangeLanguage(s); });
    t.op("CheckSystemLanguage", &LanguageVariable::CheckSystemLanguage);
}
