#pragma once
// Contact bookkeeping between collider pairs. The physics world reports every piece
// of a collider that begins or ends touching a piece of another; the tracker counts
// them per pair, so that a pair begins when its first pieces touch and ends when the
// last ones part, and keeps the notices until they are told after the step.
//
// A collider whose pieces are rebuilt (new shape or new body) has its pairs held
// open for one step: pairs that touch again after the rebuild are told nothing,
// those that do not have ended.

#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

#include <map>
#include <utility>
#include <vector>

namespace engine {

class ContactTracker {
public:
    struct Notice {
        bool begin = false;
        bool trigger = false;
        Ref<Collider2D> a, b;
        std::vector<ContactPoint2D> contacts; // normal from a to b
    };

    // A piece of `a` began touching a piece of `b`. Returns the notice of a pair that
    // begins (for the caller to add the contact points of a solid one), else null.
    Notice* begin(Collider2D* a, Collider2D* b, bool trigger);
    // A piece of `a` stopped touching a piece of `b`.
    void end(Collider2D* a, Collider2D* b);
    // The pieces of `c` go: its pairs are dropped when it leaves the world, held
    // open for a step when it is rebuilt.
    void forget(Collider2D* c, bool leaving);
    // After a step: held pairs that did not touch again have ended.
    void closeRebuilt();
    // Tells the notices gathered so far to the components of both sides, in the
    // order they arose, and forgets them.
    void deliver();

    size_t pairCount() const { return pairs_.size(); }

private:
    struct PairState {
        Collider2D* first = nullptr; // the side made first
        Collider2D* second = nullptr;
        int count = 0;
        bool trigger = false;
        bool rebuilt = false; // a side was rebuilt: its contacts may begin again unseen
    };
    // A pair by its sides' instance ids, the lower first: the pairs are walked in the
    // order their colliders were made, the same in every run (never in the order of
    // their addresses).
    using Key = std::pair<int, int>;
    static Key key(const Collider2D* a, const Collider2D* b);
    PairState& pair(Collider2D* a, Collider2D* b);
    static void tell(const Notice& n);

    std::map<Key, PairState> pairs_;
    std::vector<Notice> notices_;
};

} // namespace engine
