#pragma once
// An ordered list of callbacks. Entries wired by content come first, entries added by
// code follow; invoking calls them in order. The list may be changed while it is
// being invoked: an entry added during an invocation is not called by it, an entry
// removed during it is not called after its removal, and no other entry is skipped
// or called twice. Entries whose owner has been destroyed are skipped and dropped.

#include "engine/events/Delegate.h"

#include <cstdint>
#include <vector>

namespace engine {

template <class... Args> class CallbackList {
public:
    using DelegateType = Delegate<Args...>;
    using Id = uint64_t;

    CallbackList() = default;
    // The list may go while it is being invoked (its owner destroyed at once by one of
    // its callbacks): the running invocation then keeps the entries alive, calls no
    // further one and returns without touching the list again.
    ~CallbackList() {
        if (frame_) {
            frame_->gone = true;
            frame_->kept = std::move(entries_);
        }
    }
    // A copy carries the entries, not an invocation in progress.
    CallbackList(const CallbackList& o)
        : entries_(o.entries_), wired_(o.wired_), deadEntries_(o.deadEntries_),
          dirty_(o.deadEntries_ > 0), nextId_(o.nextId_) {}
    CallbackList& operator=(const CallbackList& o) {
        if (this != &o) {
            entries_ = o.entries_;
            wired_ = o.wired_;
            deadEntries_ = o.deadEntries_;
            dirty_ = o.deadEntries_ > 0;
            nextId_ = o.nextId_;
            pending_.clear();
        }
        return *this;
    }

    // Adds a callback after all others.
    Id add(DelegateType d) { return insert(std::move(d), false); }
    template <class F> Id add(F&& f) { return add(DelegateType::make(std::forward<F>(f))); }
    template <class T, class R, class... P> Id add(T* target, R (T::*method)(P...)) {
        return add(DelegateType::bind(target, method));
    }
    // Adds a content-wired callback: after the other wired ones, before code-added ones.
    Id addWired(DelegateType d) { return insert(std::move(d), true); }

    // Removes the last entry with this identity; false when there is none.
    bool removeLast(const DelegateKey& key);
    template <class T, class R, class... P> bool removeLast(T* target, R (T::*method)(P...)) {
        return removeLast(DelegateKey::of(target, method));
    }
    bool remove(Id id);
    // Removes every code-added entry; wired ones stay.
    void removeAllAdded();
    void clear();

    void invoke(Args... args);
    void operator()(Args... args) { invoke(args...); }

    // Live entries (owners alive, not removed).
    size_t size() const;
    bool empty() const { return size() == 0; }
    size_t wiredCount() const;
    // The object the first live entry is bound to (its owner), or null.
    Object* firstTarget() const;

private:
    struct Entry {
        DelegateType d;
        Id id = 0;
        bool wired = false;
        bool dead = false;
    };
    // One running invocation; nested ones chain outwards.
    struct Frame {
        Frame* outer = nullptr;
        bool gone = false;
        std::vector<Entry> kept; // the entries of a list destroyed meanwhile
    };
    Id insert(DelegateType d, bool wired);
    void settle();
    // Marks an entry removed; `inEntries` when it is one of entries_ (not pending).
    void kill(Entry& e, bool inEntries) {
        e.dead = true;
        dirty_ = true;
        deadEntries_ += inEntries ? 1 : 0;
    }

    // Entries removed (or whose owner went) stay, skipped, until they are as many as
    // the rest: removing is then amortised constant time after its search from the end.
    std::vector<Entry> entries_;
    std::vector<Entry> pending_; // added during an invocation
    size_t wired_ = 0;           // the wired entries at the front, removed ones included
    size_t deadEntries_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
    Id nextId_ = 1;
    Frame* frame_ = nullptr;
};

template <class... Args>
typename CallbackList<Args...>::Id CallbackList<Args...>::insert(DelegateType d, bool wired) {
    Entry e{std::move(d), nextId_++, wired, false};
    Id id = e.id;
    if (depth_ > 0) {
        pending_.push_back(std::move(e));
        return id;
    }
    if (wired) {
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(wired_), std::move(e));
        ++wired_;
    } else {
        entries_.push_back(std::move(e));
    }
    return id;
}

