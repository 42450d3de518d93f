/*
 * Turns a controller's JSON into an AnimatorController in two passes. The entry structs first read
 * the file's shape and check what each entry can tell alone; Builder then resolves names to
 * indices and checks values whose allowed type depends on a parameter's declared type. Parameters
 * and states are built before transitions, because transitions and their conditions are looked up
 * in the finished lists. LoadFile, ParseText and Parse form one chain, so text and files get the
 * same checks. A problem found by Builder throws a SerializationError with the file label and
 * member path, and no half-built controller is returned.
 */
#include "engine/anim/AnimatorController.h"

#include <initializer_list>
#include <utility>

#include "engine/reflect/SerializationError.h"
#include "engine/reflect/SettingsFile.h"

namespace engine {

namespace {

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

// The file's shape, read strictly; names are resolved and dependent types checked afterwards.

template <class V>
void NonEmpty(V& v, const char* name, const std::string& value) {
    // Checked only when the member is present, so that a missing one is not reported here as an
    // empty string.
    if constexpr (V::IsReader) {
        if (v.Has(name) && value.empty()) v.Fail(name, "expected a non-empty string, got \"\"");
    }
}

struct ParameterEntry {
    std::string name;
    std::string type;
    // Kept as raw JSON because the type member that decides how to read it is just another string
    // at this point; BuildParameter converts it.
    std::optional<Json> defaultValue;  // a bool or a number by the type

    template <class V>
    void Reflect(V& v) {
        v.Required("name", name);
        NonEmpty(v, "name", name);
        v.Required("type", type);
        NonEmpty(v, "type", type);
        v("default", defaultValue);
    }
};

struct StateEntry {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;

    template <class V>
    void Reflect(V& v) {
        v.Required("name", name);
        NonEmpty(v, "name", name);
        v.Required("length", length);
        v("loop", loop);
        v("speed", speed);
        if constexpr (V::IsReader) {
            // StateRef turns "Any" into kAnyState before it looks at the states, so a state of
            // that name could never be the source of its own transitions.
            if (name == "Any")
                v.Fail("name", "\"Any\" names every state in transitions and cannot be a state");
            // Written as a negated >= so that NaN, which fails every comparison, is refused too.
            if (!(length >= 0.0f)) v.Fail("length", "length must not be negative");
        }
    }
};

struct ConditionEntry {
    std::string parameter;
    // at most one comparison; its value is a bool or a number by the parameter's type
    std::optional<Json> equals;
    // Four separate optionals rather than one operator field: the file uses the operator as the
    // member name, and BuildCondition has to see how many were given.
    std::optional<Json> notEqual;
    std::optional<Json> greater;
    std::optional<Json> less;

    template <class V>
    void Reflect(V& v) {
        v.Required("parameter", parameter);
        NonEmpty(v, "parameter", parameter);
        v("equals", equals);
        v("notEqual", notEqual);
        v("greater", greater);
        v("less", less);
    }
};

struct TransitionEntry {
    std::string from;
    std::string to;
    // Empty means no exit time, which differs from 0. Values above 1 are accepted, as only
    // negative ones and NaN are refused below.
    std::optional<float> exitTime;
    bool canTransitionToSelf = false;
    std::vector<ConditionEntry> conditions;

    template <class V>
    void Reflect(V& v) {
        v.Required("from", from);
        NonEmpty(v, "from", from);
        v.Required("to", to);
        NonEmpty(v, "to", to);
        v("exitTime", exitTime);
        v("canTransitionToSelf", canTransitionToSelf);
        v("conditions", conditions);
        if constexpr (V::IsReader) {
            if (exitTime && !(*exitTime >= 0.0f))
                v.Fail("exitTime", "exit time must not be negative");
            // without either guard the transition would fire on every frame
            if (conditions.empty() && !exitTime)
                v.Fail("", "a transition needs conditions or an exit time");
        }
    }
};

struct ControllerFile {
    std::vector<ParameterEntry> parameters;
    std::vector<StateEntry> states;
    // When absent, Run leaves the controller's defaultState at 0, the first state. That index is
    // valid because an empty state list is refused below.
    std::optional<std::string> defaultState;
    std::vector<TransitionEntry> transitions;

