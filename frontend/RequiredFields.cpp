// What `roomquest check` adds for the references the code relies on: a field its type
// marks required (TypeBuilder::required) that content left unset is an error at that
// field, with what does not happen without it, found without playing to the moment the
// code would miss it. Checked on each scene's world once it started, so that a field
// that code fills as the scene starts is not reported; the start-up line of the same
// field is left out, the finding says more.

#include "engine/content/Pack.h"
#include "engine/content/Registry.h"
#include "engine/content/Sources.h"
#include "engine/core/AssetDatabase.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"

#include <functional>

namespace engine::content {

namespace {

using FieldVisit = std::function<void(const FieldInfo&, const void* self)>;

// The required fields of `t` and of its bases, each with the address it reads from.
void eachRequired(const TypeInfo& t, const void* self, const FieldVisit& visit) {
    for (const FieldInfo& f : t.fields)
        if (!f.required.empty() && f.requiredWhen.empty() && f.unset)
            visit(f, self);
    for (const TypeInfo::Base& b : t.bases)
        if (const TypeInfo* bt = Registry::instance().find(b.type))
            eachRequired(*bt, b.toBase(const_cast<void*>(self)), visit);
}

void checkObject(const Object& o, const std::string& label, CheckFindings& found) {
    if (sourceOf(o).empty())
        return; // made by code, not by content
    const TypeInfo* t = Registry::instance().typeOf(o);
    if (!t || !t->fromObject)
        return;
    const void* self = t->fromObject(const_cast<Object*>(&o));
    eachRequired(*t, self, [&](const FieldInfo& f, const void* at) {
        if (!f.unset(at))
            return;
        const std::string head = t->name + " '" + label + "': " + f.name + " ";
        found.errors.push_back({sourceOfField(o, f.name), head + "is not set: " + f.required});
        if (found.explained)
            found.explained->push_back(head + "is ");
    });
}

void checkRequiredFields(World& world, const std::string&, const std::string&,
                         CheckFindings& found) {
    for (Asset* a : world.assets().all<Asset>())
        checkObject(*a, a->id().empty() ? a->name() : a->id(), found);
    world.forEachObject(
        [&](SceneObject& o) {
            for (auto& c : o.components())
                checkObject(*c, o.name(), found);
        },
        true);
}

[[maybe_unused]] const bool registered =
    registerPackCheck({.name = "required fields", .scene = checkRequiredFields});

} // namespace

} // namespace engine::content
