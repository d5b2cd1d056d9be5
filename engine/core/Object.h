#pragma once
// Object: the root of everything the world names (assets, scene objects,
// components). Ref<T>: a weak handle to an Object that reads as unset once its
// target has been destroyed. Every non-owning link that can outlive its target is a
// Ref; no raw pointer to a scene object or component is kept across frames.

#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and the handles to it; the object clears `target` as it dies.
struct Anchor {
    Object* target = nullptr;
};
} // namespace detail

class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Unique in a run and never reused.
    int instanceId() const { return instanceId_; }

    // The type name that content files use comes from the content registry; this
    // is the C++ one, for diagnostics.
    virtual const char* typeName() const;

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

private:
    std::string name_;
    int instanceId_;
    std::shared_ptr<detail::Anchor> anchor_;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target)
            anchor_ = static_cast<const Object*>(target)->anchor();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        Object* o = anchor_ ? anchor_->target : nullptr;
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isSet() const { return get() != nullptr; }
    void reset() { anchor_.reset(); }

    Ref& operator=(T* target) { return *this = Ref(target); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

} // namespace engine
