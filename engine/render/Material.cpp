/*
 * Keeps a material's float properties in a plain list that getters and setters search by name, and
 * exposes the list and a SetFloat operation to content.
 */
#include "engine/render/Material.h"

#include "engine/content/Registry.h"

namespace engine {

// Names must match exactly. If loaded content lists a name twice, the first entry is the one read
// and written, and the later one stays unused.
std::optional<size_t> Material::find(std::string_view name) const {
    for (size_t i = 0; i < floats.size(); ++i)
        if (floats[i].name == name)
            return i;
    return std::nullopt;
}

void Material::setFloat(std::string_view name, float value) {
    if (auto i = find(name))
        floats[*i].value = value;
    else
        floats.push_back({std::string(name), value});
}

float Material::getFloat(std::string_view name) const {
    auto i = find(name);
    return i ? floats[*i].value : 0.0f;
}

} // namespace engine

ROOMQUEST_REGISTER(engine::MaterialFloat, "MaterialFloat") {
    t.field("name", &engine::MaterialFloat::name);
    t.field("value", &engine::MaterialFloat::value);
}

ROOMQUEST_REGISTER(engine::Material, "Material") {
    using engine::Material;
    t.field("shader", &Material::shader);
    t.field("floats", &Material::floats);
    t.op("SetFloat", [](Material& m, std::string name, float v) { m.setFloat(name, v); });
}
