/*
 * Turns touch reports for collider pieces into one begin and one end notice per collider pair,
 * then tells them to the components on both sides. Reports change a count held per pair, and a
 * notice is queued only when that count leaves or returns to zero. Rebuilt colliders keep their
 * pairs at zero until the closing pass, which has to run after new touches are reported and before
 * delivery if its ends are to go out with the same batch.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Ids 7 and 4 give {4, 7} whichever side is passed first, so begin and end reports find the same
// entry.
ContactTracker::Key ContactTracker::key(const Collider2D* a, const Collider2D* b) {
    const int i = a->instanceId(), j = b->instanceId();
    return i < j ? Key{i, j} : Key{j, i};
}

ContactTracker::PairState& ContactTracker::pair(Collider2D* a, Collider2D* b) {
    PairState& st = pairs_[key(a, b)];
    if (!st.first) {
        const bool aFirst = a->instanceId() < b->instanceId();
        st.first = aFirst ? a : b;
        st.second = aFirst ? b : a;
    }
    return st;
}

ContactTracker::Notice* ContactTracker::begin(Collider2D* a, Collider2D* b, bool trigger) {
    if (!a || !b || a == b)
        return nullptr;
    PairState& st = pair(a, b);
    bool wasRebuilt = st.rebuilt && st.count == 0;
    st.trigger = trigger;
    // With three touching pieces the count goes 1, 2, 3 and only the first queues a notice. A pair
    // held over a rebuild also reaches 1, but its components already know of the contact, so it
    // stays silent.
    if (++st.count != 1 || wasRebuilt) {
        st.rebuilt = false;
        return nullptr;
    }
    Notice& n = notices_.emplace_back();
    n.begin = true;
    n.trigger = trigger;
    n.a = a;
    n.b = b;
    // Points into the vector, so it is good only until the next notice is queued.
    return &n;
}

void ContactTracker::end(Collider2D* a, Collider2D* b) {
    if (!a || !b)
        return;
    auto it = pairs_.find(key(a, b));
    // A held pair has count 0, so a late end for its old pieces neither drives the count negative
    // nor closes it early.
    if (it == pairs_.end() || it->second.count == 0)
        return;
    if (--it->second.count > 0)
        return;
    Notice& n = notices_.emplace_back();
    n.trigger = it->second.trigger;
    n.a = a;
    n.b = b;
    pairs_.erase(it);
}

void ContactTracker::forget(Collider2D* c, bool leaving) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.first == c || it->second.second == c) {
            if (leaving) {
                it = pairs_.erase(it);
                continue;
            }
            it->second.count = 0;
            it->second.rebuilt = true;
        }
        ++it;
    }
}

void ContactTracker::closeRebuilt() {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.rebuilt && it->second.count == 0) {
            Notice& n = notices_.emplace_back();
            n.trigger = it->second.trigger;
            n.a = it->second.first;
            n.b = it->second.second;
            it = pairs_.erase(it);
        } else {
            it->second.rebuilt = false;
            ++it;
        }
    }
}

namespace {

// Every component of the collider's object, and of its body's object when that is
// another one, held by reference: a notice may destroy any of them.
std::vector<Ref<Component>> receiversOf(Collider2D& c) {
    std::vector<Ref<Component>> out;
    for (auto& comp : c.object().components())
        out.emplace_back(comp.get());
    // The object check keeps components from being told twice when body and collider share an
    // object.
    if (Rigidbody2D* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object())
        for (auto& comp : rb->object().components())
            out.emplace_back(comp.get());
    return out;
}

} // namespace

void ContactTracker::tell(const Notice& n) {
    auto side = [&](Collider2D& self, Collider2D& other, bool flip) {
        Collision2D col;
        if (!n.trigger) {
            col.collider = &other;
            col.otherCollider = &self;
            col.rigidbody = other.attachedRigidbody();
            col.otherRigidbody = self.attachedRigidbody();
            Vec2 vo = col.rigidbody ? col.rigidbody->velocity() : Vec2{};
            Vec2 vs = col.otherRigidbody ? col.otherRigidbody->velocity() : Vec2{};
            col.relativeVelocity = vo - vs;
            for (auto cp : n.contacts) {
                // The stored normal points from a to b; each side sees it from the other.
                if (!flip)
                    cp.normal = -cp.normal;
                col.contacts.push_back(cp);
            }
        }
        Ref<Collider2D> selfRef(&self), otherRef(&other);
        for (auto& r : receiversOf(self)) {
            // An earlier receiver may have destroyed either collider, and `col` and `other` refer
            // to them directly.
            if (!selfRef || !otherRef)
                return;
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled())
                continue;
            if (n.trigger) {
                if (n.begin)
                    c->onTriggerEnter2D(other);
                else
                    c->onTriggerExit2D(other);
            } else if (n.begin) {
                c->onCollisionEnter2D(col);
            } else {
                c->onCollisionExit2D(col);
            }
        }
    };
    Collider2D* a = n.a.get();
    Collider2D* b = n.b.get();
    if (!a || !b)
        return;
    side(*a, *b, false);
    // Fetched again because telling the first side may have destroyed either one.
    a = n.a.get();
    b = n.b.get();
    if (a && b)
        side(*b, *a, true);
}

void ContactTracker::deliver() {
    // Notices queued by a callback land in the emptied member and wait for the next delivery,
    // leaving this loop's vector untouched.
    auto notices = std::move(notices_);
    notices_.clear();
    for (auto& n : notices)
        tell(n);
}

} // namespace engine
