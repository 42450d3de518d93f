/*
 * Turns controller JSON into an AnimatorController in which states and parameters refer to each
 * other by index instead of by name. LoadFile reads the text, ParseText makes JSON of it and Parse
 * hands that to a Parser, so the three entry points end in the same checks. Parameters are read
 * first, then states, then the default state and the transitions, because the later parts look up
 * names in the earlier ones. The first problem throws, so a caller gets either a complete
 * controller or none.
 */
#include "engine/anim/AnimatorController.h"

#include <initializer_list>

#include "engine/reflect/SerializationError.h"

namespace engine {

namespace {

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

// Reads one document. The Read methods receive the controller as filled so far, to find duplicates
// and resolve names, and return a finished piece that Run appends. Each also gets the path of its
// JSON value, which grows on the way down, so an error can point at a place such as
// transitions[1].conditions[0].parameter.
class Parser {
public:
    explicit Parser(const std::string& fileLabel) { ctx_.file = fileLabel; }

    std::shared_ptr<AnimatorController> Run(const Json& doc) {
        auto c = std::make_shared<AnimatorController>();
        RequireObject(doc, "");
        OnlyMembers(doc, "", {"parameters", "states", "defaultState", "transitions"});
        // Parameters may be left out; a controller can run on exit times alone.
        if (auto it = doc.find("parameters"); it != doc.end()) {
            RequireArray(*it, "parameters");
            for (size_t i = 0; i < it->size(); ++i)
                c->parameters.push_back(ReadParameter((*it)[i], Index("parameters", i), *c));
        }
        auto states = doc.find("states");
        if (states == doc.end()) Fail("states", "a controller needs at least one state");
        RequireArray(*states, "states");
        if (states->empty()) Fail("states", "a controller needs at least one state");
        for (size_t i = 0; i < states->size(); ++i)
            c->states.push_back(ReadState((*states)[i], Index("states", i), *c));
        // Without this member defaultState stays 0, the first state, which exists because an empty
        // list was refused above.
        if (auto it = doc.find("defaultState"); it != doc.end()) {
            std::string name = String(*it, "defaultState");
            c->defaultState = c->FindState(name);
            if (c->defaultState < 0) Fail("defaultState", "no state named '" + name + "'");
        }
        // Has to follow the states and parameters: transitions are stored as indices, and a name
        // not yet read would count as unknown.
        if (auto it = doc.find("transitions"); it != doc.end()) {
            RequireArray(*it, "transitions");
            for (size_t i = 0; i < it->size(); ++i)
                c->transitions.push_back(ReadTransition((*it)[i], Index("transitions", i), *c));
        }
        return c;
    }

private:
    // Because this always throws, callers go on without an else or a return, and the compiler
    // accepts paths that end in it.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw SerializationError(ctx_.Describe(path, problem));
    }
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }
    // The root has an empty path, so its members appear as "states" and not ".states".
    static std::string Member(const std::string& path, const char* name) {
        return path.empty() ? std::string(name) : path + "." + name;
    }

