#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/scene/ObjectSource.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"

namespace engine {

namespace {

const std::set<std::string> kNodeKeys = {"name",  "tag",        "layer",    "active",  "position",
                                         "rotation", "scale", "components", "children", "template"};

struct PendingComponent {
    Component* component;
    const ComponentRegistry::Entry* entry;
    const Json* json;
    std::string objectPath;
    std::string type;
};

class Builder {
public:
    explicit Builder(const std::string& file) {
        ctx_.file = file;
        ctx_.strict = true;
        ctx_.findObject = [this](const std::string& path) -> GameObject* {
            auto it = byPath_.find(path);
            return it == byPath_.end() ? nullptr : it->second;
        };
    }

    std::vector<GameObject*> BuildAll(const Json& nodes, Transform* parent) {
        if (!nodes.is_array()) throw SerializationError(ctx_.Describe("", "expected a list of objects"));
        std::vector<GameObject*> roots;
        try {
            for (const auto& node : nodes) {
                GameObject* root = BuildNode(node, parent, "");
                root->set_source(std::make_shared<const ObjectSource>(ObjectSource{node, ctx_.file}));
                roots.push_back(root);
            }
            for (auto& p : pending_) ReadFields(p);
            for (auto& fix : ctx_.fixups) fix();
        } catch (...) {
            for (const Handle<GameObject>& r : created_)
                if (r) Object::DestroyImmediate(r.get());
            throw;
        }
        return roots;
    }

private:
    [[noreturn]] void Fail(const std::string& objectPath, const std::string& field, const std::string& problem) {
        ReadContext c = ctx_;
        c.objectPath = objectPath;
        throw SerializationError(c.Describe(field, problem));
    }

    template <class T>
    T ReadValue(const Json& node, const char* key, const std::string& objectPath, T fallback) {
        auto it = node.find(key);
        if (it == node.end()) return fallback;
        ReadContext c = ctx_;
        c.objectPath = objectPath;
        T value = fallback;
        FieldCodec<T>::Read(*it, value, c, key);
        return value;
    }

    void ApplyCommon(const Json& node, GameObject* go, const std::string& objectPath) {
        if (node.contains("tag")) go->set_tag(ReadValue<std::string>(node, "tag", objectPath, "Untagged"));
        if (auto it = node.find("layer"); it != node.end()) {
            int layer = -1;
            if (it->is_number_integer()) {
                layer = it->get<int>();
                if (layer < 0 || layer > 31) Fail(objectPath, "layer", "layer " + it->dump() + " is outside 0..31");
            } else if (it->is_string()) {
                layer = LayerMask::NameToLayer(it->get<std::string>());
                if (layer < 0) Fail(objectPath, "layer", "unknown layer '" + it->get<std::string>() + "'");
            } else {
                Fail(objectPath, "layer", "expected a layer number or name");
            }
            go->set_layer(layer);
        }
        Transform* t = go->transform();
        if (node.contains("position"))
            t->set_localPosition(ReadValue<Vector3>(node, "position", objectPath, Vector3::zero()));
        if (node.contains("rotation"))
            t->set_localRotation(ReadValue<Quaternion>(node, "rotation", objectPath, Quaternion::identity()));
        if (node.contains("scale")) t->set_localScale(ReadValue<Vector3>(node, "scale", objectPath, Vector3::one()));
        if (node.contains("active")) go->SetActive(ReadValue<bool>(node, "active", objectPath, true));
    }

    GameObject* BuildNode(const Json& node, Transform* parent, const std::string& parentPath) {
        if (!node.is_object()) Fail(parentPath, "", "expected an object node");
        std::string name = ReadValue<std::string>(node, "name", parentPath, "GameObject");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!kNodeKeys.count(it.key())) Fail(path, it.key(), "unknown member");

        GameObject* go;
        if (node.contains("template")) {
            std::string templatePath = ReadValue<std::string>(node, "template", path, "");
            std::shared_ptr<Prefab> prefab;
            try {
                prefab = Resources::Load<Prefab>(templatePath);
            } catch (const SerializationError& e) {
                Fail(path, "template", e.what());
            }
            if (!prefab) Fail(path, "template", "unknown template '" + templatePath + "'");
            Json single = Json::array({prefab->root});
            auto built = SceneLoader::Build(single, prefab->file().string(), parent, false);
            go = built.front();
            track(go, parentPath.empty());
            if (node.contains("name")) go->set_name(name);
            if (node.contains("children")) Fail(path, "children", "a template instance cannot add children");
            ApplyCommon(node, go, path);
            if (auto it = node.find("components"); it != node.end()) {
                if (!it->is_array()) Fail(path, "components", "expected a list");
                // each entry takes its own component: reading one component twice would replace
                // lists whose references are still waiting to be resolved
                std::set<const Component*> taken;
                for (const auto& entry : *it) {
                    std::string type = entry.is_object() && entry.contains("type") && entry["type"].is_string()
                                           ? entry["type"].get<std::string>()
                                           : "";
                    const ComponentRegistry::Entry* reg = ComponentRegistry::Find(type);
                    if (!reg) Fail(path, "components", "unknown component type '" + type + "'");
                    // the first free component of exactly the registered type, else the first free
                    // derived one; the reader casts to that type, so nothing else may be picked
                    Component* target = nullptr;
                    for (auto& c : go->components())
                        if (!target && !taken.count(c.get()) && reg->isType(*c)) target = c.get();
                    for (auto& c : go->components())
                        if (!target && !taken.count(c.get()) && reg->isA(*c)) target = c.get();
                    if (!target)
                        Fail(path, "components",
                             "the template root has no " + std::string(taken.empty() ? "" : "further ") + type +
                                 " to override");
                    taken.insert(target);
                    pending_.push_back({target, reg, &entry, path, type});
                }
            }
            Register(path, go);
            return go;
        }

