/*
 * Turns a number into text under the culture of the binder's world. Both overloads feed one
 * template, which logs a rejected format and hands the empty optional on, so that callers can keep
 * their old text.
 */
#include "framework/binders/BinderFormat.h"

#include "engine/culture/CultureSystem.h"
#include "framework/variables/WiringError.h"

namespace game {

namespace {
// T stays int or float up to formatNumber; turning an int into a float on the way could lose
// digits above 16777216.
template <class T>
std::optional<std::string> formatWith(const engine::Component& binder, std::string_view type,
                                      T value, std::string_view format) {
    std::string error;
    auto text = engine::currentCulture(binder.world()).formatNumber(value, format, &error);
    if (!text)
        logWiringError(binder, type,
                       engine::cat("format \"", format, "\" cannot be used: ", error));
    return text;
}
} // namespace

std::optional<std::string> formatForBinder(const engine::Component& binder, std::string_view type,
                                           float value, std::string_view format) {
    return formatWith(binder, type, value, format);
}

std::optional<std::string> formatForBinder(const engine::Component& binder, std::string_view type,
                                           int value, std::string_view format) {
    return formatWith(binder, type, value, format);
}

} // namespace game
