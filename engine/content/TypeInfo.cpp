// The registry's tables (TypeInfo.h): types, enumerations, the one table of every
// registered name, and reading a type's fields.

#include "engine/content/Registry.h"

#include "engine/content/Suggest.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#include <unordered_map>

namespace engine::content {

const char* argKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None:
        return "nothing";
    case ArgKind::Bool:
        return "bool";
    case ArgKind::Int:
        return "int";
    case ArgKind::Float:
        return "float";
    case ArgKind::Text:
        return "text";
    case ArgKind::Object:
        return "reference";
    }
    return "?";
}

std::optional<int> EnumInfo::valueOf(std::string_view member) const {
    for (auto& [n, v] : members)
        if (n == member)
            return v;
    return std::nullopt;
}

// When members share a value, the first one listed gives the name. The pointer belongs to that
// member's string, so it must not outlive this EnumInfo.
const char* EnumInfo::nameOf(int value) const {
    for (auto& [n, v] : members)
        if (v == value)
            return n.c_str();
    return nullptr;
}

// ---- registry ------------------------------------------------------------------------

Registry& Registry::instance() {
    // Built on the first call, because registrations run from static objects in different .cpp
    // files, whose order of construction between files is not fixed. claims() and clashes() rely
    // on the same.
    static Registry registry;
    return registry;
}

namespace {

// Each name claimed, by "table\0name", with the source file that claimed it.
std::unordered_map<std::string, std::string>& claims() {
    static std::unordered_map<std::string, std::string> table;
    return table;
}

std::string claimKey(std::string_view table, std::string_view name) {
    std::string key;
    key.reserve(table.size() + 1 + name.size());
    // The '\0' parts the two texts, so that one pair cannot run together into the key of another.
    // With the table in the key, a type and an enumeration may share a name.
    key.append(table).push_back('\0');
    key.append(name);
    return key;
}

// Clashes turn up while static objects are being built, so they are stored as texts here until
// registrationClashes() is asked for them.
std::vector<std::string>& clashes() {
    static std::vector<std::string> list;
    return list;
}

} // namespace

std::string sourceFileName(const char* file) {
    std::string_view f = file;
    // "../../src/a.cpp" becomes "src/a.cpp"; a "../" further inside the path is left as it is.
    while (f.starts_with("../") || f.starts_with("./"))
        f.remove_prefix(f.find('/') + 1);
    return std::string(f);
}

bool claimName(std::string_view table, const std::string& name, std::source_location where) {
    std::string file = sourceFileName(where.file_name());
    // try_emplace() leaves an existing entry alone, so at->second names the file that claimed the
    // name first. Type names and aliases share the "type" table and so clash with each other too.
    auto [at, added] = claims().try_emplace(claimKey(table, name), file);
    if (!added)
        clashes().push_back(std::string(table) + " '" + name + "' is registered twice: " +
                            at->second + " and " + file + " (the first one is kept)");
    return added;
}

bool claimTypeName(std::type_index type, const std::string& name, std::source_location where) {
    const TypeInfo* before = Registry::instance().find(type);
    const bool nameTaken = claims().contains(claimKey("type", name));
    // A known C++ type under a free name is refused before claimName() runs, so the name stays
    // free for another type. When the name is taken, whether by this type or by another,
    // claimName() below reports it.
    if (before && !nameTaken) {
        clashes().push_back("type '" + name + "' (" + sourceFileName(where.file_name()) +
                            ") is the C++ type registered before as '" + before->name + "' (" +
                            before->source +
                            "); the first name is kept (a second name that is meant is an "
                            "alias: t.alias(\"" +
                            name + "\"))");
        return false;
    }
    return claimName("type", name, where);
}

std::vector<std::string> registrationClashes() {
    return clashes();
}

void LoadContext::warningAt(const std::string& location, const std::string& message) {
    world().log().warning(location + ": " + message);
}

