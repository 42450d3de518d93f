#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"
#include "engine/resources/Asset.h"

namespace engine {

/// A state machine for Animator ("<path>.controller.json"): typed parameters with defaults,
/// named states with lengths, a default state and transitions between states (or from any
/// state) guarded by parameter conditions and an optional exit time. Shared by every Animator
/// that uses it; run-time values live in the Animator.
///
/// File: {"parameters": [{"name", "type": "bool"|"trigger"|"float"|"int", "default"?}],
///        "states": [{"name", "length", "loop"?, "speed"?}], "defaultState"?,
///        "transitions": [{"from": state|"Any", "to": state, "exitTime"?, "canTransitionToSelf"?,
///                         "conditions": [{"parameter", "equals"|"notEqual"|"greater"|"less"?}]}]}
/// A trigger condition names the trigger alone; a bool condition needs "equals" true/false.
class AnimatorController : public Asset {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { TriggerSet, Equals, NotEqual, Greater, Less };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        float defaultNumber = 0.0f;  ///< float and int parameters
        bool defaultBool = false;
    };
    struct State {
        std::string name;
        float lengthSeconds = 1.0f;
        bool loop = false;
        float speed = 1.0f;
    };
    struct Condition {
        int parameter = 0;  ///< index into parameters
        ConditionMode mode = ConditionMode::TriggerSet;
        float threshold = 0.0f;  ///< numbers, and 1/0 for bool equality
    };
    struct Transition {
        static constexpr int kAnyState = -1;
        int from = kAnyState;  ///< state index or kAnyState
        int to = 0;
        std::optional<float> exitTime;  ///< normalised time of the source state
        bool canTransitionToSelf = false;
        std::vector<Condition> conditions;
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    int defaultState = 0;
    std::vector<Transition> transitions;

    static std::vector<std::string> Extensions() { return {".controller.json"}; }
    static std::shared_ptr<AnimatorController> LoadFile(const std::filesystem::path& file);
    /// Builds a controller from JSON; SerializationError names `fileLabel` and the member at fault.
    static std::shared_ptr<AnimatorController> Parse(const Json& document,
                                                     const std::string& fileLabel);
    static std::shared_ptr<AnimatorController> ParseText(const std::string& text,
                                                         const std::string& fileLabel);

    /// Index of the state or parameter with this name, or -1.
    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
};

}  // namespace engine
