/*
 * Turns JSON node lists into object trees, for scenes, templates and copies alike. A Builder first
 * creates the objects and components and only queues each component's JSON; it then reads the
 * queued fields, and last runs the fixups, so a reference can name an object that stands later in
 * the file. A node that uses a template loads it through Resources and builds it by a nested
 * SceneLoader::Build with creation steps held back, then puts its own changes on top. Creation
 * steps, when asked for, run after the whole list is complete.
 */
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
#include "engine/scene/TagsAndLayers.h"

namespace engine {

namespace {

// BuildNode fails on a member outside this set, so a misspelt name is reported instead of being
// ignored.
const std::set<std::string> kNodeKeys = {"name",     "tag",        "layer",    "active",       "position",
                                         "rotation", "scale",      "components", "children", "template",
                                         "overrides", "addComponents"};
// what an "overrides" entry without "type" may set on an object inside a template
const std::set<std::string> kObjectOverrideKeys = {"path",     "tag",   "layer",         "active",  "position",
                                                   "rotation", "scale", "addComponents", "children"};

// A component that is attached but whose fields are still to be read. `json` points into the
// Builder's `document_`, which must therefore stay alive and unchanged until ReadFields has gone
// through the queue.
struct PendingComponent {
    Component* component;
    const ComponentRegistry::Entry* entry;
    const Json* json;
    std::string objectPath;
    std::string type;
    bool hasPath = false;  ///< an "overrides" entry, whose "path" is not a field
};

/// The object at `path` ("Body/Head") below `root`, each step the first child of that name;
/// "" is the root itself.
GameObject* FindInside(GameObject* root, const std::string& path) {
    // "Body/Head" has 9 characters: the first turn takes 0..3 and sets begin to 5, the second
    // takes 5..8 and sets it to 10, which ends the loop. A step without a match makes `at` null
    // and ends it too.
    Transform* at = root->transform();
    size_t begin = 0;
    while (at && begin < path.size()) {
        size_t slash = path.find('/', begin);
        if (slash == std::string::npos) slash = path.size();
        at = at->Find(path.substr(begin, slash - begin));
        begin = slash + 1;
    }
    return at ? at->gameObject() : nullptr;
}

// Builds one node list; its maps and queues belong to that list. Nested templates get a Builder of
// their own, so their paths and references do not mix with this one's. The lookup lambda holds
// `this`, so a Builder must not be copied or moved.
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
        // one copy of the list, shared by every object built from it, so that any of them (a
        // list's hidden row) can be copied later from its own node
        document_ = std::make_shared<const Json>(nodes);
        std::vector<GameObject*> roots;
        try {
            // Runs over the shared copy, not over `nodes`: the addresses of these nodes are kept
            // in ObjectSource and in the pending queue, while callers may pass a temporary list.
            for (const auto& node : *document_) {
                GameObject* root = BuildNode(node, parent, "");
                // Replaces the source a nested build gave a template's root, so a copy starts from
                // this file's node with its overrides. Deeper objects get theirs in BuildNode.
                root->set_source(std::make_shared<const ObjectSource>(ObjectSource{document_, &node, ctx_.file}));
                roots.push_back(root);
            }
            // Template instances already hold their template's values here, so an override read
            // now wins. The fixups collected on the way run after the last component.
            for (auto& p : pending_) ReadFields(p);
            for (auto& fix : ctx_.fixups) fix();
        } catch (...) {
            // Top objects are tracked as soon as they are created, so a root that failed halfway
            // and never reached `roots` is removed as well; the handle test skips one that is
            // already gone.
            for (const Handle<GameObject>& r : created_)
                if (r) Object::DestroyImmediate(r.get());
            throw;
        }
        return roots;
    }

private:
    std::shared_ptr<const Json> document_;
    [[noreturn]] void Fail(const std::string& objectPath, const std::string& field, const std::string& problem) {
        ReadContext c = ctx_;
        c.objectPath = objectPath;
        throw SerializationError(c.Describe(field, problem));
    }

