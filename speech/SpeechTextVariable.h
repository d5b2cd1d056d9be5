#pragma once
// A speech text with live values: `value` holds the raw text, in which each
// `separatorChar` marks where the next variable of `stringsToConcatenateList` goes.
// Reading Value splices the variables' current values in (never cached); writing
// Value stores the raw text silently, SetValue stores it and runs onChange.
//
// A text with more separators than variables (or with an unset variable in the list)
// is an authoring error: one error line naming the asset, the separators without a
// value stay in the text as they are.

#include "engine/core/Asset.h"
#include "engine/events/CallbackList.h"
#include "framework/variables/StringVariable.h"

#include <string>
#include <vector>

namespace game {

class SpeechTextVariable : public engine::Asset {
public:
    // A note for the author; the program does not read it.
    std::string info;
    char16_t separatorChar = u'#';
    std::vector<StringVariable*> stringsToConcatenateList;
    std::string value;
    engine::CallbackList<> onChange;

    std::string Value() const { return ParseWithDinamycStrings(); }
    void Value(std::string raw) { value = std::move(raw); }
    void SetValue(std::string raw);

    std::string ParseWithDinamycStrings() const;
    // The same, in 16-bit units.
    std::u16string parsed16() const;

private:
    mutable std::string reported_; // the raw text last reported as short of values
};

} // namespace game
