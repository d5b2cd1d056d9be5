// Content names of engine types that have no .cpp of their own, and of the engine's
// enumerations that fields may hold.

#include "engine/content/Registry.h"
#include "engine/device/Device.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/World.h"

namespace engine::content {

namespace {

[[maybe_unused]] const bool registeredEnums = [] {
    auto& reg = Registry::instance();
    EnumInfo keys{"KeyCode", {}, {}};
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i)
        keys.members.emplace_back(std::string(keyName(static_cast<KeyCode>(i))), i);
    reg.addEnum(typeid(KeyCode), std::move(keys));

    EnumInfo languages{"SystemLanguage", {}, {}};
    // The numbers between are no language of the enumeration: each member once.
    for (SystemLanguage l :
         {SystemLanguage::Unknown, SystemLanguage::English, SystemLanguage::French,
          SystemLanguage::German, SystemLanguage::Spanish, SystemLanguage::Italian,
          SystemLanguage::Portuguese, SystemLanguage::Dutch})
        languages.members.emplace_back(languageName(l), static_cast<int>(l));
    reg.addEnum(typeid(SystemLanguage), std::move(languages));

    EnumInfo reach{"NetworkReachability", {}, {}};
    for (auto r :
         {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
          NetworkReachability::ReachableViaLocalAreaNetwork})
        reach.members.emplace_back(reachabilityName(r), static_cast<int>(r));
    reg.addEnum(typeid(NetworkReachability), std::move(reach));
    return true;
}();

} // namespace

} // namespace engine::content

// Templates come from template files; the type is named so that fields can refer to one.
ROOMQUEST_REGISTER(engine::ObjectTemplate, "ObjectTemplate") {}

// Scene objects and components as targets of callback lists.
ROOMQUEST_REGISTER(engine::SceneObject, "SceneObject") {
    using engine::SceneObject;
    t.op("SetActive", &SceneObject::setActive);
    t.op("SetTag", [](SceneObject& o, std::string tag) { o.setTag(std::move(tag)); });
    t.op("Destroy", [](SceneObject& o) { o.world().destroy(&o); });
}

ROOMQUEST_REGISTER(engine::Component, "Component") {
    using engine::Component;
    t.op("SetEnabled", &Component::setEnabled);
    t.op("SetActive", [](Component& c, bool active) { c.object().setActive(active); });
    t.op("Destroy", [](Component& c) { c.world().destroy(&c); });
}
