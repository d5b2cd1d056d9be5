// The type reference (`roomquest types`, docs/types.md): every registered type with its
// fields and operations, and every enumeration, from the registry's tables.

#include "engine/content/Registry.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// ---- the type reference ---------------------------------------------------------------

namespace engine::content {

namespace detail {

// Puts a fixed word before the name the registry gives the type: "record" and a type named Reward
// give "record Reward".
std::string describeNamed(const char* what, std::type_index type) {
    return std::string(what) + " " + Registry::instance().nameOf(type);
}

// Tells content authors what a reference field accepts. The special cases come before the lookup,
// so their wording holds whether or not these types are registered. A Transform reads as a scene
// object because content names the object and the argument conversion takes its transform.
std::string describeRef(std::type_index target) {
    auto& reg = Registry::instance();
    if (target == typeid(SceneObject) || target == typeid(Transform))
        return "scene object";
    // Only a field declared as plain Object matches here; derived types go on to the lookup.
    if (target == typeid(Object))
        return "asset or scene object";
    const TypeInfo* t = reg.find(target);
    if (!t)
        return readableTypeName(target);
    // Tested before the kind, so that a type made from a pack file is shown as taking a file.
    if (t->fromFile)
        return "file (" + t->name + ")";
    return (t->kind == Kind::Component ? "component " : "asset ") + t->name;
}

// JSON-like numbers cannot spell NaN or the infinities, so these come out as quoted words and
// finite values as bare numbers.
std::string showFloat(double v) {
    if (std::isnan(v))
        return "\"NaN\"";
    if (std::isinf(v))
        return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buf[32];
    // Seven significant digits hide the noise of widening a float: 0.1f becomes 0.10000000149 as a
    // double and still prints as 0.1. The longest result, with sign and exponent, fits well inside
    // the buffer.
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

// Quotes a text value for a cell of the field table. A line break would end the table row, so it
// is written as a backslash and an n.
std::string showText(const std::string& v) {
    std::string out = "\"";
    for (char c : v) {
        // Adds only the backslash; the character itself follows from the last branch below, so a"b
        // comes out as "a\"b".
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '|')
            out += "\\|"; // a table cell of the reference
        else
            out += c;
    }
    return out + "\"";
}

// Falls back to the bare number when the enumeration is not registered or no member has this
// value, so a default that is a mix of flags still shows something.
std::string showEnum(std::type_index type, int value) {
    const EnumInfo* e = Registry::instance().findEnum(type);
    const char* member = e ? e->nameOf(value) : nullptr;
    return member ? "\"" + std::string(member) + "\"" : std::to_string(value);
}

} // namespace detail

// The pointers lead into the elements of enums_, which a later addEnum may move. Use them before
// anything else is registered.
std::vector<const EnumInfo*> Registry::allEnums() const {
    std::vector<const EnumInfo*> out;
    for (auto& [type, e] : enums_)
        out.push_back(&e);
    return out;
}

namespace {

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Asset:
        return "asset";
    case Kind::Component:
        return "component";
    case Kind::Part:
        return "part";
    case Kind::Record:
        break;
    }
    return "record";
}

