#include "framework/binders/TextVariableToText.h"

#include "engine/content/Registry.h"
#include "framework/variables/WiringError.h"

namespace game {

void TextVariableToText::UpdateText() {
    // A set that reaches the binder before its first frame (another component's first
    // frame ran earlier) finds the own text as the first frame would.
    if (!myText)
        myText = getComponent<engine::Text>();
    if (!myText || !variable) {
        logWiringError(*this, "TextVariableToText",
                       !variable ? "variable is not set"
                                 : "myText is not set and there is no own text");
        return;
    }
    myText->text = variable->Value();
}

void TextVariableToText::start() {
    if (!myText)
        myText = getComponent<engine::Text>();
    UpdateText();
}

} // namespace game

ROOMQUEST_REGISTER(game::TextVariableToText, "TextVariableToText") {
    using game::TextVariableToText;
    t.field("myText", &TextVariableToText::myText);
    t.field("variable", &TextVariableToText::variable).required("the text shows no variable");
    t.op("UpdateText", &TextVariableToText::UpdateText);
}
