#pragma once
// The type registry: every type that content can name is registered once, in the
// .cpp beside its class, with its name, its fields and the operations that callback
// lists may call. The loader builds everything from here; there is no loading code
// per type.
//
//   // IntVariable.cpp
//   ROOMQUEST_REGISTER(game::IntVariable, "IntVariable") {
//       t.base<game::BaseVariable<int>>();            // inherit fields and operations
//       t.field("DefaultValue", &game::IntVariable::DefaultValue);
//       t.op("SetValue", &game::IntVariable::SetValue); // callable from callback lists
//       t.op("Add", [](game::IntVariable& v, int n) { v.SetValue(v.Value() + n); });
//   }
//   ROOMQUEST_REGISTER_ENUM(game::TargetType, "TargetType",
//       {{"NONE", game::TargetType::NONE}, {"START", game::TargetType::START}});
//
// Kinds follow from the class: an engine::Asset is an asset (content defines it in an
// asset file by id), an engine::Component a component (placed on scene objects), any
// other engine::Object a polymorphic part (written {"type": "Name", ...} where a
// std::unique_ptr<Base> field holds it: animation state hooks), and anything else a
// record read by value (reference records, packs).
//
// Field values (Codec<T> below):
//   bool, integers, float, double, std::string     JSON bool / number / string
//   enumerations                                    member name as text (or number)
//   Vec2 Vec3 [x, y(, z)]; Quat [x, y, z] Euler degrees; Color "#RRGGBB(AA)" or
//   [r, g, b(, a)]; Rect [x, y, width, height]
//   T* / Ref<T> to an asset                          "asset-id" (null for none)
//   T* / Ref<T> to a file asset (sprites...)        "path/in/pack.png"
//   Ref<SceneObject>, Transform*                     "path/of/object" in the same scene
//   Ref<T> / T* to a component                       "path/of/object" or
//                                                    {"object": "path", "type": "Name"}
//   std::vector<T>, std::array<T, N>                 arrays
//   registered records                               objects of their fields
//   std::unique_ptr<T> (polymorphic parts)           {"type": "Name", fields...}
//   CallbackList<Args...>                            arrays of entries:
//       {"target": <asset id | {"asset": id} | {"object": path} |
//                   {"object": path, "type": "Component"}>,
//        "op": "Operation", "arg": <optional static argument>}
//   An entry without "arg" passes the list's own call arguments to the operation.

#include "engine/content/Node.h"
#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {
class World;
}

namespace engine::content {

// ---- what a codec may ask of the loader ---------------------------------------

class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual World& world() = 0;

    // "file.json: /json/pointer: message", and the load fails.
    virtual void error(const Node& at, const std::string& message) = 0;
    // A place to report an error later, from a deferred fixup.
    virtual std::string location(const Node& at) = 0;
    virtual void errorAt(const std::string& location, const std::string& message) = 0;
    // Something that loads but is most likely a mistake (a value the runtime overwrites,
    // a picture that does not decode...): listed apart by `roomquest check`, written as a
    // warning line in a run; the load goes on.
    void warning(const Node& at, const std::string& message) { warningAt(location(at), message); }
    // (Written to the world's log unless the context collects them.)
    virtual void warningAt(const std::string& location, const std::string& message);

    // Runs `fixup` once every asset of the pack and every object of the scene or
    // template being built exists (references are resolved here).
    virtual void defer(std::function<void()> fixup) = 0;

    // Lookups used by deferred fixups; null when there is no such thing.
    virtual Asset* asset(const std::string& id) = 0;
    virtual SceneObject* sceneObject(const std::string& path) = 0;
    // Every path sceneObject() finds (none where no scene or template is being built).
    virtual std::vector<std::string> sceneObjectPaths() const { return {}; }
    // A file asset of `type` (sprite, clip...) for a path inside the pack, loaded once.
    // Reports the error (path leaving the pack, missing file) and returns null.
    virtual Asset* fileAsset(const Node& at, std::type_index type, const std::string& path) = 0;
    // The absolute path of a file inside the pack; reports and returns empty on error.
    virtual std::optional<std::string> packPath(const Node& at, const std::string& relative) = 0;
};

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
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<std::pair<std::type_index, EnumInfo>> enums_;
};