    template <class V>
    void Reflect(V& v) {
        v("parameters", parameters);
        v("states", states);
        v("defaultState", defaultState);
        v("transitions", transitions);
        if constexpr (V::IsReader) {
            if (states.empty()) v.Fail("states", "a controller needs at least one state");
            if (defaultState && defaultState->empty())
                v.Fail("defaultState", "expected a non-empty string, got \"\"");
        }
    }
};

// Second pass over one file. Every lookup goes to the controller under construction, so each step
// relies on the lists filled before it.
class Builder {
public:
    explicit Builder(const std::string& fileLabel) { ctx_.file = fileLabel; }

    std::shared_ptr<AnimatorController> Run(const ControllerFile& file) {
        auto c = std::make_shared<AnimatorController>();
        // BuildParameter runs before its result is appended, so its duplicate check sees just the
        // earlier parameters and the error points at the later of two equal names.
        for (size_t i = 0; i < file.parameters.size(); ++i)
            c->parameters.push_back(BuildParameter(file.parameters[i], Index("parameters", i), *c));
        for (size_t i = 0; i < file.states.size(); ++i) {
            const StateEntry& entry = file.states[i];
            if (c->FindState(entry.name) >= 0)
                Fail(Index("states", i) + ".name", "state '" + entry.name + "' is declared twice");
            c->states.push_back({entry.name, entry.length, entry.loop, entry.speed});
        }
        // Resolved after the loop above, so the default may name any state in the file, wherever
        // it stands in the list.
        if (file.defaultState) {
            c->defaultState = c->FindState(*file.defaultState);
            if (c->defaultState < 0)
                Fail("defaultState", "no state named '" + *file.defaultState + "'");
        }
        for (size_t i = 0; i < file.transitions.size(); ++i)
            c->transitions.push_back(
                BuildTransition(file.transitions[i], Index("transitions", i), *c));
        return c;
    }

private:
    // Being noreturn matters to the callers: they go on without a return or break after a failed
    // check and may treat the value as valid from there.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw SerializationError(ctx_.Describe(path, problem));
    }
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    // Whole numbers pass as well, so a float parameter may have the default 2 as well as 2.5.
    float Number(const Json& j, const std::string& path) {
        if (!j.is_number()) Fail(path, "expected a number, got " + j.dump());
        return detail::ReadFloat(j, ctx_, path);
    }
    bool Bool(const Json& j, const std::string& path) const {
        if (!j.is_boolean()) Fail(path, "expected true or false, got " + j.dump());
        return j.get<bool>();
    }
    // A number written with a fraction part is refused even when its value is whole: 3 passes, 3.0
    // does not.
    int WholeNumber(const Json& j, const std::string& path) {
        if (!j.is_number_integer()) Fail(path, "expected a whole number, got " + j.dump());
        int value = 0;
        FieldCodec<int>::Read(j, value, ctx_, path);
        return value;
    }

    AnimatorController::Parameter BuildParameter(const ParameterEntry& entry,
                                                 const std::string& path,
                                                 const AnimatorController& c) {
        AnimatorController::Parameter p;
        p.name = entry.name;
        if (c.FindParameter(p.name) >= 0)
            Fail(path + ".name", "parameter '" + p.name + "' is declared twice");
        if (entry.type == "bool")
            p.type = Type::Bool;
        else if (entry.type == "trigger")
            p.type = Type::Trigger;
        else if (entry.type == "float")
            p.type = Type::Float;
        else if (entry.type == "int")
            p.type = Type::Int;
        else
            Fail(path + ".type", "expected \"bool\", \"trigger\", \"float\" or \"int\", got \"" +
                                     entry.type + "\"");
        // Without a default the Parameter's own initial values stand: 0 for numbers and false for
        // bools.
        if (entry.defaultValue) {
            const Json& value = *entry.defaultValue;
            const std::string where = path + ".default";
            switch (p.type) {
                case Type::Bool:
                    p.defaultBool = Bool(value, where);
                    break;
                case Type::Trigger:
                    // No break is needed, since Fail does not return and control cannot reach the
                    // Float case.
                    Fail(where, "a trigger has no default");
                case Type::Float:
                    p.defaultNumber = Number(value, where);
                    break;
                case Type::Int:
                    p.defaultNumber = static_cast<float>(WholeNumber(value, where));
                    break;
            }
        }
        return p;
    }

    // Maps a state name to its index. Only a transition's source passes allowAny; as a target,
    // "Any" is looked up like other names and fails, because no state can have it.
    int StateRef(const std::string& name, const std::string& path, const AnimatorController& c,
                 bool allowAny) const {
        if (allowAny && name == "Any") return AnimatorController::Transition::kAnyState;
        int index = c.FindState(name);
        if (index < 0) Fail(path, "no state named '" + name + "'");
        return index;
    }