    template <class T>
    T ReadValue(const Json& node, const char* key, const std::string& objectPath, T fallback,
                const std::string& label = "") {
        // An absent member gives the fallback. Fixups recorded in the copied context are dropped
        // with it, so this suits plain values only, not object references; `label` changes just
        // the name shown in errors.
        auto it = node.find(key);
        if (it == node.end()) return fallback;
        ReadContext c = ctx_;
        c.objectPath = objectPath;
        T value = fallback;
        FieldCodec<T>::Read(*it, value, c, label.empty() ? std::string(key) : label);
        return value;
    }

    /// Tag, layer, pose and active state; `prefix` goes before the member names in errors
    /// ("overrides[2].").
    void ApplyCommon(const Json& node, GameObject* go, const std::string& objectPath, const std::string& prefix = "") {
        // Each member is applied only when present. For an instance or an override the absent ones
        // thus keep the template's value, not the fallback passed to ReadValue.
        if (node.contains("tag")) {
            std::string tag = ReadValue<std::string>(node, "tag", objectPath, "Untagged", prefix + "tag");
            std::shared_ptr<const TagsAndLayers> project;
            try {
                project = TagsAndLayers::Project();
            } catch (const SerializationError& e) {
                Fail(objectPath, prefix + "tag", std::string("cannot read the project's tags: ") + e.what());
            }
            if (!project->HasTag(tag)) {
                std::filesystem::path list = TagsAndLayers::ProjectFile();
                Fail(objectPath, prefix + "tag",
                     "unknown tag '" + tag + "' (not in " +
                         (list.empty() ? std::string("the default tags") : list.filename().string()) + ")");
            }
            go->set_tag(tag);
        }
        if (auto it = node.find("layer"); it != node.end()) {
            int layer = -1;
            // A number is taken as the layer itself, so 0 and 31 pass and 32 fails; a string is
            // looked up, with a negative answer meaning no such layer. A value written 3.0 is
            // parsed as floating point and ends in the last branch.
            if (it->is_number_integer()) {
                layer = it->get<int>();
                if (layer < 0 || layer > 31)
                    Fail(objectPath, prefix + "layer", "layer " + it->dump() + " is outside 0..31");
            } else if (it->is_string()) {
                layer = LayerMask::NameToLayer(it->get<std::string>());
                if (layer < 0) Fail(objectPath, prefix + "layer", "unknown layer '" + it->get<std::string>() + "'");
            } else {
                Fail(objectPath, prefix + "layer", "expected a layer number or name");
            }
            go->set_layer(layer);
        }
        Transform* t = go->transform();
        if (node.contains("position"))
            t->set_localPosition(
                ReadValue<Vector3>(node, "position", objectPath, Vector3::zero(), prefix + "position"));
        if (node.contains("rotation"))
            t->set_localRotation(
                ReadValue<Quaternion>(node, "rotation", objectPath, Quaternion::identity(), prefix + "rotation"));
        if (node.contains("scale"))
            t->set_localScale(ReadValue<Vector3>(node, "scale", objectPath, Vector3::one(), prefix + "scale"));
        if (node.contains("active")) go->SetActive(ReadValue<bool>(node, "active", objectPath, true, prefix + "active"));
    }

    /// New components of `go` from a list of {"type": T, fields...}.
    void AddComponents(const Json& list, GameObject* go, const std::string& path, const std::string& field) {
        if (!list.is_array()) Fail(path, field, "expected a list");
        for (const auto& entry : list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                Fail(path, field, "each component needs a \"type\"");
            std::string type = entry["type"].get<std::string>();
            const ComponentRegistry::Entry* reg = ComponentRegistry::Find(type);
            if (!reg) Fail(path, field, "unknown component type '" + type + "'");
            Component* c = reg->create();
            go->AddComponentDeferred(c, reg->requirements);
            pending_.push_back({c, reg, &entry, path, type});
        }
        try {
            go->AddRequiredDeferred();
        } catch (const MissingComponentError& e) {
            Fail(path, field, e.what());
        }
    }

    void AddChildren(const Json& list, GameObject* go, const std::string& path, const std::string& field) {
        if (!list.is_array()) Fail(path, field, "expected a list");
        for (const auto& child : list) BuildNode(child, go->transform(), path);
    }

