/*
 * Recomputes from scratch on each update what a card displays for one kind of target, so no state
 * needs clearing when the mission changes. The current mission's room selects both the sprite,
 * through the listed RoomData, and the TargetController, whose name then links the mission's
 * packs, the tracker's status and the keyboard source. Both update and the click handler must
 * establish that a mission exists before they look the controller up.
 */
#include "ar/TargetCard.h"

#include "ar/TargetController.h"
#include "engine/ar/ArRuntime.h"
#include "engine/ar/InteractiveTrackingSource.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/WiringError.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "missions/RoomData.h"

namespace game {

namespace {

// Two unset rooms do not match, so a controller without a room is never taken for the target of a
// mission without one.
bool sameRoom(const DenumVariable* a, const DenumVariable* b) {
    return a && b && a->name() == b->name();
}

engine::Sprite* roomPicture(const RoomData& room, TargetType type) {
    switch (type) {
    case TargetType::START:
        return room.startTarget;
    case TargetType::GAME:
        return room.gameTarget;
    case TargetType::TOOL_01:
        return room.tool_01_Target;
    case TargetType::TOOL_02:
        return room.tool_02_Target;
    case TargetType::TOOL_03:
        return room.tool_03_Target;
    default:
        return nullptr;
    }
}

} // namespace

// Requires a manager with a current mission, since m is read without a test; both callers check
// first. Returns null when no controller has this kind and room.
TargetController* TargetCard::controller() const {
    const MissionData* m = m_MissionManager->currentMissionData;
    return world().findFirstObjectOfType<TargetController>(
        [&](const TargetController& t) { return t.type == type && sameRoom(t.roomId, m->roomId); });
}

void TargetCard::update() {
    if (!m_MissionManager) {
        // The flag keeps a missing manager to one log entry instead of one a frame.
        if (!wiringReported_)
            logWiringError(*this, "TargetCard", "m_MissionManager is not set");
        wiringReported_ = true;
        return;
    }
    const MissionData* m = m_MissionManager->currentMissionData;
    engine::Sprite* sprite = nullptr;
    state_ = State::NotSeen;
    if (m) {
        // The loop does not stop at a match, so if two listed rooms share the mission's room name,
        // the later one supplies the picture.
        for (const RoomData* room : rooms)
            if (room && sameRoom(room->roomId, m->roomId))
                sprite = roomPicture(*room, type);
        if (TargetController* t = controller()) {
            const std::string name = t->trackableName();
            for (const TargetPack& pack : m->targetPacks)
                if (pack.name == name && pack.allreadySeen)
                    state_ = State::Seen;
            // Tested after the packs so that live tracking wins: a target already counted and now
            // in view is Tracked, and falls back to Seen once it is lost.
            if (t->trackable() && engine::ar::isFound(t->trackable()->status()))
                state_ = State::Tracked;
            using Keys = engine::ar::InteractiveTrackingSource;
            if (Keys* keys = engine::ar::runtime(world()).findSource<Keys>())
                keys->offer(name, label ? label->text : std::string());
        }
    }
    if (auto* p = picture.get()) {
        p->sprite = sprite;
        // Without a sprite the image is disabled rather than drawn empty.
        p->setEnabled(sprite != nullptr);
        p->color.a = state_ == State::NotSeen ? notSeenAlpha : 1.0f;
    }
    if (auto* f = frame.get())
        f->color = state_ == State::Tracked ? trackedColor
                   : state_ == State::Seen  ? seenColor
                                            : notSeenColor;
    if (auto* s = stateText.get())
        s->setText(state_ == State::Tracked ? trackedText
                   : state_ == State::Seen  ? seenText
                                            : std::string());
}

void TargetCard::onPointerClick(engine::PointerEventData&) {
    if (!m_MissionManager || !m_MissionManager->currentMissionData)
        return;
    // Toggles by the same trackable name that update offers, so a tap and a key act on one entry.
    if (TargetController* t = controller())
        engine::ar::InteractiveTrackingSource::of(world()).toggle(world(), t->trackableName());
}

ROOMQUEST_REGISTER(game::TargetCard, "TargetCard") {
    using C = game::TargetCard;
    t.field("m_MissionManager", &C::m_MissionManager)
        .required("the card shows no target of the mission");
    t.field("rooms", &C::rooms);
    // "type" names the component's own type in scene files.
    t.field("targetType", &C::type);
    t.field("picture", &C::picture);
    t.field("frame", &C::frame);
    t.field("stateText", &C::stateText);
    t.field("label", &C::label);
    t.field("notSeenColor", &C::notSeenColor);
    t.field("trackedColor", &C::trackedColor);
    t.field("seenColor", &C::seenColor);
    t.field("trackedText", &C::trackedText);
    t.field("seenText", &C::seenText);
    t.field("notSeenAlpha", &C::notSeenAlpha);
}

} // namespace game
