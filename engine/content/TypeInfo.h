#pragma once
// What the registry knows of each type content can name (its fields, its operations,
// its bases), the operations' arguments, the enumerations, and the one table of every
// registered name. Types are added through TypeBuilder.h; read here.

#include "engine/core/Object.h"
#include "engine/scene/Component.h" // SceneObject needs it whole
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class Asset;
}

namespace engine::content {

class LoadContext;
class Node;

// ---- arguments of operations ---------------------------------------------------

using Arg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

enum class ArgKind { None, Bool, Int, Float, Text, Object };
const char* argKindName(ArgKind k);

struct ParamInfo {
    ArgKind kind = ArgKind::None;
    std::type_index objectType = typeid(void); // for ArgKind::Object
};

template <class P> ParamInfo paramInfo() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>)
        return {ArgKind::Bool};
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return {ArgKind::Int};
    else if constexpr (std::is_floating_point_v<D>)
        return {ArgKind::Float};
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return {ArgKind::Text};
    else if constexpr (std::is_pointer_v<D>)
        return {ArgKind::Object, typeid(std::remove_cv_t<std::remove_pointer_t<D>>)};
    else if constexpr (std::is_lvalue_reference_v<P> &&
                       std::is_base_of_v<Object, std::remove_cvref_t<P>>)
        return {ArgKind::Object, typeid(D)};
    else
        static_assert(sizeof(D) == 0, "operation parameter type not supported by content");
}

// Converts an argument to a parameter; false when the kinds do not fit.
template <class P> bool fromArg(const Arg& a, std::optional<std::remove_cvref_t<P>>& out) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&a))
            return out = *b, true;
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
        if (auto* i = std::get_if<int>(&a))
            return out = static_cast<D>(*i), true;
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&a))
            return out = static_cast<D>(*f), true;
        if (auto* i = std::get_if<int>(&a))
            return out = static_cast<D>(*i), true;
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        if (auto* s = std::get_if<std::string>(&a))
            return out = D(*s), true;
    } else if constexpr (std::is_pointer_v<D>) {
        using T = std::remove_cv_t<std::remove_pointer_t<D>>;
        if (std::holds_alternative<std::monostate>(a))
            return out = nullptr, true;
        if (auto* o = std::get_if<Object*>(&a)) {
            if (!*o)
                return out = nullptr, true;
            if constexpr (std::is_same_v<T, Transform>) {
                if (auto* so = dynamic_cast<SceneObject*>(*o))
                    return out = &so->transform(), true;
            } else if constexpr (std::is_polymorphic_v<T>) {
                if (auto* t = dynamic_cast<T*>(*o))
                    return out = t, true;
            }
        }
    }
    return false;
}

template <class V> Arg toArg(const V& v) {
    using D = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<D, bool>)
        return v;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return static_cast<int>(v);
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<float>(v);
    else if constexpr (std::is_convertible_v<D, std::string>)
        return std::string(v);
    else if constexpr (std::is_pointer_v<D>) {
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<D>>, Transform>)
            return v ? static_cast<Object*>(&v->object()) : static_cast<Object*>(nullptr);
        else if constexpr (std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
            return static_cast<Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<D>>*>(v));
        else
            return Arg{}; // not an engine object
    } else if constexpr (std::is_base_of_v<Object, D>)
        return static_cast<Object*>(const_cast<D*>(&v));
    else
        return Arg{};
}

// An operation that callback lists may call on an object of its type.
struct OpInfo {
    std::string name;
    std::vector<ParamInfo> params;
    // `self` points at the registered type. False when an argument does not fit.
    std::function<bool(void* self, std::span<const Arg> args)> call;
};

// ---- types -----------------------------------------------------------------------

enum class Kind { Asset, Component, Part, Record };

