// Reading fields' values from content (Codec.h): the value kinds, references, parts and
// callback entries.

#include "engine/content/Registry.h"

#include "engine/animation/StateHook.h"
#include "engine/content/HookTargets.h"
#include "engine/content/Suggest.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace engine::content {

namespace {

// 2^64, exactly, as a double.
constexpr double kTwoPow64 = 18446744073709551616.0;

} // namespace

namespace detail {

// Callers write `return expected(...)`, so a wrong kind of value ends the read there and the
// destination keeps what it held.
static void expected(const Node& n, LoadContext& ctx, const std::string& what) {
    ctx.error(n, "expected " + what + ", found " + Node::typeName(n.type()));
}

void readBool(const Node& n, bool& out, LoadContext& ctx) {
    if (!n.isBool())
        return expected(n, ctx, "true or false");
    out = n.boolean();
}

// How an integer value that is no integer or out of range is reported.
static void badInteger(const Node& n, LoadContext& ctx, const std::string& range) {
    // The signed form is tried first, so that negative numbers print as written, then the unsigned
    // one for values above 2^63 - 1, then the double for whole numbers neither holds. What is left
    // has a fraction: 3.5 is reported as no integer, not as out of range.
    std::string written;
    if (auto s = n.int64())
        written = std::to_string(*s);
    else if (auto u = n.uint64())
        written = std::to_string(*u);
    else if (n.isInteger() || std::floor(n.number()) == n.number())
        written = Node::numberText(n.number());
    else
        return ctx.error(n, "expected an integer, found " + Node::numberText(n.number()));
    ctx.error(n, "integer " + written + " is out of range (" + range + ")");
}

void readInt(const Node& n, long long& out, long long min, long long max, LoadContext& ctx) {
    if (!n.isNumber())
        return expected(n, ctx, "an integer");
    // An empty result means either a fraction or a value outside min to max; badInteger tells the
    // two apart for the message.
    if (auto v = n.integralIn(min, max))
        return void(out = *v);
    badInteger(n, ctx, std::to_string(min) + " to " + std::to_string(max));
}

void readUnsigned(const Node& n, unsigned long long& out, unsigned long long max,
                  LoadContext& ctx) {
    if (!n.isNumber())
        return expected(n, ctx, "an integer");
    std::optional<std::uint64_t> v = n.uint64();
    // Only a number not written as an integer gets this second chance through its double. An
    // integer that uint64() refused, such as -1, goes on without a value and is reported as out of
    // range.
    if (!v && !n.isInteger()) {
        double d = n.number();
        // The upper bound is strict because converting a double of 2^64 or more to a 64-bit
        // integer is undefined. NaN fails the floor comparison and infinity fails the bound.
        if (std::floor(d) == d && d >= 0 && d < kTwoPow64)
            v = static_cast<std::uint64_t>(d);
    }
    // With a `max` of 255, 255 is stored, while 300 gives "integer 300 is out of range (0 to
    // 255)".
    if (v && *v <= max)
        return void(out = *v);
    badInteger(n, ctx, "0 to " + std::to_string(max));
}

void readFloat(const Node& n, double& out, LoadContext& ctx) {
    if (n.isString()) {
        // JSON has no words for these; content writes them as texts.
        std::string s = n.text();
        if (s == "NaN")
            return void(out = std::nan(""));
        if (s == "Infinity")
            return void(out = INFINITY);
        if (s == "-Infinity")
            return void(out = -INFINITY);
    }
    // A text other than the three words above ends up here too and is reported as a wrong type.
    if (!n.isNumber())
        return expected(n, ctx, "a number");
    out = n.number();
}

void readText(const Node& n, std::string& out, LoadContext& ctx) {
    if (!n.isString())
        return expected(n, ctx, "a text");
    out = n.text();
}

// Reads `count` numbers into `out`, which must have room for them. `what` completes the sentence
// "expected ..." in the error.
void readVec(const Node& n, float* out, int count, LoadContext& ctx, const char* what) {
    // Three components may be written as two: [1, 2] becomes 1, 2, 0. All elements are checked
    // before the first is stored, so a bad array leaves `out` as it was.
    bool ok = n.isArray() && (static_cast<int>(n.size()) == count || (count == 3 && n.size() == 2));
    if (ok)
        for (size_t i = 0; i < n.size(); ++i)
            ok = ok && n.at(i)->isNumber();
    if (!ok)
        return ctx.error(n, std::string("expected ") + what);
    for (int i = 0; i < count; ++i)
        out[i] = i < static_cast<int>(n.size())
                     ? static_cast<float>(n.at(static_cast<size_t>(i))->number())
                     : 0.0f;
}

void readQuat(const Node& n, Quat& out, LoadContext& ctx) {
    // The length decides the form: four elements are a quaternion, everything else is read as
    // degrees. The quaternion is normalised, so content need not give unit length: [0, 0, 0, 2]
    // becomes [0, 0, 0, 1].
    if (n.isArray() && n.size() == 4) {
        float q[4];
        readVec(n, q, 4, ctx, "a quaternion [x, y, z, w]");
        out = Quat{q[0], q[1], q[2], q[3]}.normalized();
        return;
    }
    Vec3 e;
    // The three floats are written through `&e.x`, so Vec3 must keep x, y and z adjacent and in
    // that order. As readVec allows it, [x, y] is taken with z = 0.
    readVec(n, &e.x, 3, ctx, "a rotation [x, y, z] in degrees");
    out = Quat::euler(e);
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 marks a character that is no hex digit; readColor tests for it before using the value.
    return -1;
}

void readColor(const Node& n, Color& out, LoadContext& ctx) {
    if (n.isString()) {
        std::string s = n.text();
        // The length check also protects the loop below: with 7 or 9 characters, each step from an
        // odd `i` has a second digit at `i + 1`.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Alpha starts at 1, so "#RRGGBB" is opaque. "#FF8000" gives 1, 128 / 255 (about 0.502), 0
        // and 1.
        float ch[4] = {0, 0, 0, 1};
        for (size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            ok = hi >= 0 && lo >= 0;
            if (ok)
                ch[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok)
            return ctx.error(n,
                             "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
        // The colour is stored only once all its digits have been read, so a malformed text
        // changes nothing.
        out = {ch[0], ch[1], ch[2], ch[3]};
        return;
    }
    if (n.isArray() && (n.size() == 3 || n.size() == 4)) {
        float ch[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < n.size(); ++i) {
            if (!n.at(i)->isNumber())
                return ctx.error(n, "expected a colour [r, g, b(, a)] of numbers from 0 to 1");
            ch[i] = static_cast<float>(n.at(i)->number());
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return;
    }
    expected(n, ctx, "a colour \"#RRGGBB(AA)\" or [r, g, b(, a)]");
}

void readEnum(const Node& n, int& out, std::type_index type, LoadContext& ctx) {
    const EnumInfo* e = Registry::instance().findEnum(type);
    // A whole number is taken as the value itself, without looking at the member names, so it also
    // works for an enumeration that has none registered.
    if (n.isNumber() && n.isInteger()) {
        long long v = 0;
        readInt(n, v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ctx);
        out = static_cast<int>(v);
        return;
    }
    if (!n.isString())
        return expected(n, ctx, "a member name");
    if (!e)
        return ctx.error(n,
                         "the enumeration " + readableTypeName(type) + " has no names in content");
    if (auto v = e->valueOf(n.text())) {
        out = *v;
        return;
    }
    // The valid names are gathered only for the error, so that the writer of the content sees what
    // could have been meant.
    std::vector<std::string> names;
    for (auto& [name, v] : e->members)
        names.push_back(name);
    ctx.error(n, "'" + n.text() + "' is not a member of " + e->name +
                     " (members: " + joinNames(names) + ")");
}

// The type is erased here: `self` must point to an object of exactly the type that `type` names,
// since the registered fields are written through that pointer.
void readRecord(const Node& n, void* self, std::type_index type, LoadContext& ctx) {
    const TypeInfo* t = Registry::instance().find(type);
    if (!t)
        return ctx.error(n, std::string("values of type ") + type.name() +
                                " cannot be read from content");
    Registry::instance().readFields(*t, self, n, ctx);
}

std::unique_ptr<Object> readPart(const Node& n, std::type_index base, LoadContext& ctx) {
    auto& reg = Registry::instance();
    // Parts may hold parts; content that nests them without end is refused, not followed.
    static thread_local int depth = 0;
    // The count is kept per thread and across nested calls. It is tested before the guard below
    // raises it, so a refused part is not counted.
    if (depth >= Node::kMaxDepth)
        return ctx.error(n,
                         "parts nest deeper than " + std::to_string(Node::kMaxDepth) + " levels"),
               nullptr;
    // The destructor lowers the count on every way out, the early error returns and exceptions
    // included. A level left counted would make later, shallow parts be refused.
    struct Deeper {
        Deeper() { ++depth; }
        ~Deeper() { --depth; }
    } deeper;
    if (!n.isObject())
        return expected(n, ctx, "an object with a \"type\""), nullptr;
    auto typeNode = n.member("type");
    if (!typeNode || !typeNode->isString())
        return ctx.error(n, "missing \"type\""), nullptr;
    const TypeInfo* t = reg.find(typeNode->text());
    if (!t)
        return ctx.error(*typeNode, "unknown type '" + typeNode->text() + "'"), nullptr;
    // Only types of kind Part that can be created are made here; assets, components and types
    // without a `create` function are turned away by name.
    if (!t->create || t->kind != Kind::Part)
        return ctx.error(*typeNode, "'" + t->name + "' cannot be made here"), nullptr;
    // The base is looked up first because its registered name is needed for the message; the check
    // applies when that lookup succeeds.
    if (const TypeInfo* b = reg.find(base); b && !reg.derivesFrom(*t, base))
        return ctx.error(*typeNode, "'" + t->name + "' is not a " + b->name), nullptr;
    std::unique_ptr<Object> obj = t->create();
    // fromObject turns the Object pointer into the one the type's fields are registered against;
    // the two addresses can differ. Errors in single fields go to `ctx`, and the part is returned
    // all the same.
    reg.readFields(*t, t->fromObject(obj.get()), n, ctx, {"type"});
    return obj;
}

// Has three outcomes: nullopt after an error has been reported, a reference with `isNull` set for
// a JSON null, or one naming an asset or an object. Nothing is looked up yet; that is resolveRef's
// work.
std::optional<RefTarget> parseRef(const Node& n, LoadContext& ctx, bool allowAsset,
                                  bool allowObject) {
    RefTarget reference;
    if (n.isNull())
        return reference;
    reference.isNull = false;
    if (n.isString()) {
        // A bare text is an asset id wherever assets are allowed, and an object path only where
        // they are not. A place that takes both therefore needs {"object": path} for a scene
        // object.
        if (allowAsset)
            reference.asset = n.text();
        else
            reference.objectPath = n.text();
        return reference;
    }
    if (n.isObject()) {
        auto a = n.member("asset");
        auto o = n.member("object");
        auto t = n.member("type");
        for (auto& key : n.memberNames())
            if (key != "asset" && key != "object" && key != "type")
                return ctx.error(*n.member(key), "unknown member '" + key + "' of a reference"),
                       std::nullopt;
        // "type" picks a component of a scene object, so an asset with a "type" beside it is not
        // accepted.
        if (a && allowAsset && a->isString() && !o && !t) {
            reference.asset = a->text();
            return reference;
        }
        if (o && allowObject && o->isString() && (!t || t->isString())) {
            reference.objectPath = o->text();
            if (t)
                reference.componentType = t->text();
            return reference;
        }
    }
    // Every shape not accepted above arrives here, and the message lists just the forms this
    // caller allows.
    std::string forms = allowAsset && allowObject
                            ? "\"asset-id\", {\"asset\": id} or {\"object\": path(, \"type\": T)}"
                        : allowAsset ? "an asset id"
                                     : "an object path or {\"object\": path, \"type\": T}";
    ctx.error(n, "expected a reference: " + forms);
    return std::nullopt;
}

// Where paths start, and the paths that end as `path` does (one written from the
// component's own object, or from the wrong root): " (paths start ...); did you mean ...".
static std::string objectPathHint(const std::string& path, std::vector<std::string> paths) {
    if (paths.empty())
        return {};
    // The leading slash makes whole path steps match: for "Door/Handle", "Room/Door/Handle" stays
    // and "Room/BackDoor/Handle" goes. The list came by value, so it can be cut down here.
    std::erase_if(paths, [&](const std::string& p) { return !p.ends_with("/" + path); });
    // Sorting makes the suggestions independent of the order the paths were collected in.
    std::sort(paths.begin(), paths.end());
    std::string hint = " (paths start at a root object of the scene or template)";
    // At most three are named, as in "; did you mean 'A/Lamp' or 'B/Lamp'?".
    for (size_t i = 0; i < paths.size() && i < 3; ++i)
        hint += (i ? " or '" : "; did you mean '") + paths[i] + "'";
    return hint + (paths.empty() ? "" : "?");
}

// Looks up what parseRef read and returns it, or null after reporting the reason at `where`. It
// does not look at `isNull`, so callers deal with null references first. `isWanted` decides
// whether an object suits; `wanted` only supplies the type's name for errors.
Object* resolveRef(const RefTarget& reference, LoadContext& ctx, const std::string& where,
                   std::type_index wanted, const std::function<bool(Object*)>& isWanted) {
    auto& reg = Registry::instance();
    auto wantedName = [&] { return reg.nameOf(wanted); }; // for the error text only
    if (!reference.asset.empty()) {
        Asset* a = ctx.asset(reference.asset);
        if (!a) {
            // A bare text was read as an asset id; if a scene object answers to it, the error
            // shows how to write that instead.
            std::string hint =
                ctx.sceneObject(reference.asset)
                    ? " (write a scene object as {\"object\": \"" + reference.asset + "\"})"
                    : "";
            ctx.errorAt(where, "no asset with id '" + reference.asset + "'" + hint);
            return nullptr;
        }
        if (!isWanted(a)) {
            const TypeInfo* t = reg.typeOf(*a);
            ctx.errorAt(where, "asset '" + reference.asset + "' is a " +
                                   (t ? t->name : std::string(a->typeName())) + ", not a " +
                                   wantedName());
            return nullptr;
        }
        return a;
    }
    SceneObject* o = ctx.sceneObject(reference.objectPath);
    if (!o) {
        ctx.errorAt(where, "no scene object at path '" + reference.objectPath + "'" +
                               objectPathHint(reference.objectPath, ctx.sceneObjectPaths()));
        return nullptr;
    }
    if (!reference.componentType.empty()) {
        const TypeInfo* t = reg.find(reference.componentType);
        if (!t || t->kind != Kind::Component) {
            ctx.errorAt(where, "unknown component type '" + reference.componentType + "'");
            return nullptr;
        }
        // The first component of the named type decides. If it does not suit, the search ends with
        // an error and does not go on to a second one of that type.
        for (auto& c : o->components()) {
            if (t->fromObject(c.get())) {
                if (!isWanted(c.get())) {
                    ctx.errorAt(where,
                                "'" + reference.componentType + "' is not a " + wantedName());
                    return nullptr;
                }
                return c.get();
            }
        }
        ctx.errorAt(where, "scene object '" + reference.objectPath + "' has no " +
                               reference.componentType);
        return nullptr;
    }
    // Without a component type the scene object itself comes first, then its components in order.
    // A caller that accepts any Object therefore gets the scene object, never one of its
    // components.
    if (isWanted(o))
        return o;
    for (auto& c : o->components())
        if (isWanted(c.get()))
            return c.get();
    ctx.errorAt(where, "scene object '" + reference.objectPath + "' has no " + wantedName());
    return nullptr;
}

// Whether a static argument can be passed to a parameter, by kind alone; the class of an object is
// checked separately by objectFits.
static bool fits(const ParamInfo& p, const Arg& a) {
    switch (p.kind) {
    case ArgKind::Bool:
        return std::holds_alternative<bool>(a);
    case ArgKind::Int:
        return std::holds_alternative<int>(a);
    case ArgKind::Float:
        // Content writes 2 as readily as 2.0, so an integer also fits a float parameter. The
        // reverse does not hold: 2.5 never fits an int.
        return std::holds_alternative<float>(a) || std::holds_alternative<int>(a);
    case ArgKind::Text:
        return std::holds_alternative<std::string>(a);
    case ArgKind::Object:
        // An empty argument counts as a null object.
        return std::holds_alternative<Object*>(a) || std::holds_alternative<std::monostate>(a);
    case ArgKind::None:
        return false;
    }
    return false;
}

static bool objectFits(const ParamInfo& p, Object* o) {
    // Null fits every object parameter, and a parameter of type Object takes anything.
    if (!o || p.objectType == typeid(Object))
        return true;
    // A parameter of type Transform is satisfied by a scene object.
    if (p.objectType == typeid(Transform))
        return dynamic_cast<SceneObject*>(o) != nullptr;
    const TypeInfo* t = Registry::instance().find(p.objectType);
    return t && t->fromObject && t->fromObject(o);
}

// `a` holds the operation's parameters and `b` what the list passes; the order matters, as the
// object check runs one way. Kinds must be equal here: a list passing an int does not match a
// float parameter, though a static 2 would.
static bool sameKinds(const std::vector<ParamInfo>& a, const std::vector<ParamInfo>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind)
            return false;
        if (a[i].kind == ArgKind::Object && a[i].objectType != b[i].objectType &&
            a[i].objectType != typeid(Object)) {
            // The operation must accept what the list passes: same type or a base of it.
            const TypeInfo* passed = Registry::instance().find(b[i].objectType);
            if (!passed || !Registry::instance().derivesFrom(*passed, a[i].objectType))
                return false;
        }
    }
    return true;
}

// Works in two steps. The entry's shape is checked at once; finding the target, the argument and
// the operation is deferred through `ctx`. `done` receives the wired call from that later step,
// and only if everything was found, so a faulty entry adds no call.
void readCallbackEntry(const Node& n, LoadContext& ctx, std::vector<ParamInfo> listParams,
                       std::function<void(WiredCall)> done) {
    if (!n.isObject())
        return expected(n, ctx, "a callback entry {\"target\": ..., \"op\": ...}");
    for (auto& key : n.memberNames())
        if (key != "target" && key != "op" && key != "arg")
            return ctx.error(*n.member(key),
                             "unknown member '" + key + "' of a callback entry (target, op, arg)");
    auto targetNode = n.member("target");
    auto opNode = n.member("op");
    if (!targetNode)
        return ctx.error(n, "a callback entry needs a \"target\"");
    if (!opNode || !opNode->isString())
        return ctx.error(n, "a callback entry needs an \"op\" naming an operation");
    // A state hook of a graph, or an asset, scene object or component.
    std::optional<HookTarget> hookTarget;
    std::optional<RefTarget> target;
    if (isHookTarget(*targetNode)) {
        hookTarget = parseHookTarget(*targetNode, ctx);
        if (!hookTarget)
            return;
        // The deferred step copies `*target` in either case, so a hook needs an empty reference
        // here; it is not resolved.
        target = RefTarget{};
    } else {
        target = parseRef(*targetNode, ctx, true, true);
        if (!target)
            return;
        if (target->isNull)
            return ctx.error(*targetNode, "a callback entry needs a target");
    }

    // The static argument, when there is one.
    auto argNode = n.member("arg");
    // Kept apart from `arg` because a written null is an argument too, and differs from having no
    // "arg" at all.
    bool hasArg = static_cast<bool>(argNode);
    Arg arg;
    std::optional<RefTarget> argRef;
    if (argNode) {
        switch (argNode->type()) {
        case Node::Type::Bool:
            arg = argNode->boolean();
            break;
        case Node::Type::Number:
            // The written form sets the kind: an integer can go to int or float parameters, a
            // fraction such as 2.5 only to float ones.
            if (argNode->isInteger()) {
                auto v = argNode->intValue();
                if (!v)
                    return badInteger(*argNode, ctx, "-2147483648 to 2147483647");
                arg = *v;
            } else {
                arg = static_cast<float>(argNode->number());
            }
            break;
        case Node::Type::String:
            // A text is always passed as a text, so an asset given as an argument must be written
            // {"asset": id}.
            arg = argNode->text();
            break;
        case Node::Type::Null:
            // The cast selects the Object pointer among the alternatives of Arg.
            arg = static_cast<Object*>(nullptr);
            break;
        case Node::Type::Object:
            // Only parsed here; the object is found in the deferred step and then takes its place
            // in `arg`.
            argRef = parseRef(*argNode, ctx, true, true);
            if (!argRef)
                return;
            break;
        case Node::Type::Array:
            return ctx.error(*argNode, "a static argument is a bool, number, text or reference");
        }
    }
    // The position is kept as text, because the deferred step and the call itself report by it
    // without holding on to the node.
    std::string where = ctx.location(n);
    std::string opName = opNode->text();
    // Values are copied since this function's locals are gone by the time it runs; `ctx` is held
    // by reference and must still exist then. It is mutable so that a resolved reference can be
    // stored in `arg`.
    ctx.defer([&ctx, where, opName, reference = *target, hookTarget, hasArg, arg, argRef,
               listParams, done]() mutable {
        auto& reg = Registry::instance();
        ResolvedHook hook;
        if (hookTarget)
            hook = resolveHookTarget(*hookTarget, ctx, where);
        // For a hook, the authored one stands in as the target: its type is used to find the
        // operation, while the calls later go to its copies.
        Object* t = hookTarget ? hook.authored
                               : resolveRef(reference, ctx, where, typeid(Object),
                                            [](Object*) { return true; });
        if (!t)
            return;
        // If the argument cannot be found, the whole entry is dropped; the operation is not wired
        // with a null in its place.
        if (argRef) {
            if (argRef->isNull)
                arg = static_cast<Object*>(nullptr);
            else if (Object* a = resolveRef(*argRef, ctx, where, typeid(Object),
                                            [](Object*) { return true; }))
                arg = a;
            else
                return;
        }
        const TypeInfo* info = reg.typeOf(*t);
        if (!info) {
            ctx.errorAt(where, std::string("the target (") + t->typeName() +
                                   ") has no operations for content");
            return;
        }
        auto candidates = reg.ops(*info, opName, info->fromObject ? info->fromObject(t) : nullptr);
        // Every component has the operations of Component (SetEnabled...), whether or
        // not its registration names that base.
        const TypeInfo* common =
            dynamic_cast<Component*>(t) ? reg.find(typeid(Component)) : nullptr;
        if (common && common != info && !reg.derivesFrom(*info, typeid(Component))) {
            // These go behind the type's own operations, so where both fit, the type's own is
            // chosen.
            auto more = reg.ops(*common, opName, common->fromObject(t));
            candidates.insert(candidates.end(), more.begin(), more.end());
        }
        if (candidates.empty()) {
            std::vector<std::string> names;
            for (const TypeInfo* ti = info; ti;) {
                for (auto& op : ti->ops)
                    names.push_back(op.name);
                ti = ti->bases.empty() ? nullptr : reg.find(ti->bases.front().type);
            }
            if (common && common != info)
                for (auto& op : common->ops)
                    names.push_back(op.name);
            ctx.errorAt(where, info->name + " has no operation '" + opName +
                                   "' (operations: " + joinNames(names) + ")");
            return;
        }
        const OpInfo* chosen = nullptr;
        void* self = nullptr;
        // The first candidate that fits wins, so order decides between overloads: for a static 2,
        // a float version listed before an int version is taken. A static argument needs exactly
        // one parameter; otherwise the parameters must match the list's.
        for (auto& [op, s] : candidates) {
            bool ok = hasArg ? (op->params.size() == 1 && fits(op->params[0], arg) &&
                                (op->params[0].kind != ArgKind::Object ||
                                 objectFits(op->params[0], std::holds_alternative<Object*>(arg)
                                                               ? std::get<Object*>(arg)
                                                               : nullptr)))
                             : sameKinds(op->params, listParams);
            if (ok) {
                chosen = op;
                self = s;
                break;
            }
        }
        // An operation without parameters can be wired to a list that passes some, which are then
        // ignored. This is a second pass, so that an overload taking the list's arguments is
        // preferred.
        if (!chosen && !hasArg) {
            for (auto& [op, s] : candidates)
                if (op->params.empty()) {
                    chosen = op;
                    self = s;
                    break;
                }
        }
        if (!chosen) {
            std::string sig;
            // The message shows the parameters of the first candidate only, even when there are
            // several overloads.
            for (auto& p : candidates.front().first->params)
                sig += std::string(sig.empty() ? "" : ", ") + argKindName(p.kind);
            ctx.errorAt(where, info->name + "." + opName + "(" + sig + ") does not take " +
                                   (hasArg ? "this argument" : "the list's arguments"));
            return;
        }
        WiredCall w;
        w.target = t;
        w.hasStaticArg = hasArg;
        // `self` is a raw pointer into the target, so the call keeps this reference beside it and
        // checks it first; once the target is gone, the call returns false without touching
        // `self`.
        Ref<Object> ref(t);
        World* world = &ctx.world();
        std::string label = info->name + "." + opName;
        w.call = [chosen, self, ref, hasArg, arg, world, label, hook, info, opName,
                  where](std::span<const Arg> passed) {
            if (!ref)
                return false;
            TraceCause cause(world->log(), [&] { return "the callback entry at " + where; });
            // There are three cases: the static argument replaces whatever the list passes, an
            // operation without parameters gets nothing, and otherwise the list's arguments go
            // through. The span points at the `arg` stored in the closure.
            std::span<const Arg> args =
                hasArg ? std::span<const Arg>(&arg, 1)
                       : (chosen->params.empty() ? std::span<const Arg>() : passed);
            bool ok = true;
            if (!hook.authored) {
                ok = chosen->call(self, args);
            } else {
                // The copies of the hook in the animators standing in its state.
                for (StateHook* copy : hookCopiesInState(*world, hook))
                    for (auto& [op, copySelf] :
                         Registry::instance().ops(*info, opName, info->fromObject(copy)))
                        if (op == chosen)
                            ok = chosen->call(copySelf, args) && ok;
            }
            if (!ok)
                world->log().error("callback " + label + ": the arguments do not fit");
            return ok;
        };
        // Reached only after the target, argument and operation have all been settled.
        done(std::move(w));
    });
}

} // namespace detail

} // namespace engine::content