    /// The component of `go` that an override of `type` edits: the first one not edited yet of
    /// exactly that type, else the first free one derived from it (the reader casts to the
    /// registered type, so nothing else may be picked). Each override takes its own component:
    /// reading one twice would replace lists whose references are still waiting to be resolved.
    Component* TakeComponent(GameObject* go, const ComponentRegistry::Entry& reg) {
        // With components [B, A], B derived from A, a first override of A takes the exact A, a
        // second takes B and a third gets null. The set is kept per object, so an instance's
        // "components" and an "overrides" entry with path "" draw on the same one.
        auto& taken = taken_[go];
        Component* target = nullptr;
        for (auto& c : go->components())
            if (!target && !taken.count(c.get()) && reg.isType(*c)) target = c.get();
        for (auto& c : go->components())
            if (!target && !taken.count(c.get()) && reg.isA(*c)) target = c.get();
        if (target) taken.insert(target);
        return target;
    }

    std::string ComponentType(const Json& entry) {
        return entry.is_object() && entry.contains("type") && entry["type"].is_string()
                   ? entry["type"].get<std::string>()
                   : "";
    }

    /// Every object of an instantiated template, so references of this file reach them by path.
    void RegisterTree(GameObject* go, const std::string& path) {
        Register(path, go);
        // Goes by the live objects, since the template's JSON was handled by another Builder whose
        // paths begin at the template's own root.
        for (Transform* child : go->transform()->children())
            RegisterTree(child->gameObject(), path + "/" + child->gameObject()->name());
    }