        go = GameObject::Create(name, parent);
        track(go, parentPath.empty());
        ApplyCommon(node, go, path);
        Register(path, go);
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) Fail(path, "components", "expected a list");
            for (const auto& entry : *it) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                    Fail(path, "components", "each component needs a \"type\"");
                std::string type = entry["type"].get<std::string>();
                const ComponentRegistry::Entry* reg = ComponentRegistry::Find(type);
                if (!reg) Fail(path, "components", "unknown component type '" + type + "'");
                Component* c = reg->create();
                go->AddComponentDeferred(c, reg->requirements);
                pending_.push_back({c, reg, &entry, path, type});
            }
            try {
                go->AddRequiredDeferred();
            } catch (const MissingComponentError& e) {
                Fail(path, "components", e.what());
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) Fail(path, "children", "expected a list");
            for (const auto& child : *it) BuildNode(child, go->transform(), path);
        }
        return go;
    }

    void ReadFields(PendingComponent& p) {
        ReadContext c = ctx_;
        c.objectPath = p.objectPath;
        // fixups recorded while reading must land in the shared context
        c.fixups.clear();
        JsonReader reader(*p.json, c, p.type);
        reader.Ignore("type");
        if (p.json->contains("enabled")) {
            reader.Ignore("enabled");
            bool enabled = true;
            FieldCodec<bool>::Read((*p.json)["enabled"], enabled, c, p.type + ".enabled");
            auto* b = dynamic_cast<Behaviour*>(p.component);
            if (!b) Fail(p.objectPath, p.type + ".enabled", "only behaviours can be disabled");
            b->set_enabled(enabled);
        }
        p.entry->read(*p.component, reader);
        reader.Finish();
        for (auto& f : c.fixups) ctx_.fixups.push_back(std::move(f));
    }

    void track(GameObject* go, bool top) {
        if (top) created_.emplace_back(go);
    }
    void Register(const std::string& path, GameObject* go) { byPath_.emplace(path, go); }

    ReadContext ctx_;
    std::map<std::string, GameObject*> byPath_;
    std::vector<PendingComponent> pending_;
    std::vector<Handle<GameObject>> created_;
};

}  // namespace

std::vector<GameObject*> SceneLoader::Build(const Json& nodes, const std::string& file, Transform* parent, bool awake,
                                            std::optional<std::pair<Vector3, Quaternion>> rootPose) {
    Builder builder(file);
    auto roots = builder.BuildAll(nodes, parent);
    if (rootPose)
        for (GameObject* r : roots) r->transform()->SetPositionAndRotation(rootPose->first, rootPose->second);
    if (awake) {
        // creation steps may destroy objects of this same file
        std::vector<Handle<GameObject>> handles(roots.begin(), roots.end());
        for (const Handle<GameObject>& r : handles)
            if (r) r->AwakeTree();
        for (size_t i = 0; i < roots.size(); ++i)
            if (!handles[i]) roots[i] = nullptr;
    }
    return roots;
}

std::shared_ptr<Prefab> Prefab::LoadFile(const std::filesystem::path& file) {
    // a template that contains itself, directly or through others, would recurse without end
    static std::vector<std::filesystem::path> loading;
    if (std::find(loading.begin(), loading.end(), file) != loading.end())
        throw SerializationError(file.string() + ": the template contains itself");
    loading.push_back(file);
    struct Pop {
        ~Pop() { loading.pop_back(); }
    } pop;
    auto prefab = std::make_shared<Prefab>();
    std::string text = ReadFileText(file);
    Json j = ParseJson(text, file.string());
    if (!j.is_object() || !j.contains("root") || !j["root"].is_object())
        throw SerializationError(file.string() + ": a template needs a \"root\" object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "root") throw SerializationError(file.string() + ": unknown member '" + it.key() + "'");
    prefab->root = j["root"];
    // build it once without running any step, so a faulty template fails here, at load
    auto built = SceneLoader::Build(Json::array({prefab->root}), file.string(), nullptr, false);
    for (GameObject* go : built) Object::DestroyImmediate(go);
    return prefab;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return SceneLoader::Build(Json::array({prefab.root}), prefab.file().string(), parent, true).front();
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return SceneLoader::Build(Json::array({prefab.root}), prefab.file().string(), parent, true,
                              std::make_pair(position, rotation))
        .front();
}

}  // namespace engine
