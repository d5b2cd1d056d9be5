/*
 * Offers alpha and colour writes on a text component as operations for wiring. The setters log a
 * missing text ahead of a missing variable and leave the colour alone in both cases. The variable
 * form of SetAlpha hands its value to the plain one, which does the write.
 */
#include "framework/binders/TextExtend.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

static constexpr const char* kCantSetAlpha = "Can't Se Alpha Missing Text component in sceneObject";

void TextExtend::onEnable() {
    if (!myText)
        myText = getComponent<engine::Text>();
}

void TextExtend::start() {
    // Gives the lookup a second chance before the error, for a text component added after the
    // enable.
    onEnable();
    if (!myText)
        world().log().error("Missing Text component in sceneObject");
}

void TextExtend::SetAlpha(float alpha) {
    if (!myText) {
        world().log().error(kCantSetAlpha);
        return;
    }
    // Only the alpha changes here; SetColor overwrites it together with the other channels.
    myText->color.a = alpha;
}

void TextExtend::SetAlpha(FloatVariable* alpha) {
    // A missing text is reported first, as for the plain value.
    if (!myText) {
        world().log().error(kCantSetAlpha);
        return;
    }
    if (!alpha) {
        logWiringError(*this, "TextExtend", "SetAlpha was given no variable");
        return;
    }
    SetAlpha(alpha->Value());
}

void TextExtend::SetColor(ColorVariable* color) {
    if (!myText) {
        world().log().error("Can't SetColor Alpha Missing Text component in sceneObject");
        return;
    }
    if (!color) {
        logWiringError(*this, "TextExtend", "SetColor was given no variable");
        return;
    }
    myText->color = color->Value();
}

} // namespace game

ROOMQUEST_REGISTER(game::TextExtend, "TextExtend") {
    using game::TextExtend;
    t.field("myText", &TextExtend::myText);
    // The overloads share one operation name and differ in parameter type; the lambdas select
    // which is meant.
    t.op("SetAlpha", [](TextExtend& x, float a) { x.SetAlpha(a); });
    t.op("SetAlpha", [](TextExtend& x, game::FloatVariable* a) { x.SetAlpha(a); });
    t.op("SetColor", &TextExtend::SetColor);
}