    // The template is complete, fields and fixups included, before this file changes anything;
    // then come name, common members, component edits, overrides and additions, in that order.
    GameObject* BuildInstance(const Json& node, Transform* parent, const std::string& parentPath,
                              const std::string& name, std::string path) {
        std::string templatePath = ReadValue<std::string>(node, "template", path, "");
        // an instance without a name of its own keeps the template root's, and so does its path
        if (!node.contains("name")) path = parentPath.empty() ? templatePath : parentPath + "/" + templatePath;
        std::shared_ptr<Prefab> prefab;
        try {
            // Null means there is no such file, an exception that it exists but is faulty. Both
            // become an error at this object, the second with the template's own message inside.
            prefab = Resources::Load<Prefab>(templatePath);
        } catch (const SerializationError& e) {
            Fail(path, "template", e.what());
        }
        if (!prefab) Fail(path, "template", "unknown template '" + templatePath + "'");
        Json single = Json::array({prefab->root});
        // Creation steps are held back until overrides and additions are in place. One node in and
        // no steps run means `built` holds exactly one object.
        auto built = SceneLoader::Build(single, prefab->file().string(), parent, false);
        GameObject* go = built.front();
        track(go, parentPath.empty());
        // Until now an unnamed instance was reported by its template path, as "Car/Parts/Wheel";
        // with the root's name known, say "Wheel", it becomes "Car/Wheel". This must precede
        // RegisterTree, which records that path.
        if (node.contains("name"))
            go->set_name(name);
        else
            path = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
        RegisterTree(go, path);
        ApplyCommon(node, go, path);

        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) Fail(path, "components", "expected a list");
            for (const auto& entry : *it) {
                std::string type = ComponentType(entry);
                const ComponentRegistry::Entry* reg = ComponentRegistry::Find(type);
                if (!reg) Fail(path, "components", "unknown component type '" + type + "'");
                // Read before TakeComponent adds to the set; it picks between "has no T" and "has
                // no further T" in the message.
                bool first = taken_[go].empty();
                Component* target = TakeComponent(go, *reg);
                if (!target)
                    Fail(path, "components",
                         "the template root has no " + std::string(first ? "" : "further ") + type + " to override");
                pending_.push_back({target, reg, &entry, path, type});
            }
        }

        // Overrides come before this instance's own additions, so a path or type is matched
        // against the template's tree plus whatever earlier entries added, not against
        // "addComponents" and "children" below.
        if (auto it = node.find("overrides"); it != node.end()) {
            if (!it->is_array()) Fail(path, "overrides", "expected a list");
            for (size_t i = 0; i < it->size(); ++i) ApplyOverride((*it)[i], go, path, templatePath, i);
        }
        if (auto it = node.find("addComponents"); it != node.end()) AddComponents(*it, go, path, "addComponents");
        if (auto it = node.find("children"); it != node.end()) AddChildren(*it, go, path, "children");
        return go;
    }

    /// One "overrides" entry of an instance: {"path": P, "type": T, fields...} edits a component
    /// of the object at P inside the instance; {"path": P, tag, layer, active, position,
    /// rotation, scale, addComponents, children} edits or extends that object.
    void ApplyOverride(const Json& entry, GameObject* instance, const std::string& instancePath,
                       const std::string& templatePath, size_t index) {
        const std::string field = "overrides[" + std::to_string(index) + "]";
        if (!entry.is_object()) Fail(instancePath, field, "expected an object");
        auto pathIt = entry.find("path");
        if (pathIt == entry.end() || !pathIt->is_string())
            Fail(instancePath, field + ".path", "each override needs a \"path\" inside the template");
        const std::string inside = pathIt->get<std::string>();
        GameObject* target = FindInside(instance, inside);
        if (!target)
            Fail(instancePath, field + ".path", "no object at '" + inside + "' inside template '" + templatePath + "'");
        const std::string targetPath = inside.empty() ? instancePath : instancePath + "/" + inside;

        // With "type" the entry edits one component: its members other than "type", "path" and
        // "enabled" are left to that component's reader, later, from the queue. Without it the
        // entry acts on the object at once.
        if (entry.contains("type")) {
            std::string type = ComponentType(entry);
            const ComponentRegistry::Entry* reg = ComponentRegistry::Find(type);
            if (!reg) Fail(instancePath, field + ".type", "unknown component type '" + entry["type"].dump() + "'");
            bool first = taken_[target].empty();
            Component* component = TakeComponent(target, *reg);
            if (!component)
                Fail(instancePath, field + ".type",
                     "'" + inside + "' has no " + std::string(first ? "" : "further ") + type + " to override");
            pending_.push_back({component, reg, &entry, targetPath, type, true});
            return;
        }
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!kObjectOverrideKeys.count(it.key()))
                Fail(instancePath, field + "." + it.key(),
                     it.key() == "name" ? "objects inside a template keep their names (paths rely on them)"
                                        : "unknown member");
        ApplyCommon(entry, target, targetPath, field + ".");
        if (auto it = entry.find("addComponents"); it != entry.end())
            AddComponents(*it, target, targetPath, field + ".addComponents");
        if (auto it = entry.find("children"); it != entry.end())
            AddChildren(*it, target, targetPath, field + ".children");
    }

    GameObject* BuildNode(const Json& node, Transform* parent, const std::string& parentPath) {
        if (!node.is_object()) Fail(parentPath, "", "expected an object node");
        std::string name = ReadValue<std::string>(node, "name", parentPath, "GameObject");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!kNodeKeys.count(it.key())) Fail(path, it.key(), "unknown member");

        if (node.contains("template")) {
            GameObject* instance = BuildInstance(node, parent, parentPath, name, path);
            // a copy of it is the instance again, overrides and additions included
            if (instance && !parentPath.empty())
                instance->set_source(std::make_shared<const ObjectSource>(ObjectSource{document_, &node, ctx_.file}));
            return instance;
        }
        for (const char* key : {"overrides", "addComponents"})
            if (node.contains(key)) Fail(path, key, "only a template instance has this member");

        GameObject* go = GameObject::Create(name, parent);
        track(go, parentPath.empty());
        // Roots get their source in BuildAll. The node address stays good because `node` lies
        // inside `document_`, which the source keeps alive.
        if (!parentPath.empty())
            go->set_source(std::make_shared<const ObjectSource>(ObjectSource{document_, &node, ctx_.file}));
        ApplyCommon(node, go, path);
        Register(path, go);
        if (auto it = node.find("components"); it != node.end()) AddComponents(*it, go, path, "components");
        if (auto it = node.find("children"); it != node.end()) AddChildren(*it, go, path, "children");
        return go;
    }

    void ReadFields(PendingComponent& p) {
        // The copy also brings the fixups of components read earlier. They are cleared below, or
        // the loop at the end would append them to the shared list again and they would run more
        // than once.
        ReadContext c = ctx_;
        c.objectPath = p.objectPath;
        // fixups recorded while reading must land in the shared context
        c.fixups.clear();
        JsonReader reader(*p.json, c, p.type);
        reader.Ignore("type");
        if (p.hasPath) reader.Ignore("path");
        // Applied before the component's own fields are read, and refused for a component that is
        // not a Behaviour.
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
    // emplace keeps the first object of a path, so of two siblings with the same name a reference
    // reaches the one registered earlier.
    void Register(const std::string& path, GameObject* go) { byPath_.emplace(path, go); }

    ReadContext ctx_;
    std::map<std::string, GameObject*> byPath_;
    std::vector<PendingComponent> pending_;
    std::vector<Handle<GameObject>> created_;
    std::map<const GameObject*, std::set<const Component*>> taken_;
};

}  // namespace

