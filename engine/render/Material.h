#pragma once
// A material: a shader name for the drawer and named float properties that the
// logic sets and reads ("_Slider"). The logic never draws; the drawer reads these.

#include "engine/core/Asset.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MaterialFloat {
    std::string name;
    float value = 0;
};

class Material : public Asset {
public:
    std::string shader;
    std::vector<MaterialFloat> floats;

    // Sets the property, adding it when the material has none of that name.
    void setFloat(std::string_view name, float value);
    // The property's value; 0 when the material has none of that name.
    float getFloat(std::string_view name) const;
    bool hasProperty(std::string_view name) const { return find(name).has_value(); }

private:
    std::optional<size_t> find(std::string_view name) const;
};

} // namespace engine