// A C++ type's own name without its namespaces, for a type the registry does not name.
std::string readableTypeName(std::type_index type);

// ---- codecs ------------------------------------------------------------------------

template <class T> struct Codec;

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsUnique : std::false_type {};
template <class T> struct IsUnique<std::unique_ptr<T>> : std::true_type { using Target = T; };
template <class T> struct IsCallbackList : std::false_type {};
template <class... A> struct IsCallbackList<CallbackList<A...>> : std::true_type {
    static std::vector<ParamInfo> params() { return {paramInfo<A>()...}; }
};

void readBool(const Node& n, bool& out, LoadContext& ctx);
void readInt(const Node& n, long long& out, long long min, long long max, LoadContext& ctx);
void readUnsigned(const Node& n, unsigned long long& out, unsigned long long max, LoadContext& ctx);
void readFloat(const Node& n, double& out, LoadContext& ctx);
void readText(const Node& n, std::string& out, LoadContext& ctx);
void readVec(const Node& n, float* out, int count, LoadContext& ctx, const char* what);
void readQuat(const Node& n, Quat& out, LoadContext& ctx);
void readColor(const Node& n, Color& out, LoadContext& ctx);
void readEnum(const Node& n, int& out, std::type_index type, LoadContext& ctx);
void readRecord(const Node& n, void* self, std::type_index type, LoadContext& ctx);
std::unique_ptr<Object> readPart(const Node& n, std::type_index base, LoadContext& ctx);

// A reference written in content, resolved later: an asset, a scene object, a
// component, or a file asset.
struct RefTarget {
    std::string asset;
    std::string objectPath;
    std::string componentType; // empty: the first component of the wanted type
    bool isNull = true;
};
// Parses a reference node for a target of `wanted` type; reports errors.
std::optional<RefTarget> parseRef(const Node& n, LoadContext& ctx, bool allowAsset,
                                  bool allowObject);
// Resolves a reference to an object of the `wanted` type (via `cast`), or reports.
Object* resolveRef(const RefTarget& reference, LoadContext& ctx, const std::string& where,
                   std::type_index wanted, const std::function<bool(Object*)>& isWanted);

// Builds one wired callback of a list; null (and an error) when it cannot be wired.
struct WiredCall {
    Ref<Object> target;
    std::function<bool(std::span<const Arg>)> call;
    bool hasStaticArg = false;
};
// Parses an entry; `listParams` are the list's own argument kinds. The result is
// delivered through `done` once references resolve.
void readCallbackEntry(const Node& n, LoadContext& ctx, std::vector<ParamInfo> listParams,
                       std::function<void(WiredCall)> done);

template <class T> void readRefInto(const Node& n, LoadContext& ctx, std::function<void(T*)> set) {
    constexpr bool isAsset = std::is_base_of_v<Asset, T>;
    constexpr bool isSceneSide = std::is_base_of_v<SceneObject, T> ||
                                 std::is_base_of_v<Component, T> || std::is_same_v<T, Transform>;
    constexpr bool anyObject = std::is_same_v<T, Object>;
    if constexpr (isAsset) {
        const TypeInfo* info = Registry::instance().find(typeid(T));
        if (n.isString() && info && info->fromFile) {
            Asset* a = ctx.fileAsset(n, typeid(T), n.text());
            set(dynamic_cast<T*>(a));
            return;
        }
    }
    auto reference = parseRef(n, ctx, isAsset || anyObject, isSceneSide || anyObject);
    if (!reference)
        return;
    if (reference->isNull) {
        set(nullptr);
        return;
    }
    std::string where = ctx.location(n);
    ctx.defer([reference = *reference, where, &ctx, set]() {
        Object* o = resolveRef(reference, ctx, where, typeid(T), [](Object* o) {
            if constexpr (std::is_same_v<T, Transform>)
                return dynamic_cast<SceneObject*>(o) != nullptr;
            else
                return dynamic_cast<T*>(o) != nullptr;
        });
        if (!o)
            return;
        if constexpr (std::is_same_v<T, Transform>)
            set(&static_cast<SceneObject*>(o)->transform());
        else
            set(dynamic_cast<T*>(o));
    });
}