std::vector<GameObject*> SceneLoader::Build(const Json& nodes, const std::string& file, Transform* parent, bool awake,
                                            std::optional<std::pair<Vector3, Quaternion>> rootPose) {
    Builder builder(file);
    auto roots = builder.BuildAll(nodes, parent);
    // Set after the nodes' own poses, which it replaces for each root, and before AwakeTree, so
    // creation steps already see the final place. These are world values, unlike the local ones in
    // a node.
    if (rootPose)
        for (GameObject* r : roots) r->transform()->SetPositionAndRotation(rootPose->first, rootPose->second);
    if (awake) {
        // creation steps may destroy objects of this same file
        std::vector<Handle<GameObject>> handles(roots.begin(), roots.end());
        for (const Handle<GameObject>& r : handles)
            if (r) r->AwakeTree();
        // A root destroyed by a step leaves null in its slot, so the result keeps one entry per
        // node and `front()` stays valid for a caller that passed one.
        for (size_t i = 0; i < roots.size(); ++i)
            if (!handles[i]) roots[i] = nullptr;
    }
    return roots;
}

// Returns the list alone; its nodes are checked later, by Build.
Json SceneLoader::ReadSceneFile(const std::filesystem::path& file) {
    Json j = ParseJson(ReadFileText(file), file.string());
    if (!j.is_object() || !j.contains("objects"))
        throw SerializationError(file.string() + ": a scene needs an \"objects\" list");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") throw SerializationError(file.string() + ": unknown member '" + it.key() + "'");
    if (!j["objects"].is_array()) throw SerializationError(file.string() + ": \"objects\" must be a list");
    return j["objects"];
}

std::shared_ptr<Prefab> Prefab::LoadFile(const std::filesystem::path& file) {
    // a template that contains itself, directly or through others, would recurse without end
    static std::vector<std::filesystem::path> loading;
    // Recursion comes through the trial build below: Resources caches a template only after
    // LoadFile returns, so one still loading comes back here. With A using B and B using A,
    // `loading` is [A, B] when A is asked for again, and that throws.
    if (std::find(loading.begin(), loading.end(), file) != loading.end())
        throw SerializationError(file.string() + ": the template contains itself");
    loading.push_back(file);
    // Takes the entry off on a throw as well; a leftover would make the next try of a faulty
    // template claim that it contains itself.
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
    // The trial objects are not part of the result; the template keeps just the JSON, and each
    // Instantiate builds from it anew.
    for (GameObject* go : built) Object::DestroyImmediate(go);
    return prefab;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return SceneLoader::Build(Json::array({prefab.root}), prefab.file().string(), parent, true).front();
}

// The pose goes through Build rather than onto the result, because by then the creation steps have
// run.
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return SceneLoader::Build(Json::array({prefab.root}), prefab.file().string(), parent, true,
                              std::make_pair(position, rotation))
        .front();
}

}  // namespace engine
