/*
 * Tests an integer by a selectable operation and reports the result first through one of two
 * lists, then as a bool. Enabling can subscribe to the variable, compare at once, or both.
 */
#include "framework/conditions/IfIntEventNewVersion.h"

#include "engine/content/Registry.h"

namespace game {

void IfIntEventNewVersion::Compare() {
    if (toComprare)
        CompareWith(toComprare->Value());
}

void IfIntEventNewVersion::CompareWith(int value) {
    // Kept in a local, so a callback that calls SetToTestValue affects later comparisons but not
    // the result sent to dynamicResponse.
    const bool r = Test(value);
    if (r)
        onTrue.invoke();
    else
        onFalse.invoke();
    dynamicResponse.invoke(r != isInversed);
}

void IfIntEventNewVersion::onEnable() {
    // Listening starts before the first comparison, so a set of the variable made by that
    // comparison's callbacks is already heard.
    if (!dontListen)
        listening_.listen(this, toComprare, &IfIntEventNewVersion::Compare);
    if (onStart)
        Compare();
}

} // namespace game

ROOMQUEST_REGISTER(game::IfIntEventNewVersion, "IfIntEventNewVersion") {
    using game::IfIntEventNewVersion;
    t.field("test", &IfIntEventNewVersion::test);
    t.field("toComprare", &IfIntEventNewVersion::toComprare);
    t.field("how", &IfIntEventNewVersion::how);
    t.field("onStart", &IfIntEventNewVersion::onStart);
    t.field("dontListen", &IfIntEventNewVersion::dontListen);
    t.field("onTrue", &IfIntEventNewVersion::onTrue);
    t.field("onFalse", &IfIntEventNewVersion::onFalse);
    t.field("isInversed", &IfIntEventNewVersion::isInversed);
    t.field("dynamicResponse", &IfIntEventNewVersion::dynamicResponse);
    t.op("Compare", &IfIntEventNewVersion::Compare);
    t.op("CompareWith", &IfIntEventNewVersion::CompareWith);
    t.op("SetToTestValue", &IfIntEventNewVersion::SetToTestValue);
}
