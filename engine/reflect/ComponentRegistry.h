#pragma once

#include <functional>
#include <map>
#include <typeinfo>
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/JsonReader.h"

namespace engine {

/// Component types that scene and template files may name, with their field readers.
class ComponentRegistry {
public:
    struct Entry {
        std::function<Component*()> create;
        std::function<void(Component&, JsonReader&)> read;
        /// True when the component is exactly of the registered type.
        std::function<bool(const Component&)> isType;
        /// True when the component is of the registered type or derived from it.
        std::function<bool(const Component&)> isA;
        /// The siblings the type requires (RequireComponents), or null.
        const RequirementList* requirements = nullptr;
    };

    template <class T>
    static void Register(const std::string& typeName) {
        Entry e;
        e.create = [] { return new T(); };
        e.read = [](Component& c, JsonReader& r) {
            if constexpr (ReadableRecord<T>) static_cast<T&>(c).Reflect(r);
        };
        e.isType = [](const Component& c) { return typeid(c) == typeid(T); };
        e.isA = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        e.requirements = RequirementsOf<T>();
        entries()[typeName] = std::move(e);
    }
    static const Entry* Find(const std::string& typeName) {
        auto it = entries().find(typeName);
        return it == entries().end() ? nullptr : &it->second;
    }

private:
    static std::map<std::string, Entry>& entries() {
        static std::map<std::string, Entry> e;
        return e;
    }
};

}  // namespace engine