// Joins the parameter kinds with commas; no parameters give an empty text, which leaves "()" after
// an operation's name.
std::string paramsText(const std::vector<ParamInfo>& params) {
    std::string out;
    auto& reg = Registry::instance();
    for (auto& p : params) {
        std::string name = argKindName(p.kind);
        // For objects the kind alone says too little, so the registered name is used, and the
        // wording of describeRef where the registry has none.
        if (p.kind == ArgKind::Object)
            name = reg.find(p.objectType) || reg.findEnum(p.objectType)
                       ? reg.nameOf(p.objectType)
                       : detail::describeRef(p.objectType);
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

// The rows of a type's fields, its own first, then its bases' (values read from `self`).
void fieldRows(const TypeInfo& t, const void* self, const std::string& from, std::string& out) {
    auto& reg = Registry::instance();
    for (auto& f : t.fields) {
        // `self` is null for a type that has no default-made value; the row is still written, with
        // its default left empty.
        std::string value = self && f.show ? f.show(self) : "";
        std::string cell = value.empty() ? "" : "`" + value + "`";
        if (!f.setByRuntime.empty())
            cell += (cell.empty() ? "" : " ") + std::string("(set by the runtime: ") +
                    f.setByRuntime + ")";
        // With `required` "the poses do not change" and `requiredWhen` "the endless mode", the
        // cell reads "(required for the endless mode: unset, the poses do not change)".
        // `requiredWhen` has no effect while `required` is empty.
        if (!f.required.empty())
            cell += (cell.empty() ? "" : " ") + std::string("(required") +
                    (f.requiredWhen.empty() ? "" : " for " + f.requiredWhen) + ": unset, " +
                    f.required + ")";
        out += "| `" + f.name + "`" + (from.empty() ? "" : " (" + from + ")") + " | " +
               (f.describe ? f.describe() : "") + " | " + cell + " |\n";
    }
    // A base may lie at another address inside the object, so toBase must adjust `self` before the
    // base's `show` functions read it. The const_cast only fits toBase's signature. Each inherited
    // row names the base that declares it, and bases the registry does not know are passed over.
    for (auto& b : t.bases)
        if (const TypeInfo* bt = reg.find(b.type))
            fieldRows(*bt, self ? b.toBase(const_cast<void*>(self)) : nullptr, bt->name, out);
}

// Collects operations nearest first. The whole signature is compared, so an operation repeated in
// a base is listed once while overloads with other parameters each keep an entry.
void opNames(const TypeInfo& t, std::vector<std::string>& out) {
    for (auto& op : t.ops) {
        std::string entry = op.name + "(" + paramsText(op.params) + ")";
        if (std::find(out.begin(), out.end(), entry) == out.end())
            out.push_back(entry);
    }
    for (auto& b : t.bases)
        if (const TypeInfo* bt = Registry::instance().find(b.type))
            opNames(*bt, out);
}

std::string typeSection(const TypeInfo& t) {
    auto& reg = Registry::instance();
    std::string out = "## " + t.name + "\n\n" + kindName(t.kind);
    // Tested before `create`, since a file asset without one would otherwise be called abstract.
    // Records are left out of the abstract test because `create` is not meant for them.
    if (t.fromFile)
        out += ", made from a file of the pack (name its path)";
    else if (t.kind != Kind::Record && !t.create)
        out += ", abstract (its fields and operations are those of the types based on it)";
    std::string bases;
    for (auto& b : t.bases)
        bases += (bases.empty() ? "" : ", ") + reg.nameOf(b.type);
    if (!bases.empty())
        out += "; based on " + bases;
    for (size_t i = 0; i < t.aliases.size(); ++i)
        out += std::string(i ? ", `" : "; also written `") + t.aliases[i] + "`";
    out += "\n";
    // Owns the default-made value while fieldRows reads it through a plain pointer, so it must
    // stay alive until the rows are built.
    std::shared_ptr<void> value = t.makeDefault ? t.makeDefault() : nullptr;
    std::string rows;
    fieldRows(t, value.get(), "", rows);
    // The rows are built first so that a type without fields gets no empty table.
    if (!rows.empty())
        out += "\n| field | takes | default |\n| --- | --- | --- |\n" + rows;
    std::vector<std::string> ops;
    opNames(t, ops);
    // Operations every component section lists even when no type registers them. One is skipped
    // only if its text equals a collected signature exactly.
    if (t.kind == Kind::Component)
        for (const char* common : {"SetEnabled(bool)", "SetActive(bool)", "Destroy()"})
            if (std::find(ops.begin(), ops.end(), common) == ops.end())
                ops.push_back(common);
    if (!ops.empty()) {
        out += "\nOperations:";
        for (size_t i = 0; i < ops.size(); ++i)
            out += std::string(i ? "," : "") + " `" + ops[i] + "`";
        out += "\n";
    }
    return out;
}

std::string enumSection(const EnumInfo& e) {
    // Each name once; names that share a number are listed together ("`A` or `B` (3)").
    std::string out = "## " + e.name + "\n\nenumeration:";
    // Marks members already handled, by position, so that a later member of a finished group does
    // not start a second one.
    std::vector<bool> shown(e.members.size(), false);
    bool shared = false;
    for (size_t i = 0; i < e.members.size(); ++i) {
        if (shown[i])
            continue;
        std::string names;
        int count = 0;
        // Gathers every member with the number of member i. For A=3, B=3, A=3, C=4 the first pass
        // lists A or B with 3 and drops the repeated A; the second lists C with 4.
        for (size_t j = i; j < e.members.size(); ++j) {
            if (shown[j] || e.members[j].second != e.members[i].second)
                continue;
            bool again = false;
            for (size_t k = i; k < j; ++k)
                again = again || (shown[k] && e.members[k].first == e.members[j].first);
            // Set before the repeat is skipped, or the outer loop would come back to the repeated
            // name and list it again.
            shown[j] = true;
            if (again)
                continue;
            names += std::string(count++ ? " or " : "") + "`" + e.members[j].first + "`";
        }
        shared = shared || count > 1;
        // Member 0 is never skipped, so a nonzero i means that an entry has already been written
        // and a comma is due.
        out += std::string(i ? "," : "") + " " + names + " (" +
               std::to_string(e.members[i].second) + ")";
    }
    if (shared)
        out += "; names written together share a number";
    return out + "\n";
}

} // namespace

namespace detail {

// Tells what a callback list hands to its operations; a list passing one integer reads "callbacks
// passing int".
std::string describeCallbacks(const std::vector<ParamInfo>& passed) {
    return passed.empty() ? "callbacks" : "callbacks passing " + paramsText(passed);
}

} // namespace detail

std::string typeReference(const std::function<bool(const std::string& source)>& include) {
    auto& reg = Registry::instance();
    auto types = reg.all();
    auto enums = reg.allEnums();
    // An empty function cannot be called, so it is tested first and keeps everything. The filter
    // works on local lists and leaves the registry as it was.
    if (include) {
        std::erase_if(types, [&](const TypeInfo* t) { return !include(t->source); });
        std::erase_if(enums, [&](const EnumInfo* e) { return !include(e->source); });
    }
    // Sorting by name keeps the page independent of the order in which the registry returns its
    // entries, so two builds with the same types give comparable text.
    std::sort(types.begin(), types.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    std::sort(enums.begin(), enums.end(),
              [](const EnumInfo* a, const EnumInfo* b) { return a->name < b->name; });
    std::string out =
        "# Types\n\n"
        "Every type a pack can name, with its fields (what each takes, its default) and the\n"
        "operations callback lists may call, generated from the registry of this build by\n"
        "`roomquest types` (regenerate: `build/app/roomquest types > docs/types.md`). Write\n"
        "values as docs/content.md says. Fields marked \"set by the runtime\" hold play state:\n"
        "a value written in content is lost, and `roomquest check` warns. Fields marked\n"
        "\"required\" are references the code relies on: `roomquest check` reports one left\n"
        "unset, with what does not happen without it. An operation takes\n"
        "its argument from the callback list that calls it (\"callbacks passing int\") or from\n"
        "the entry's `arg`; a `PointerEventData` comes only from a list that passes one.\n";
    for (const TypeInfo* t : types)
        out += "\n" + typeSection(*t);
    out += "\n# Enumerations\n\nWrite a member's name as the value.\n";
    for (const EnumInfo* e : enums)
        out += "\n" + enumSection(*e);
    return out;
}

std::string typeReference(std::string_view name) {
    auto& reg = Registry::instance();
    // Types are looked up first, so a type wins over an enumeration of the same name. The section
    // comes without the page's introduction.
    if (const TypeInfo* t = reg.find(name))
        return typeSection(*t);
    if (const EnumInfo* e = reg.findEnum(name))
        return enumSection(*e);
    return {};
}

} // namespace engine::content
