#pragma once
// The listener list of an event: ordered, never holding one listener twice, walked
// from the last registered to the first. It may change while it is walked (a
// listener unregistering itself or another, registering a new one, raising the event
// again): a listener removed during a walk is not called after its removal, one
// added is not called by the walk already running, and no other listener is skipped
// or called twice. Each listener's place is kept in an index, so adding, finding and
// removing one take constant time; removed slots are closed when the outermost walk
// ends, or once they are as many as the listeners left.

#include "framework/events/IEventListener.h"

#include <cstddef>
#include <unordered_map>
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
        places_.emplace(static_cast<ListenerLink*>(listener), entries_.size());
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
        return listener && places_.count(static_cast<const ListenerLink*>(listener)) > 0;
    }
    size_t size() const { return places_.size(); }

    // Calls `f(listener)` from the last entry down to the first.
    template <class F> void walk(F&& f) {
        ++depth_;
        for (size_t i = entries_.size(); i-- > 0;) {
            L* l = entries_[i].listener;
            if (l)
                f(*l);
        }
        if (--depth_ == 0 && holes_ > 0)
            compact();
    }

    void dropListener(ListenerLink* link) override { removeLink(link, false); }

private:
    struct Entry {
        L* listener;
        ListenerLink* link; // the same object, kept to find it while it is destroyed
    };

    bool removeLink(ListenerLink* link, bool unlink) {
        auto it = places_.find(link);
        if (it == places_.end())
            return false;
        Entry& e = entries_[it->second];
        places_.erase(it);
        if (unlink)
            link->unlinkFrom(this);
        e.listener = nullptr;
        e.link = nullptr;
        ++holes_;
        if (depth_ == 0 && 2 * holes_ >= entries_.size())
            compact();
        return true;
    }
    void compact() {
        size_t n = 0;
        for (Entry& e : entries_)
            if (e.listener) {
                places_[e.link] = n;
                entries_[n++] = e;
            }
        entries_.resize(n);
        holes_ = 0;
    }

    std::vector<Entry> entries_;
    std::unordered_map<const ListenerLink*, size_t> places_;
    int depth_ = 0;
    size_t holes_ = 0;
};

} // namespace game::detail