    void RequireObject(const Json& j, const std::string& path) const {
        if (!j.is_object()) Fail(path, std::string("expected an object, got ") + j.type_name());
    }
    void RequireArray(const Json& j, const std::string& path) const {
        if (!j.is_array()) Fail(path, std::string("expected an array, got ") + j.type_name());
    }
    // Refusing unknown members turns a misspelt optional one, such as "exittime", into an error
    // instead of a silently used default. Call RequireObject first, since only an object has
    // member keys.
    void OnlyMembers(const Json& j, const std::string& path,
                     std::initializer_list<const char*> allowed) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) Fail(Member(path, it.key().c_str()), "unknown member");
        }
    }
    std::string String(const Json& j, const std::string& path) const {
        // An empty string is refused like a wrong type, so names of states and parameters are
        // never empty.
        if (!j.is_string() || j.get<std::string>().empty())
            Fail(path, "expected a non-empty string, got " + j.dump());
        return j.get<std::string>();
    }
    float Number(const Json& j, const std::string& path) const {
        if (!j.is_number()) Fail(path, "expected a number, got " + j.dump());
        return j.get<float>();
    }
    bool Bool(const Json& j, const std::string& path) const {
        if (!j.is_boolean()) Fail(path, "expected true or false, got " + j.dump());
        return j.get<bool>();
    }
    // Returns a reference into the caller's JSON, valid only as long as that document lives.
    const Json& Required(const Json& j, const std::string& path, const char* name) const {
        auto it = j.find(name);
        if (it == j.end()) Fail(Member(path, name), "missing");
        return *it;
    }

    AnimatorController::Parameter ReadParameter(const Json& j, const std::string& path,
                                                const AnimatorController& c) {
        RequireObject(j, path);
        OnlyMembers(j, path, {"name", "type", "default"});
        AnimatorController::Parameter p;
        p.name = String(Required(j, path, "name"), Member(path, "name"));
        // c holds just the parameters before this one, so a match means an earlier entry took the
        // name. Lookups go by name and would find only the first of two.
        if (c.FindParameter(p.name) >= 0)
            Fail(Member(path, "name"), "parameter '" + p.name + "' is declared twice");
        std::string type = String(Required(j, path, "type"), Member(path, "type"));
        if (type == "bool")
            p.type = Type::Bool;
        else if (type == "trigger")
            p.type = Type::Trigger;
        else if (type == "float")
            p.type = Type::Float;
        else if (type == "int")
            p.type = Type::Int;
        else
            Fail(Member(path, "type"),
                 "expected \"bool\", \"trigger\", \"float\" or \"int\", got \"" + type + "\"");
        // Without a default the parameter starts at 0 or false. The declared type decides which
        // values are accepted and which of the two default fields is filled.
        if (auto it = j.find("default"); it != j.end()) {
            const std::string where = Member(path, "default");
            switch (p.type) {
                case Type::Bool:
                    p.defaultBool = Bool(*it, where);
                    break;
                case Type::Trigger:
                    // No break is needed, as Fail does not return.
                    Fail(where, "a trigger has no default");
                case Type::Float:
                    p.defaultNumber = Number(*it, where);
                    break;
                case Type::Int:
                    // The test goes by how the number is written: 2 is accepted, 2.0 is not.
                    if (!it->is_number_integer())
                        Fail(where, "expected a whole number, got " + it->dump());
                    p.defaultNumber = static_cast<float>(it->get<int>());
                    break;
            }
        }
        return p;
    }

    AnimatorController::State ReadState(const Json& j, const std::string& path,
                                        const AnimatorController& c) {
        RequireObject(j, path);
        OnlyMembers(j, path, {"name", "length", "loop", "speed"});
        AnimatorController::State s;
        s.name = String(Required(j, path, "name"), Member(path, "name"));
        // Transitions use this word as their source for any state, so a state with that name could
        // not be told apart from it.
        if (s.name == "Any")
            Fail(Member(path, "name"),
                 "\"Any\" names every state in transitions and cannot be a state");
        if (c.FindState(s.name) >= 0)
            Fail(Member(path, "name"), "state '" + s.name + "' is declared twice");
        s.lengthSeconds = Number(Required(j, path, "length"), Member(path, "length"));
        // The negated form also refuses NaN, which a plain "less than 0" test would let through. A
        // length of 0 is allowed, and Animator treats such a state as complete from the start.
        if (!(s.lengthSeconds >= 0.0f)) Fail(Member(path, "length"), "length must not be negative");
        if (auto it = j.find("loop"); it != j.end()) s.loop = Bool(*it, Member(path, "loop"));
        if (auto it = j.find("speed"); it != j.end()) s.speed = Number(*it, Member(path, "speed"));
        return s;
    }

    // Resolves a state name to its index. allowAny is true only for a transition's source, so
    // "Any" as a target is looked up like another name and fails, since no state can be called
    // that.
    int StateRef(const Json& j, const std::string& path, const AnimatorController& c,
                 bool allowAny) const {
        std::string name = String(j, path);
        if (allowAny && name == "Any") return AnimatorController::Transition::kAnyState;
        int index = c.FindState(name);
        if (index < 0) Fail(path, "no state named '" + name + "'");
        return index;
    }

    AnimatorController::Transition ReadTransition(const Json& j, const std::string& path,
                                                  const AnimatorController& c) {
        RequireObject(j, path);
        OnlyMembers(j, path, {"from", "to", "exitTime", "canTransitionToSelf", "conditions"});
        AnimatorController::Transition t;
        t.from = StateRef(Required(j, path, "from"), Member(path, "from"), c, true);
        t.to = StateRef(Required(j, path, "to"), Member(path, "to"), c, false);
        if (auto it = j.find("exitTime"); it != j.end()) {
            // In lengths of the running state, not seconds: with a length of 2, an exit time of
            // 0.5 is reached after 1 second of state time. Values above 1 are valid because state
            // time keeps growing, so 1.5 is halfway through the second round of a loop.
            float e = Number(*it, Member(path, "exitTime"));
            if (!(e >= 0.0f)) Fail(Member(path, "exitTime"), "exit time must not be negative");
            t.exitTime = e;
        }
        if (auto it = j.find("canTransitionToSelf"); it != j.end())
            t.canTransitionToSelf = Bool(*it, Member(path, "canTransitionToSelf"));
        // An empty list is the same as no list; both need an exit time to get past the check
        // below.
        if (auto it = j.find("conditions"); it != j.end()) {
            RequireArray(*it, Member(path, "conditions"));
            for (size_t i = 0; i < it->size(); ++i)
                t.conditions.push_back(
                    ReadCondition((*it)[i], Index(Member(path, "conditions"), i), c));
        }
        // without either guard the transition would fire on every frame
        if (t.conditions.empty() && !t.exitTime)
            Fail(path, "a transition needs conditions or an exit time");
        return t;
    }

    // The parameter's type decides which comparisons are allowed: none for a trigger, "equals" for
    // a bool, "greater" or "less" for a float, and any of the four for an int.
    AnimatorController::Condition ReadCondition(const Json& j, const std::string& path,
                                                const AnimatorController& c) {
        RequireObject(j, path);
        OnlyMembers(j, path, {"parameter", "equals", "notEqual", "greater", "less"});
        AnimatorController::Condition cond;
        std::string name = String(Required(j, path, "parameter"), Member(path, "parameter"));
        cond.parameter = c.FindParameter(name);
        if (cond.parameter < 0)
            Fail(Member(path, "parameter"), "no parameter named '" + name + "'");
        const Type type = c.parameters[static_cast<size_t>(cond.parameter)].type;

        const char* op = nullptr;
        // Finds the one comparison present and refuses a second. A range such as 1 to 5 is written
        // as two conditions, which works because a transition needs its conditions to hold
        // together.
        for (const char* candidate : {"equals", "notEqual", "greater", "less"}) {
            if (!j.contains(candidate)) continue;
            if (op) Fail(path, "a condition takes one comparison");
            op = candidate;
        }
        if (type == Type::Trigger) {
            if (op) Fail(Member(path, op), "a trigger condition only names the trigger");
            cond.mode = Mode::TriggerSet;
            return cond;
        }
        if (!op) Fail(path, "a condition on '" + name + "' needs a comparison");
        const std::string opPath = Member(path, op);
        // op was found in j by the loop above; the const operator[] must not be used with a
        // missing key.
        const Json& value = j[op];
        const std::string which = op;
        if (type == Type::Bool) {
            if (which != "equals") Fail(opPath, "a bool condition uses \"equals\"");
            cond.mode = Mode::Equals;
            // Uses the same 1 and 0 that Animator stores for bools, so {"equals": false} gives
            // threshold 0 and matches a stored 0.
            cond.threshold = Bool(value, opPath) ? 1.0f : 0.0f;
            return cond;
        }
        // Only ints and floats get this far. An int takes whole numbers with any comparison; a
        // float is refused exact comparison and goes on with "greater" or "less".
        if (type == Type::Int) {
            if (!value.is_number_integer())
                Fail(opPath, "expected a whole number, got " + value.dump());
        } else if (which == "equals" || which == "notEqual") {
            Fail(opPath, "a float condition uses \"greater\" or \"less\"");
        }
        cond.threshold = Number(value, opPath);
        // op can only be one of the four candidates, so the last branch stands for "less".
        cond.mode = which == "equals"     ? Mode::Equals
                    : which == "notEqual" ? Mode::NotEqual
                    : which == "greater"  ? Mode::Greater
                                          : Mode::Less;
        return cond;
    }

    ReadContext ctx_;
};

}  // namespace

// Each call uses its own Parser, so no state carries over between documents.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const Json& document,
                                                              const std::string& fileLabel) {
    return Parser(fileLabel).Run(document);
}

std::shared_ptr<AnimatorController> AnimatorController::ParseText(const std::string& text,
                                                                  const std::string& fileLabel) {
    return Parse(ParseJson(text, fileLabel), fileLabel);
}

// The file's path serves as the label in error messages.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(
    const std::filesystem::path& file) {
    return ParseText(ReadFileText(file), file.string());
}

// Scans from the front and returns the first match. Transitions and defaultState store this
// position, so inserting or reordering states later would make them point at others.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The position also selects the slot in each Animator's values, which are laid out when the
// controller is bound; changing the list after that would break the match.
int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
