#pragma once
// The listener list of an event: ordered, never holding one listener twice, walked
// from the last registered to the first. It may change while it is walked (a
// listener unregistering itself or another, registering a new one, raising the event
// again): a listener removed during a walk is not called after its removal, one
// added is not called by the walk already running, and no other listener is skipped
// or called twice. Removed slots are compacted once the outermost walk ends.

#include "framework/events/IEventListener.h"

#include <cstddef>
#include <vector>

namespace game::detail {

template <class L> class ListenerList final : public ListenerSource {
public:
    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() {
        for (auto& e : entries_)
            if (e.listener)
                e.link->unlinkFrom(this);
    }

    // False when the listener is already registered.
    bool add(L* listener) {
        if (!listener || contains(listener))
            return false;
        entries_.push_back({listener, listener});
        static_cast<ListenerLink*>(listener)->linkTo(this);
        return true;
    }
    // False when the listener was not registered.
    bool remove(L* listener) {
        if (!listener)
            return false;
        return removeLink(listener, true);
    }
    bool contains(const L* listener) const {
        for (auto& e : entries_)
            if (e.listener == listener)
                return true;
        return false;
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : entries_)
            n += e.listener ? 1 : 0;
        return n;
    }

    // Calls `f(listener)` from the last entry down to the first.
    template <class F> void walk(F&& f) {
        ++depth_;
        for (size_t i = entries_.size(); i-- > 0;) {
            L* l = entries_[i].listener;
            if (l)
                f(*l);
        }
        if (--depth_ == 0 && holes_)
            compact();
    }

    void dropListener(ListenerLink* link) override { removeLink(link, false); }

private:
    struct Entry {
        L* listener;
        ListenerLink* link; // the same object, kept to find it while it is destroyed
    };

    bool removeLink(ListenerLink* link, bool unlink) {
        for (auto& e : entries_) {
            if (e.listener && e.link == link) {
                if (unlink)
                    link->unlinkFrom(this);
                e.listener = nullptr;
                e.link = nullptr;
                holes_ = true;
                if (depth_ == 0)
                    compact();
                return true;
            }
        }
        return false;
    }
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.listener == nullptr; });
        holes_ = false;
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
    bool holes_ = false;
};

} // namespace game::detail