template <class... Args> bool CallbackList<Args...>::removeLast(const DelegateKey& key) {
    for (auto* list : {&pending_, &entries_}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if (!it->dead && it->d.key == key) {
                kill(*it, list == &entries_);
                settle();
                return true;
            }
        }
    }
    return false;
}

template <class... Args> bool CallbackList<Args...>::remove(Id id) {
    for (auto* list : {&pending_, &entries_}) {
        for (auto& e : *list) {
            if (e.id == id && !e.dead) {
                kill(e, list == &entries_);
                settle();
                return true;
            }
        }
    }
    return false;
}

template <class... Args> void CallbackList<Args...>::removeAllAdded() {
    for (auto* list : {&pending_, &entries_})
        for (auto& e : *list)
            if (!e.wired && !e.dead)
                kill(e, list == &entries_);
    dirty_ = true;
    settle();
}

template <class... Args> void CallbackList<Args...>::clear() {
    for (auto* list : {&pending_, &entries_})
        for (auto& e : *list)
            if (!e.dead)
                kill(e, list == &entries_);
    dirty_ = true;
    settle();
}

template <class... Args> void CallbackList<Args...>::invoke(Args... args) {
    Frame frame;
    frame.outer = frame_;
    frame_ = &frame;
    ++depth_;
    // Entries added meanwhile wait in pending_, so this buffer stays where it is.
    Entry* entries = entries_.data();
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries[i];
        if (e.dead)
            continue;
        if (!e.d.alive()) {
            kill(e, true);
            continue;
        }
        e.d.fn(args...);
        if (frame.gone) {
            // The list is gone: hand its entries to the invocation that is still
            // running one of them, or free them here when this one was the outermost.
            if (frame.outer) {
                frame.outer->gone = true;
                frame.outer->kept = std::move(frame.kept);
            }
            return;
        }
    }
    frame_ = frame.outer;
    --depth_;
    settle();
}

template <class... Args> void CallbackList<Args...>::settle() {
    if (depth_ > 0)
        return;
    if (dirty_ && 2 * deadEntries_ >= entries_.size()) {
        size_t w = 0;
        std::vector<Entry> kept;
        kept.reserve(entries_.size());
        for (auto& e : entries_) {
            if (!e.dead) {
                w += e.wired ? 1 : 0;
                kept.push_back(std::move(e));
            }
        }
        entries_ = std::move(kept);
        wired_ = w;
        dirty_ = false;
        deadEntries_ = 0;
    }
    if (!pending_.empty()) {
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& e : pending) {
            if (e.dead)
                continue;
            if (e.wired) {
                entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(wired_),
                                std::move(e));
                ++wired_;
            } else {
                entries_.push_back(std::move(e));
            }
        }
    }
}

template <class... Args> size_t CallbackList<Args...>::size() const {
    size_t n = 0;
    for (auto* list : {&entries_, &pending_})
        for (auto& e : *list)
            n += (!e.dead && e.d.alive()) ? 1 : 0;
    return n;
}

template <class... Args> Object* CallbackList<Args...>::firstTarget() const {
    for (auto* list : {&entries_, &pending_})
        for (auto& e : *list)
            if (!e.dead && e.d.alive())
                return e.d.owner.get();
    return nullptr;
}

template <class... Args> size_t CallbackList<Args...>::wiredCount() const {
    size_t n = 0;
    for (auto* list : {&entries_, &pending_})
        for (auto& e : *list)
            n += (!e.dead && e.wired && e.d.alive()) ? 1 : 0;
    return n;
}

} // namespace engine