TypeInfo& Registry::add(TypeInfo info) {
    // registerType claims the name and the C++ type first (claimTypeName), so a type or
    // name that is here already is reached only by a direct call, which replaces it.
    const TypeInfo* before = find(info.type);
    if (auto named = byName_.find(info.name); !before && named != byName_.end())
        before = named->second;
    TypeInfo* kept = nullptr;
    if (before) {
        kept = std::find_if(types_.begin(), types_.end(), [&](auto& t) {
                   return t.get() == before;
               })->get();
        // The old keys must go before the assignment overwrites them, as the new info may carry
        // another type or name. The object keeps its address, so pointers to it now see the new
        // contents.
        byType_.erase(kept->type);
        byName_.erase(kept->name);
        *kept = std::move(info);
    } else {
        // Each TypeInfo is allocated on its own, so the pointers in byType_ and byName_, and the
        // reference a TypeBuilder fills after this returns, hold while types_ grows.
        types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
        kept = types_.back().get();
    }
    byType_[kept->type] = kept;
    byName_[kept->name] = kept;
    return *kept;
}

bool Registry::addEnum(std::type_index type, EnumInfo info, std::source_location where) {
    info.source = sourceFileName(where.file_name());
    for (auto& [t, e] : enums_) {
        // Catches just a second name for the same enumeration. A repeat under the same name falls
        // through to claimName(), which finds the name claimed.
        if (t == type && e.name != info.name) {
            clashes().push_back("enum '" + info.name + "' (" + info.source +
                                ") is the C++ enumeration registered before as '" + e.name + "' (" +
                                e.source + "); the first name is kept");
            return false;
        }
    }
    if (!claimName("enum", info.name, where))
        return false;
    // The index is taken before emplace_back(), so it is the one the new entry gets. Entries are
    // not removed or reordered here, which keeps stored indexes right.
    enumByType_.emplace(type, enums_.size());
    enums_.emplace_back(type, std::move(info));
    return true;
}

