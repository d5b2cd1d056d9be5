#pragma once
// Listener objects of events. `IEventListener` answers a GameEvent; `IEventListenerOf`
// of T answers a BaseEvent of T, receiving the raised value.
//
// An event and its listeners know each other: a listener that is destroyed while
// still registered leaves every event it was on, and an event that goes first lets
// its listeners forget it, so no raise ever reaches a destroyed listener. Copying a
// listener copies none of its registrations.

#include <algorithm>
#include <vector>

namespace game {

namespace detail {

class ListenerLink;

// An event's side of the link.
class ListenerSource {
public:
    virtual void dropListener(ListenerLink* listener) = 0;

protected:
    ~ListenerSource() = default;
};

// A listener's side of the link: the events it is registered on.
class ListenerLink {
public:
    void linkTo(ListenerSource* s) { sources_.push_back(s); }
    void unlinkFrom(ListenerSource* s) {
        auto it = std::find(sources_.begin(), sources_.end(), s);
        if (it != sources_.end())
            sources_.erase(it);
    }

protected:
    ListenerLink() = default;
    ListenerLink(const ListenerLink&) {}
    ListenerLink& operator=(const ListenerLink&) { return *this; }
    ~ListenerLink() {
        auto sources = std::move(sources_);
        sources_.clear();
        for (ListenerSource* s : sources)
            s->dropListener(this);
    }

private:
    std::vector<ListenerSource*> sources_;
};

} // namespace detail

class IEventListener : public detail::ListenerLink {
public:
    virtual void OnEventRaised() = 0;

protected:
    ~IEventListener() = default;
};

template <class T> class IEventListenerOf : public detail::ListenerLink {
public:
    virtual void OnEventRaised(const T& o) = 0;

protected:
    ~IEventListenerOf() = default;
};

} // namespace game
