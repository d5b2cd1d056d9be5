#pragma once
// How a field's value is read from content (Codec<T>) and described in the type
// reference (describe, show). Field values:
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

#include "engine/content/LoadContext.h"
#include "engine/content/Node.h"
#include "engine/content/TypeInfo.h"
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
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine::content {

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

// Fields that can hold nothing: references, parts, lists and texts.
template <class M>
concept CanBeUnset = std::is_pointer_v<M> || IsRef<M>::value || IsUnique<M>::value ||
    IsVector<M>::value || std::is_same_v<M, std::string>;

template <class M> bool isUnset(const M& v) {
    if constexpr (std::is_pointer_v<M> || IsRef<M>::value || IsUnique<M>::value)
        return !v;
    else
        return v.empty();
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
                const auto& given = *part;
                ctx.error(n, "'" + Registry::instance().nameOf(typeid(given)) +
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

} // namespace engine::content