template <class... A> std::vector<ParamInfo> paramsOf() {
    return {paramInfo<A>()...};
}

// ---- the type reference: what a field takes and its default -------------------------

std::string describeRef(std::type_index target);
// "callbacks", with what the list passes its entries: "callbacks passing int".
std::string describeCallbacks(const std::vector<ParamInfo>& passed);
std::string describeNamed(const char* what, std::type_index type);
std::string showFloat(double v);
std::string showText(const std::string& v);
std::string showEnum(std::type_index type, int value);

template <class M> std::string describe() {
    if constexpr (std::is_same_v<M, bool>)
        return "bool";
    else if constexpr (std::is_enum_v<M>)
        return describeNamed("enum", typeid(M));
    else if constexpr (std::is_integral_v<M>)
        return "int";
    else if constexpr (std::is_floating_point_v<M>)
        return "float";
    else if constexpr (std::is_same_v<M, std::string>)
        return "text";
    else if constexpr (std::is_same_v<M, Vec2>)
        return "vector 2";
    else if constexpr (std::is_same_v<M, Vec3>)
        return "vector 3";
    else if constexpr (std::is_same_v<M, Rect>)
        return "rectangle";
    else if constexpr (std::is_same_v<M, Quat>)
        return "rotation";
    else if constexpr (std::is_same_v<M, Color>)
        return "colour";
    else if constexpr (std::is_pointer_v<M>)
        return describeRef(typeid(std::remove_cv_t<std::remove_pointer_t<M>>));
    else if constexpr (IsRef<M>::value)
        return describeRef(typeid(typename IsRef<M>::Target));
    else if constexpr (IsUnique<M>::value)
        return describeNamed("part", typeid(typename IsUnique<M>::Target));
    else if constexpr (IsVector<M>::value)
        return "list of " + describe<typename M::value_type>();
    else if constexpr (IsArray<M>::value)
        return std::to_string(std::tuple_size_v<M>) + " of " + describe<typename M::value_type>();
    else if constexpr (IsCallbackList<M>::value)
        return describeCallbacks(IsCallbackList<M>::params());
    else if constexpr (requires { Codec<M>::describe(); })
        return Codec<M>::describe(); // a value its codec reads in its own form
    else
        return describeNamed("record", typeid(M));
}

template <class M> std::string show(const M& v) {
    if constexpr (std::is_same_v<M, bool>)
        return v ? "true" : "false";
    else if constexpr (std::is_enum_v<M>)
        return showEnum(typeid(M), static_cast<int>(v));
    else if constexpr (std::is_integral_v<M>)
        return std::to_string(v);
    else if constexpr (std::is_floating_point_v<M>)
        return showFloat(v);
    else if constexpr (std::is_same_v<M, std::string>)
        return showText(v);
    else if constexpr (std::is_same_v<M, Vec2>)
        return "[" + showFloat(v.x) + ", " + showFloat(v.y) + "]";
    else if constexpr (std::is_same_v<M, Vec3>)
        return "[" + showFloat(v.x) + ", " + showFloat(v.y) + ", " + showFloat(v.z) + "]";
    else if constexpr (std::is_same_v<M, Rect>)
        return "[" + showFloat(v.x) + ", " + showFloat(v.y) + ", " + showFloat(v.width) + ", " +
               showFloat(v.height) + "]";
    else if constexpr (std::is_same_v<M, Quat>)
        return "[" + showFloat(v.x) + ", " + showFloat(v.y) + ", " + showFloat(v.z) + ", " +
               showFloat(v.w) + "]";
    else if constexpr (std::is_same_v<M, Color>)
        return "[" + showFloat(v.r) + ", " + showFloat(v.g) + ", " + showFloat(v.b) + ", " +
               showFloat(v.a) + "]";
    else if constexpr (std::is_pointer_v<M> || IsRef<M>::value || IsUnique<M>::value)
        return v ? "(set)" : "null";
    else if constexpr (IsVector<M>::value || IsArray<M>::value) {
        std::string out;
        for (auto& e : v)
            out += (out.empty() ? "" : ", ") + show(e);
        return "[" + out + "]";
    } else if constexpr (IsCallbackList<M>::value)
        return "[]";
    else if constexpr (requires { Codec<M>::show(v); })
        return Codec<M>::show(v);
    else
        return "{...}";
}

} // namespace detail

