#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/reflect/FieldCodec.h"

namespace arena {

/// A reference from one part of the static data to a catalogue entry, stored as the entry's
/// Ident and resolved to the loaded entry itself once the whole asset has been read
/// (StaticDataContainer::ResolveAndValidate). Reads as null while unresolved or when the Ident
/// is empty.
template <class T>
class StaticRef {
public:
    StaticRef() = default;
    /// Refers to `target` (and to its Ident); null gives an empty reference. Implicit, so code
    /// can fill reference lists with entries directly.
    StaticRef(std::shared_ptr<T> target)  // NOLINT
        : _ident(target ? target->Ident : std::string()), _target(std::move(target)) {}
    /// An unresolved reference to the entry with this Ident.
    explicit StaticRef(std::string ident) : _ident(std::move(ident)) {}

    const std::string& Ident() const { return _ident; }
    const std::shared_ptr<T>& Get() const { return _target; }
    T* operator->() const { return _target.get(); }
    T& operator*() const { return *_target; }
    explicit operator bool() const { return _target != nullptr; }
    operator const std::shared_ptr<T>&() const { return _target; }  // NOLINT

    /// Points at the loaded entry (null when the Ident is unknown); the Ident stays as stored.
    void Resolve(std::shared_ptr<T> target) { _target = std::move(target); }

private:
    std::string _ident;
    std::shared_ptr<T> _target;
};

}  // namespace arena

namespace engine {

/// Written as the Ident string; null or "" is an empty reference.
template <class T>
struct FieldCodec<arena::StaticRef<T>> {
    static void Read(const Json& j, arena::StaticRef<T>& out, ReadContext& ctx,
                     const std::string& path) {
        if (j.is_null()) {
            out = arena::StaticRef<T>();
            return;
        }
        if (!j.is_string()) detail::Mismatch(ctx, path, "an Ident string", j);
        out = arena::StaticRef<T>(j.get<std::string>());
    }
    static void Write(const arena::StaticRef<T>& v, Json& out) {
        out = v.Get() ? v.Get()->Ident : v.Ident();
    }
};

}  // namespace engine