struct TypeInfo;
struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Node& value, LoadContext& ctx)> read;
    // Not empty for a field that the runtime sets itself (state kept during play): what
    // sets it. Content may write it, and gets a warning that the value is lost.
    std::string setByRuntime;
    // For the type reference: what content writes ("int", "list of asset Sprite"...),
    // and the field's value in `self` as content would write it (null: not readable).
    std::function<std::string()> describe;
    std::function<std::string(const void* self)> show;
    // Not empty for a field that the code relies on: what does not happen while it is
    // unset ("the guide's poses do not change"). `check` reports such a field left unset.
    std::string required;
    // True when the field in `self` holds nothing (a null reference, an empty list or
    // text); null for fields that always hold a value (numbers, flags...).
    std::function<bool(const void* self)> unset;
    // Not empty when the field is needed only in one use of its type ("EvaluateOutput",
    // "the endless mode"): documented, not reported by `check`, which cannot tell.
    std::string requiredWhen;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    Kind kind = Kind::Record;
    bool isObject = false;
    // Assets, components and parts that can be made from content (not abstract).
    std::function<std::unique_ptr<Object>()> create;
    // Object* of this type (any derived) to a pointer to this type; null if not one.
    std::function<void*(Object*)> fromObject;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // Bases whose fields and operations this type has; resolved when looked up.
    struct Base {
        std::type_index type;
        std::function<void*(void*)> toBase;
    };
    std::vector<Base> bases;
    // File assets (sprites, clips): made from a file of the pack.
    std::function<std::unique_ptr<Asset>(const std::string& absolutePath, std::string& error)>
        fromFile;
    // The source file that registered the type ("games/reversi/oth_PawnManager.cpp").
    std::string source;
    // Other names content may write for the type, declared with TypeBuilder::alias.
    std::vector<std::string> aliases;
    // A default-made value, to show the fields' defaults; null for abstract types.
    std::function<std::shared_ptr<void>()> makeDefault;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
    std::string source = {}; // the registering source file
    std::optional<int> valueOf(std::string_view member) const;
    const char* nameOf(int value) const;
};

class Registry {
public:
    static Registry& instance();

    TypeInfo& add(TypeInfo info);
    // Claims the enumeration's name (see claimName); false when it was taken.
    bool addEnum(std::type_index type, EnumInfo info,
                 std::source_location where = std::source_location::current());

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The registered type of an object's dynamic type, or of its nearest registered
    // base when the exact type is not registered.
    const TypeInfo* typeOf(const Object& o) const;
    const EnumInfo* findEnum(std::type_index type) const;
    const EnumInfo* findEnum(std::string_view name) const;
    // Registered name of a C++ type, or a readable fallback.
    std::string nameOf(std::type_index type) const;

    // Field by name on a type or its bases; `self` is adjusted to the owning type.
    const FieldInfo* field(const TypeInfo& t, std::string_view name, void*& self) const;
    // Operations by name on a type or its bases, nearest first, with their `self`.
    std::vector<std::pair<const OpInfo*, void*>> ops(const TypeInfo& t, std::string_view name,
                                                     void* self) const;
    // Every field name of a type and its bases (for messages and docs).
    std::vector<std::string> fieldNames(const TypeInfo& t) const;
    // True when `t` is `base` or derives from it through registered bases.
    bool derivesFrom(const TypeInfo& t, std::type_index base) const;

    // Reads the members of an object node into `self` (of type `t`). Members named
    // in `skip` are left to the caller; an unknown member is an error.
    void readFields(const TypeInfo& t, void* self, const Node& node, LoadContext& ctx,
                    std::initializer_list<std::string_view> skip = {}) const;

    std::vector<const TypeInfo*> all() const;
    std::vector<const EnumInfo*> allEnums() const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::unique_ptr<TypeInfo>> types_;
    // Each type by its C++ type and by its name (aliases are looked for apart).
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::vector<std::pair<std::type_index, EnumInfo>> enums_;
    std::unordered_map<std::type_index, size_t> enumByType_; // index into enums_
};

// A C++ type's own name without its namespaces, for a type the registry does not name.
std::string readableTypeName(std::type_index type);

// ---- the type reference ----------------------------------------------------------------
// Markdown text of every registered type (its kind, bases, fields with what they take and
// their defaults, operations) and enumeration, generated from the registry: `roomquest
// types` prints it and docs/types.md is a copy of it.
// `include` picks by the registering source file (all when empty).
std::string typeReference(const std::function<bool(const std::string& source)>& include = {});
// One type's or enumeration's section; empty when there is none of that name.
std::string typeReference(std::string_view name);

// ---- one table of every registered name ---------------------------------------------
// Types, enums, file kinds, script steps, commands and options are each registered by
// name from some module's .cpp. Every registration claims its name here, in its table
// ("type", "enum", "file kind", "script step", "command", "option of run"), with the
// source file that made it: a second claim of a name is refused (the first one stays)
// and kept as a clash naming both files, which a test over the whole build finds.

// True when `name` was free in `table`.
bool claimName(std::string_view table, const std::string& name,
               std::source_location where = std::source_location::current());
// Claims a type's name as claimName does, and refuses (as a clash naming both files) a
// second name for a C++ type registered before: content writing either name would get
// the same type, and the first name would silently stop working. A second name that
// is meant is an alias (TypeBuilder::alias).
bool claimTypeName(std::type_index type, const std::string& name,
                   std::source_location where = std::source_location::current());
// "type 'PawnType' is registered twice: games/a.cpp and games/b.cpp", one per clash.
std::vector<std::string> registrationClashes();
// A source file as the project names it ("games/reversi/oth_PawnManager.cpp").
std::string sourceFileName(const char* file);

} // namespace engine::content
