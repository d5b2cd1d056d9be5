#pragma once
// Number texts of the binders: the value formatted with a standard or custom numeric
// format string ("0", "0.00", "#", "N0", "F2"...) under the device's culture. A
// malformed format is an error line naming the component and the format; nothing is
// written then.

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace game {

std::optional<std::string> formatForBinder(const engine::Component& binder, std::string_view type,
                                           float value, std::string_view format);
std::optional<std::string> formatForBinder(const engine::Component& binder, std::string_view type,
                                           int value, std::string_view format);

} // namespace game