    // Names become indices here, so the order of the parameter and state lists must not change
    // once transitions exist. The path grows with the nesting, for example
    // "transitions[2].conditions[0].parameter".
    AnimatorController::Transition BuildTransition(const TransitionEntry& entry,
                                                   const std::string& path,
                                                   const AnimatorController& c) {
        AnimatorController::Transition t;
        t.from = StateRef(entry.from, path + ".from", c, true);
        t.to = StateRef(entry.to, path + ".to", c, false);
        t.exitTime = entry.exitTime;
        t.canTransitionToSelf = entry.canTransitionToSelf;
        for (size_t i = 0; i < entry.conditions.size(); ++i)
            t.conditions.push_back(
                BuildCondition(entry.conditions[i], Index(path + ".conditions", i), c));
        return t;
    }

    // Finds the parameter first, since its type decides which comparisons are legal and how the
    // value is read. For an int parameter, {"greater": 3} becomes Mode::Greater with threshold 3;
    // for a bool, {"equals": false} becomes Mode::Equals with threshold 0.
    AnimatorController::Condition BuildCondition(const ConditionEntry& entry,
                                                 const std::string& path,
                                                 const AnimatorController& c) {
        AnimatorController::Condition cond;
        cond.parameter = c.FindParameter(entry.parameter);
        if (cond.parameter < 0)
            Fail(path + ".parameter", "no parameter named '" + entry.parameter + "'");
        const Type type = c.parameters[static_cast<size_t>(cond.parameter)].type;

        const char* op = nullptr;
        const Json* value = nullptr;
        // Picks out the single comparison given. After the loop, op and value are either both null
        // or both set, and value points into entry, which outlives this call.
        for (const auto& [candidate, given] :
             {std::pair{"equals", &entry.equals}, std::pair{"notEqual", &entry.notEqual},
              std::pair{"greater", &entry.greater}, std::pair{"less", &entry.less}}) {
            if (!*given) continue;
            if (op) Fail(path, "a condition takes one comparison");
            op = candidate;
            value = &**given;
        }
        // Handled before the check for a missing comparison, because for a trigger having none is
        // the correct form.
        if (type == Type::Trigger) {
            if (op) Fail(path + "." + op, "a trigger condition only names the trigger");
            cond.mode = Mode::TriggerSet;
            return cond;
        }
        if (!op) Fail(path, "a condition on '" + entry.parameter + "' needs a comparison");
        const std::string opPath = path + "." + op;
        const std::string which = op;
        if (type == Type::Bool) {
            if (which != "equals") Fail(opPath, "a bool condition uses \"equals\"");
            cond.mode = Mode::Equals;
            // Bools are compared as numbers, matching the 1/0 that Animator keeps for them in its
            // values.
            cond.threshold = Bool(*value, opPath) ? 1.0f : 0.0f;
            return cond;
        }
        if (type == Type::Int) {
            cond.threshold = static_cast<float>(WholeNumber(*value, opPath));
        } else {
            // Only float parameters get here, as triggers and bools have returned and ints took
            // the branch above. Exact equality is refused for them.
            if (which == "equals" || which == "notEqual")
                Fail(opPath, "a float condition uses \"greater\" or \"less\"");
            cond.threshold = Number(*value, opPath);
        }
        // The last case can only be "less": op is one of the four names in the loop above.
        cond.mode = which == "equals"     ? Mode::Equals
                    : which == "notEqual" ? Mode::NotEqual
                    : which == "greater"  ? Mode::Greater
                                          : Mode::Less;
        return cond;
    }

    // Carries the file label for messages and is handed to the field codecs, which take it by
    // non-const reference; hence Number and WholeNumber are not const.
    ReadContext ctx_;
};

}  // namespace

// The entries are read completely before Run starts, so a malformed entry is reported ahead of any
// unresolved name.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const Json& document,
                                                              const std::string& fileLabel) {
    return Builder(fileLabel).Run(ReadSettings<ControllerFile>(document, fileLabel));
}

std::shared_ptr<AnimatorController> AnimatorController::ParseText(const std::string& text,
                                                                  const std::string& fileLabel) {
    return Parse(ParseJson(text, fileLabel), fileLabel);
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(
    const std::filesystem::path& file) {
    return ParseText(ReadFileText(file), file.string());
}

// A linear search returning the first match; names are unique in a controller built by Parse. The
// -1 equals Transition::kAnyState, so check the result before storing it as a source.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
