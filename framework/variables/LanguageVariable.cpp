#include "framework/variables/LanguageVariable.h"

#include "engine/scene/World.h"
#include "framework/variables/VariableRegistration.h"

#include <cctype>

ROOMQUEST_REGISTER_ENUM(engine::SystemLanguage, "SystemLanguage",
                        {{"Unknown", engine::SystemLanguage::Unknown},
                         {"English", engine::SystemLanguage::English},
                         {"French", engine::SystemLanguage::French},
                         {"German", engine::SystemLanguage::German},
                         {"Spanish", engine::SystemLanguage::Spanish},
                         {"Italian", engine::SystemLanguage::Italian},
                         {"Portuguese", engine::SystemLanguage::Portuguese},
                         {"Dutch", engine::SystemLanguage::Dutch}});

namespace game {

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
    if (isDebug)
        return;
    engine::SystemLanguage device = world().device().systemLanguage();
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
