#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

namespace arena {

/// Any shared object handed to a list row. Two ListObjects are the same when they hold the
/// same object (not an equal one); As<T>() reads it as exactly T, or answers null.
class ListObject {
public:
    ListObject() = default;
    template <class T>
    ListObject(std::shared_ptr<T> object) : object_(std::move(object)), type_(&typeid(T)) {}

    template <class T>
    const T* As() const {
        return type_ && *type_ == typeid(T) ? static_cast<const T*>(object_.get()) : nullptr;
    }
    const void* get() const { return object_.get(); }
    explicit operator bool() const { return object_ != nullptr; }
    bool SameObject(const ListObject& other) const { return object_.get() == other.object_.get(); }

private:
    std::shared_ptr<const void> object_;
    const std::type_info* type_ = nullptr;
};

/// The collection a SimpleList shows, in enumeration order; shared, and compared by identity.
using ListCollection = std::vector<ListObject>;

}  // namespace arena
