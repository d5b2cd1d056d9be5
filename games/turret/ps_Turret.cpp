/*
 * Turns a turret's type into a shot in the scene and connects that shot to the running game. Shoot
 * picks the template, checks the wiring, instantiates under the spawn point and then passes on the
 * controller reference that ps_GameController::Init stored in the turret. Init therefore has to
 * run before the first shot, or a target would have no controller to report its hit or miss to.
 * Marking is separate: SetSelected only switches the marker object and has no effect on whether
 * Shoot fires.
 */
#include "games/turret/ps_Turret.h"

#include "engine/content/Registry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"
#include "games/turret/ps_Bullet.h"
#include "games/turret/ps_GameController.h"
#include "games/turret/ps_Target.h"

namespace game {

namespace {

constexpr const char* kType = "ps_Turret";

// The controller reference of the shot's root component, or an error line when the
// template's root lacks it.
template <class Shot>
void handOver(const ps_Turret& turret, engine::SceneObject& shot, const char* shotType) {
    // Only the root is searched. A shot without the component stays in the scene and is still
    // returned by Shoot, but it has no link to the controller, so QuitGame does not find it
    // either.
    if (Shot* s = shot.getComponent<Shot>())
        s->gameController = turret.gameController;
    else
        logWiringError(
            turret, kType,
            engine::cat("the shot '", shot.name(), "' has no ", shotType, " on its root"));
}

} // namespace

engine::SceneObject* ps_Turret::Shoot() {
    engine::ObjectTemplate* tmpl = nullptr;
    const char* field = nullptr;
    // Template and field name are chosen together, so the single null check below can name the
    // right field for each type.
    switch (type) {
    case TurretType::BULLET:
        tmpl = bulletTemplate, field = "bulletTemplate";
        break;
    case TurretType::TARGET:
        tmpl = targetTemplate, field = "targetTemplate";
        break;
    case TurretType::SOLIDE:
        tmpl = solideTemplate, field = "solideTemplate";
        break;
    // An enum with a fixed underlying type can hold a number outside its enumerators, such as 7;
    // it ends here with an error line and nothing is created.
    default:
        logWiringError(*this, kType,
                       engine::cat("type ", static_cast<int32_t>(type), " is no turret type"));
        return nullptr;
    }
    if (!tmpl) {
        logWiringError(*this, kType, engine::cat(field, " is not set"));
        return nullptr;
    }
    // Checked before instantiate, because the spawn point's transform is dereferenced as the
    // parent of the new shot.
    engine::SceneObject* at = spawnPos.get();
    if (!at) {
        logWiringError(*this, kType, "spawnPos is not set");
        return nullptr;
    }
    engine::SceneObject* shot = world().instantiate(*tmpl, &at->transform());
    if (!shot)
        return nullptr;
    world().log().info(engine::cat(kType, " '", object().name(), "' fires: ", shot->name()));
    if (world().log().tracing())
        world().log().trace("turret",
                            engine::cat("turret '", object().name(), "' fires ",
                                        type == TurretType::TARGET ? "a target" : "a bullet"));
    // The reference can only be set once the shot exists, so code that runs during instantiate
    // must not count on it. A SOLIDE shot matches neither branch and gets no controller.
    if (type == TurretType::TARGET)
        handOver<ps_Target>(*this, *shot, "ps_Target");
    else if (type == TurretType::BULLET)
        handOver<ps_Bullet>(*this, *shot, "ps_Bullet");
    return shot;
}

void ps_Turret::SetSelected(bool selected) {
    if (engine::SceneObject* marker = currentTurretActive.get())
        marker->setActive(selected);
    else
        logWiringError(*this, kType, "currentTurretActive is not set");
}

} // namespace game

ROOMQUEST_REGISTER_ENUM(game::ps_Turret::TurretType, "TurretType",
                        {{"BULLET", game::ps_Turret::TurretType::BULLET},
                         {"TARGET", game::ps_Turret::TurretType::TARGET},
                         {"SOLIDE", game::ps_Turret::TurretType::SOLIDE}});

ROOMQUEST_REGISTER(game::ps_Turret, "ps_Turret") {
    using game::ps_Turret;
    t.field("bulletTemplate", &ps_Turret::bulletTemplate);
    t.field("targetTemplate", &ps_Turret::targetTemplate);
    t.field("solideTemplate", &ps_Turret::solideTemplate);
    t.field("spawnPos", &ps_Turret::spawnPos).required("the turret fires no shot");
    t.field("currentTurretActive", &ps_Turret::currentTurretActive)
        .required("the chosen turret is not marked");
    // For turrets in a controller's turretList, Init overwrites whatever was authored here.
    t.field("gameController", &ps_Turret::gameController);
    // "type" names the component's own type in scene files.
    t.field("turretType", &ps_Turret::type);
    // Wrapped in a lambda that drops the returned object, so the operation itself yields nothing;
    // C++ callers can still use the pointer.
    t.op("Shoot", [](ps_Turret& turret) { turret.Shoot(); });
    t.op("SetSelected", &ps_Turret::SetSelected);
}