template <class T> struct Codec {
    static void read(const Node& n, T& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            detail::readBool(n, out, ctx);
        } else if constexpr (std::is_enum_v<T>) {
            int v = static_cast<int>(out);
            detail::readEnum(n, v, typeid(T), ctx);
            out = static_cast<T>(v);
        } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
            unsigned long long v = out;
            detail::readUnsigned(n, v, std::numeric_limits<T>::max(), ctx);
            out = static_cast<T>(v);
        } else if constexpr (std::is_integral_v<T>) {
            long long v = static_cast<long long>(out);
            detail::readInt(n, v, static_cast<long long>(std::numeric_limits<T>::min()),
                            static_cast<long long>(std::numeric_limits<T>::max()), ctx);
            out = static_cast<T>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            double v = out;
            detail::readFloat(n, v, ctx);
            out = static_cast<T>(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            detail::readText(n, out, ctx);
        } else if constexpr (std::is_same_v<T, Vec2>) {
            detail::readVec(n, &out.x, 2, ctx, "a vector [x, y]");
        } else if constexpr (std::is_same_v<T, Vec3>) {
            detail::readVec(n, &out.x, 3, ctx, "a vector [x, y, z]");
        } else if constexpr (std::is_same_v<T, Rect>) {
            detail::readVec(n, &out.x, 4, ctx, "a rectangle [x, y, width, height]");
        } else if constexpr (std::is_same_v<T, Quat>) {
            detail::readQuat(n, out, ctx);
        } else if constexpr (std::is_same_v<T, Color>) {
            detail::readColor(n, out, ctx);
        } else if constexpr (std::is_pointer_v<T>) {
            using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
            T* slot = &out;
            detail::readRefInto<Target>(n, ctx, [slot](Target* t) { *slot = t; });
        } else if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            T* slot = &out;
            detail::readRefInto<Target>(n, ctx, [slot](Target* t) { *slot = Ref<Target>(t); });
        } else if constexpr (detail::IsUnique<T>::value) {
            using Target = typename detail::IsUnique<T>::Target;
            if (n.isNull()) {
                out.reset();
                return;
            }
            auto part = detail::readPart(n, typeid(Target), ctx);
            if (auto* t = dynamic_cast<Target*>(part.get())) {
                part.release();
                out.reset(t);
            } else if (part) {
                ctx.error(n, "'" + Registry::instance().nameOf(typeid(*part)) +
                                 "' cannot be used here: a " +
                                 Registry::instance().nameOf(typeid(Target)) + " is wanted");
            }
        } else if constexpr (detail::IsVector<T>::value) {
            if (!n.isArray()) {
                ctx.error(n, std::string("expected an array, found ") + Node::typeName(n.type()));
                return;
            }
            // Sized first: deferred fixups keep the addresses of the elements.
            out.clear();
            out.resize(n.size());
            for (size_t i = 0; i < n.size(); ++i)
                Codec<typename T::value_type>::read(*n.at(i), out[i], ctx);
        } else if constexpr (detail::IsArray<T>::value) {
            if (!n.isArray() || n.size() != std::tuple_size_v<T>) {
                ctx.error(n, "expected an array of " + std::to_string(std::tuple_size_v<T>) +
                                 " values");
                return;
            }
            for (size_t i = 0; i < n.size(); ++i)
                Codec<typename T::value_type>::read(*n.at(i), out[i], ctx);
        } else if constexpr (detail::IsCallbackList<T>::value) {
            readList(n, out, ctx);
        } else {
            // A registered record, read by value.
            detail::readRecord(n, &out, typeid(T), ctx);
        }
    }

