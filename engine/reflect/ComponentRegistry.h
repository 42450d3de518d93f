#pragma once

#include <functional>
#include <map>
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
    };

    template <class T>
    static void Register(const std::string& typeName) {
        Entry e;
        e.create = [] { return new T(); };
        e.read = [](Component& c, JsonReader& r) {
            if constexpr (ReadableRecord<T>) static_cast<T&>(c).Reflect(r);
        };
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
