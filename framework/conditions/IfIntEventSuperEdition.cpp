/*
 * Checks one integer against a list of independent tests. Compare reads the variable once and
 * hands the number to CompareWith, so the packs judge the same value even if an earlier pack's
 * callback sets the variable. A pack that holds does not stop the ones after it.
 */
#include "framework/conditions/IfIntEventSuperEdition.h"

#include "engine/content/Registry.h"

namespace game {

void IfIntEventSuperEdition::Compare() {
    if (toComprare)
        CompareWith(toComprare->Value());
}

void IfIntEventSuperEdition::CompareWith(int value) {
    // For value 5, a pack with less and test 10 runs onTrue, and one with equals and test 3 runs
    // onFalse. Callbacks must not add or remove packs, since the loop holds iterators into the
    // vector.
    for (ComparePack& pack : packs) {
        const bool r = pack.Test(value);
        if (r)
            pack.onTrue.invoke();
        else
            pack.onFalse.invoke();
        // isInversed flips only the bool sent here, not the choice between onTrue and onFalse.
        pack.dynamicResponse.invoke(r != pack.isInversed);
    }
}

void IfIntEventSuperEdition::onEnable() {
    if (!dontListen)
        listening_.listen(this, toComprare, &IfIntEventSuperEdition::Compare);
    if (onStart)
        Compare();
}

} // namespace game

ROOMQUEST_REGISTER(game::ComparePack, "ComparePack") {
    using game::ComparePack;
    t.field("test", &ComparePack::test);
    t.field("how", &ComparePack::how);
    t.field("onTrue", &ComparePack::onTrue);
    t.field("onFalse", &ComparePack::onFalse);
    t.field("isInversed", &ComparePack::isInversed);
    t.field("dynamicResponse", &ComparePack::dynamicResponse);
}

ROOMQUEST_REGISTER(game::IfIntEventSuperEdition, "IfIntEventSuperEdition") {
    using game::IfIntEventSuperEdition;
    t.field("toComprare", &IfIntEventSuperEdition::toComprare);
    t.field("onStart", &IfIntEventSuperEdition::onStart);
    t.field("dontListen", &IfIntEventSuperEdition::dontListen);
    t.field("packs", &IfIntEventSuperEdition::packs);
    t.op("Compare", &IfIntEventSuperEdition::Compare);
    t.op("CompareWith", &IfIntEventSuperEdition::CompareWith);
}
