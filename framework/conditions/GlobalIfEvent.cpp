/*
 * Describes the pack and asset templates to the content registry for int, float and text values.
 * The two helper templates list the fields and the operation once, so the three variants stay
 * alike and a new field is added in one place.
 */
#include "framework/conditions/GlobalIfEvent.h"

#include "engine/content/Registry.h"

namespace {

template <class T> void registerPack(engine::content::TypeBuilder<game::IfEventPack<T>>& t) {
    using P = game::IfEventPack<T>;
    t.field("a", &P::a);
    t.field("b", &P::b);
    t.field("test", &P::test);
    t.field("response", &P::response);
}

template <class E> void registerAsset(engine::content::TypeBuilder<E>& t) {
    using Pack = typename decltype(E::packs)::value_type;
    // packs is declared in the base template, so &E::packs is a pointer to a member of
    // GlobalIfEvent. The cast makes it a pointer to a member of E, the type being registered.
    t.field("packs", static_cast<std::vector<Pack> E::*>(&E::packs));
    t.op("Test", [](E& e) { e.Test(); });
}

} // namespace

// The numbering differs from CompareOperation: more is 0 here and 2 there, so stored numbers
// cannot be carried from one to the other.
ROOMQUEST_REGISTER_ENUM(game::TestType, "TestType",
                        {{"more", game::TestType::more},
                         {"less", game::TestType::less},
                         {"moreEqual", game::TestType::moreEqual},
                         {"lessEqual", game::TestType::lessEqual},
                         {"equal", game::TestType::equal}});

ROOMQUEST_REGISTER(game::IfEventPack<int32_t>, "IntIfEventPack") {
    registerPack<int32_t>(t);
}
ROOMQUEST_REGISTER(game::IfEventPack<float>, "FloatIfEventPack") {
    registerPack<float>(t);
}
ROOMQUEST_REGISTER(game::IfEventPack<std::string>, "StringIfEventPack") {
    registerPack<std::string>(t);
}
ROOMQUEST_REGISTER(game::IntGlobalIfEvent, "IntGlobalIfEvent") {
    registerAsset(t);
}
ROOMQUEST_REGISTER(game::FloatGlobalIfEvent, "FloatGlobalIfEvent") {
    registerAsset(t);
}
ROOMQUEST_REGISTER(game::StringGlobalIfEvent, "StringGlobalIfEvent") {
    registerAsset(t);
}
