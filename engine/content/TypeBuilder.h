#pragma once
// Registering a type with the content loader: registerType / ROOMQUEST_REGISTER with a
// TypeBuilder body, registerEnum / ROOMQUEST_REGISTER_ENUM. See Registry.h for an example.

#include "engine/content/Codec.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Asset.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine::content {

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
                                },
                                {},
                                {},
                                {}});
        if constexpr (detail::CanBeUnset<M>)
            info_.fields.back().unset = [member](const void* self) {
                return detail::isUnset(static_cast<const T*>(self)->*member);
            };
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
                                {},
                                {},
                                {},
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

    // Marks the field added last as one the code relies on: `withoutIt` says what does
    // not happen while it is unset ("the guide's poses do not change"). `check` reports
    // it when content leaves it unset. Only fields that can hold nothing (references,
    // lists, texts) can be marked; the registry's test holds every mark to that.
    TypeBuilder& required(std::string withoutIt) {
        if (!info_.fields.empty())
            info_.fields.back().required = std::move(withoutIt);
        return *this;
    }

    // The same for a field needed only in one use of the type (`when`: "EvaluateOutput",
    // "the endless mode"); `check` does not report it, the type reference tells.
    TypeBuilder& requiredFor(std::string when, std::string withoutIt) {
        required(std::move(withoutIt));
        if (!info_.fields.empty())
            info_.fields.back().requiredWhen = std::move(when);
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
