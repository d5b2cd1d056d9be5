/*
 * Teaches the content loader to read a transform handle, then registers the variable that holds
 * one. The Codec specialization has to stand before the registration, whose field templates use
 * it.
 */
#include "framework/variables/TransformVariable.h"

#include "framework/variables/VariableRegistration.h"

namespace engine::content {

// A transform node is written as the path of its scene object.
template <> struct Codec<game::TransformRef> {
    static void read(const Node& n, game::TransformRef& out, LoadContext& ctx) {
        // The setter keeps this address, so `out` must stay in place until the setter has been
        // called.
        game::TransformRef* slot = &out;
        detail::readRefInto<Transform>(n, ctx,
                                       [slot](Transform* t) { *slot = game::TransformRef(t); });
    }
    static std::string describe() { return detail::describeRef(typeid(Transform)); }
    static std::string show(const game::TransformRef& r) { return r.get() ? "(set)" : "null"; }
};

} // namespace engine::content

ROOMQUEST_REGISTER(game::TransformVariable, "TransformVariable") {
    using game::TransformVariable;
    game::registerVariable(t);
    // Added by hand because the value is a TransformRef, not the engine::Ref that
    // registerReferenceVariable would build.
    t.op("SetValue", [](TransformVariable& v, engine::Transform* target) {
        v.SetValue(game::TransformRef(target));
    });
    t.op("Value", [](TransformVariable& v, engine::Transform* target) {
        v.Value(game::TransformRef(target));
    });
}