private:
    template <class... A>
    static void readList(const Node& n, CallbackList<A...>& list, LoadContext& ctx) {
        if (n.isNull())
            return;
        if (!n.isArray()) {
            ctx.error(n, std::string("expected an array of callback entries, found ") +
                             Node::typeName(n.type()));
            return;
        }
        auto* slot = &list;
        for (size_t i = 0; i < n.size(); ++i) {
            detail::readCallbackEntry(
                *n.at(i), ctx, detail::paramsOf<A...>(), [slot](detail::WiredCall w) {
                    auto call = std::move(w.call);
                    Object* target = w.target.get();
                    slot->addWired(Delegate<A...>::make(
                        [call](A... args) {
                            std::array<Arg, sizeof...(A)> passed{toArg(args)...};
                            call(std::span<const Arg>(passed.data(), passed.size()));
                        },
                        {}, target));
                });
        }
    }
};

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

// ---- registration ------------------------------------------------------------------

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M> TypeBuilder& field(std::string name, M T::*member) {
        info_.fields.push_back({std::move(name),
                                [member](void* self, const Node& n, LoadContext& ctx) {
                                    Codec<M>::read(n, static_cast<T*>(self)->*member, ctx);
                                },
                                {},
                                &detail::describe<M>,
                                [member](const void* self) {
                                    return detail::show(static_cast<const T*>(self)->*member);
                                }});
        return *this;
    }
    // A field whose value must pass `check`, which says what is wrong with a value (an
    // empty text when it is fine); a value that fails is reported and not kept.
    template <class M, class C> TypeBuilder& field(std::string name, M T::*member, C check) {
        field(std::move(name), member);
        info_.fields.back().read = [member, check](void* self, const Node& n, LoadContext& ctx) {
            M value = static_cast<T*>(self)->*member;
            Codec<M>::read(n, value, ctx);
            if (std::string problem = check(value); !problem.empty())
                return ctx.error(n, problem);
            static_cast<T*>(self)->*member = value;
        };
        return *this;
    }
    // A field read through a function (for values kept in another form).
    template <class M, class F> TypeBuilder& fieldWith(std::string name, F setter) {
        info_.fields.push_back({std::move(name),
                                [setter](void* self, const Node& n, LoadContext& ctx) {
                                    M value{};
                                    Codec<M>::read(n, value, ctx);
                                    setter(*static_cast<T*>(self), value);
                                },
                                {},
                                &detail::describe<M>,
                                {}});
        return *this;
    }

    // Another name content may write for this type (one kept for older packs...).
    TypeBuilder& alias(std::string name,
                       std::source_location where = std::source_location::current()) {
        if (claimName("type", name, where))
            info_.aliases.push_back(std::move(name));
        return *this;
    }

    // Marks the field added last as state that the runtime sets itself; `how` says when
    // ("cleared when the mission is enabled").
    TypeBuilder& setByRuntime(std::string how) {
        if (!info_.fields.empty())
            info_.fields.back().setByRuntime = std::move(how);
        return *this;
    }

    template <class B> TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.bases.push_back(
            {typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
        return *this;
    }

    template <class R, class C, class... P>
    TypeBuilder& op(std::string name, R (C::*method)(P...)) {
        static_assert(std::is_base_of_v<C, T>);
        return addOp<P...>(std::move(name), [method](T& self, P... args) {
            (static_cast<C&>(self).*method)(std::forward<P>(args)...);
        });
    }
    template <class R, class C, class... P>
    TypeBuilder& op(std::string name, R (C::*method)(P...) const) {
        return addOp<P...>(std::move(name), [method](T& self, P... args) {
            (static_cast<const C&>(self).*method)(std::forward<P>(args)...);
        });
    }
    // Any callable taking (T&, params...).
    template <class F> TypeBuilder& op(std::string name, F f) {
        return opFrom(std::move(name), std::move(f), &F::operator());
    }

    // A file asset made from a pack file.
    TypeBuilder&
    fromFile(std::function<std::unique_ptr<Asset>(const std::string&, std::string&)> f) {
        info_.fromFile = std::move(f);
        return *this;
    }

private:
    template <class F, class R, class L, class Self, class... P>
    TypeBuilder& opFrom(std::string name, F f, R (L::*)(Self, P...) const) {
        return addOp<P...>(std::move(name),
                           [f](T& self, P... args) { f(self, std::forward<P>(args)...); });
    }

    template <class... P, class F> TypeBuilder& addOp(std::string name, F invoke) {
        OpInfo op;
        op.name = std::move(name);
        op.params = {paramInfo<P>()...};
        op.call = [invoke](void* self, std::span<const Arg> args) -> bool {
            if (args.size() != sizeof...(P))
                return false;
            return callWith<P...>(invoke, *static_cast<T*>(self), args,
                                  std::index_sequence_for<P...>{});
        };
        info_.ops.push_back(std::move(op));
        return *this;
    }

    template <class... P, class F, size_t... I>
    static bool callWith(F& invoke, T& self, [[maybe_unused]] std::span<const Arg> args,
                         std::index_sequence<I...>) {
        std::tuple<std::optional<std::remove_cvref_t<P>>...> values;
        bool ok = (fromArg<P>(args[I], std::get<I>(values)) && ... && true);
        if (!ok)
            return false;
        invoke(self, static_cast<P>(*std::get<I>(values))...);
        return true;
    }

    TypeInfo& info_;
};

