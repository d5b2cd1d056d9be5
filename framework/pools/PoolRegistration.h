#pragma once
// Content registration of a BasePoolManager instance: its fields and operations.
// Included by the .cpp files of concrete pools only.

#include "engine/content/Registry.h"
#include "framework/pools/BasePoolManager.h"

namespace game {

template <class P> void registerPool(engine::content::TypeBuilder<P>& t) {
    using Base = BasePoolManager<
        typename std::remove_pointer_t<decltype(std::declval<P&>().RequireObject())>>;
    t.field("nbrToInit", static_cast<int P::*>(&Base::nbrToInit));
    t.field("obj", static_cast<engine::ObjectTemplate * P::*>(&Base::obj));
    t.op("Init", [](P& p) { p.Init(); });
    t.op("RequireObject", [](P& p) { p.RequireObject(); });
    t.op("CreateNew", [](P& p) { p.CreateNew(); });
    t.op("ReturnObject", [](P& p, engine::SceneObject* o) { p.ReturnObject(o); });
}

} // namespace game