const TypeInfo* Registry::find(std::string_view name) const {
    if (auto it = byName_.find(name); it != byName_.end())
        return it->second;
    // Aliases are pushed into a TypeInfo after add() has filled byName_, so they need this search.
    // A registered name wins over an alias.
    for (auto& t : types_)
        if (std::find(t->aliases.begin(), t->aliases.end(), name) != t->aliases.end())
            return t.get();
    return nullptr;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::typeOf(const Object& o) const {
    if (const TypeInfo* exact = find(typeid(o)))
        return exact;
    // The most derived registered type the object is one of.
    Object* obj = const_cast<Object*>(&o);
    const TypeInfo* best = nullptr;
    for (auto& t : types_) {
        // fromObject is a dynamic_cast, null when the object is not of that type. Say B derives
        // from A and the object's own class, below B, is not registered: B replaces A, and A does
        // not replace B, so B is the answer in either order. This needs B to have declared
        // base<A>().
        if (!t->fromObject || !t->fromObject(obj))
            continue;
        if (!best || derivesFrom(*t, best->type))
            best = t.get();
    }
    return best;
}

const EnumInfo* Registry::findEnum(std::type_index type) const {
    auto it = enumByType_.find(type);
    return it == enumByType_.end() ? nullptr : &enums_[it->second].second;
}

const EnumInfo* Registry::findEnum(std::string_view name) const {
    for (auto& [t, e] : enums_)
        if (e.name == name)
            return &e;
    return nullptr;
}

std::string Registry::nameOf(std::type_index type) const {
    if (const TypeInfo* t = find(type))
        return t->name;
    if (const EnumInfo* e = findEnum(type))
        return e->name;
    return readableTypeName(type);
}

std::string readableTypeName(std::type_index type) {
    // The C++ name without its namespaces ("engine::PointerEventData" reads
    // "PointerEventData"), never the compiler's mangled form.
    int status = 0;
    // __cxa_demangle() returns memory from malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : type.name();
    // A template's name stays whole: in "engine::Ref<game::Item>" the last "::" lies inside the
    // brackets, and cutting there would leave "Item>".
    if (name.find('<') == std::string::npos)
        if (size_t colons = name.rfind("::"); colons != std::string::npos)
            name.erase(0, colons + 2);
    return name;
}

// Searches the type's own fields, then its bases depth first, so a derived field hides a base's
// field of the same name. On success `self` is moved to the base part that holds the field,
// because the field's reader casts it to that class and its address may differ; on failure it is
// left alone. A null `self` gives a plain lookup.
const FieldInfo* Registry::field(const TypeInfo& t, std::string_view name, void*& self) const {
    for (auto& f : t.fields)
        if (f.name == name)
            return &f;
    for (auto& b : t.bases) {
        if (const TypeInfo* bt = find(b.type)) {
            void* bs = self ? b.toBase(self) : nullptr;
            if (const FieldInfo* f = field(*bt, name, bs)) {
                self = bs;
                return f;
            }
        }
    }
    return nullptr;
}

// Unlike field(), this gathers every match, own operations before those of the bases, since a name
// may have several parameter lists. Each comes with `self` converted to the class that registered
// it, which is what its call casts to.
std::vector<std::pair<const OpInfo*, void*>> Registry::ops(const TypeInfo& t, std::string_view name,
                                                           void* self) const {
    std::vector<std::pair<const OpInfo*, void*>> out;
    for (auto& op : t.ops)
        if (op.name == name)
            out.emplace_back(&op, self);
    for (auto& b : t.bases)
        if (const TypeInfo* bt = find(b.type)) {
            auto more = ops(*bt, name, self ? b.toBase(self) : nullptr);
            out.insert(out.end(), more.begin(), more.end());
        }
    return out;
}

std::vector<std::string> Registry::fieldNames(const TypeInfo& t) const {
    std::vector<std::string> out;
    // Bases are kept as C++ types and looked up when needed, so a base may be registered after the
    // type that names it. Its fields are listed first.
    for (auto& b : t.bases)
        if (const TypeInfo* bt = find(b.type)) {
            auto more = fieldNames(*bt);
            out.insert(out.end(), more.begin(), more.end());
        }
    for (auto& f : t.fields)
        out.push_back(f.name);
    return out;
}

bool Registry::derivesFrom(const TypeInfo& t, std::type_index base) const {
    if (t.type == base)
        return true;
    for (auto& b : t.bases) {
        // Tested before the lookup, so a direct base counts even when it was not registered
        // itself; the search can go further up only through registered ones.
        if (b.type == base)
            return true;
        if (const TypeInfo* bt = find(b.type); bt && derivesFrom(*bt, base))
            return true;
    }
    return false;
}

void Registry::readFields(const TypeInfo& t, void* self, const Node& node, LoadContext& ctx,
                          std::initializer_list<std::string_view> skip) const {
    if (!node.isObject()) {
        ctx.error(node, std::string("expected an object of ") + t.name + " fields, found " +
                            Node::typeName(node.type()));
        return;
    }
    // What content wrote drives the loop, so a field it leaves out keeps the value the object
    // already has. An unknown key is reported and the rest are still read.
    for (const std::string& key : node.memberNames()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end())
            continue;
        // A fresh copy for each key, as field() may move it to a base part of the object.
        void* target = self;
        const FieldInfo* f = field(t, key, target);
        auto value = node.member(key);
        if (!f) {
            ctx.error(*value, "unknown field '" + key + "' of " + t.name +
                                  " (fields: " + joinNames(fieldNames(t)) + ")");
            continue;
        }
        // Only a warning: the value is still read into the field below.
        if (!f->setByRuntime.empty())
            ctx.warning(*value, "'" + key + "' of " + t.name + " is set by the runtime (" +
                                    f->setByRuntime + "): the value written here is lost");
        f->read(target, *value, ctx);
    }
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_)
        out.push_back(t.get());
    return out;
}

} // namespace engine::content