template <class T>
bool registerType(std::string name, void (*body)(TypeBuilder<T>&),
                  std::source_location where = std::source_location::current()) {
    if (!claimTypeName(typeid(T), name, where)) {
        // The first registration stays; the second one's body runs on nothing.
        TypeInfo ignored;
        TypeBuilder<T> builder(ignored);
        if (body)
            body(builder);
        return false;
    }
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.source = sourceFileName(where.file_name());
    if constexpr (std::is_base_of_v<Asset, T>)
        info.kind = Kind::Asset;
    else if constexpr (std::is_base_of_v<Component, T>)
        info.kind = Kind::Component;
    else if constexpr (std::is_base_of_v<Object, T>)
        info.kind = Kind::Part;
    else
        info.kind = Kind::Record;
    if constexpr (std::is_base_of_v<Object, T>) {
        info.isObject = true;
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Object>(new T()); };
    }
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.makeDefault = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    TypeInfo& added = Registry::instance().add(std::move(info));
    TypeBuilder<T> builder(added);
    if (body)
        body(builder);
    return true;
}

template <class E>
bool registerEnum(std::string name, std::initializer_list<std::pair<const char*, E>> members,
                  std::source_location where = std::source_location::current()) {
    EnumInfo info;
    info.name = std::move(name);
    for (auto& [n, v] : members)
        info.members.emplace_back(n, static_cast<int>(v));
    return Registry::instance().addEnum(typeid(E), std::move(info), where);
}

} // namespace engine::content

#define ROOMQUEST_CONCAT_(a, b) a##b
#define ROOMQUEST_CONCAT(a, b) ROOMQUEST_CONCAT_(a, b)

// Registers T under NAME; the braces that follow are the body, with `t` the builder.
#define ROOMQUEST_REGISTER(T, NAME)                                                                \
    static void ROOMQUEST_CONCAT(roomquestRegisterBody,                                            \
                                 __LINE__)(::engine::content::TypeBuilder<T>&);                    \
    [[maybe_unused]] static const bool ROOMQUEST_CONCAT(roomquestRegistered, __LINE__) =           \
        ::engine::content::registerType<T>(NAME,                                                   \
                                           &ROOMQUEST_CONCAT(roomquestRegisterBody, __LINE__));    \
    static void ROOMQUEST_CONCAT(roomquestRegisterBody,                                            \
                                 __LINE__)([[maybe_unused]] ::engine::content::TypeBuilder<T> & t)

#define ROOMQUEST_REGISTER_ENUM(E, NAME, ...)                                                      \
    [[maybe_unused]] static const bool ROOMQUEST_CONCAT(roomquestEnum, __LINE__) =                 \
        ::engine::content::registerEnum<E>(NAME, __VA_ARGS__)
