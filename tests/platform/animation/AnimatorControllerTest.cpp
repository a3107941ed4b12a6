/*
 * Loads animator controllers from JSON and checks the resulting graph and the errors that
 * malformed files give. Parts of a controller refer to each other by index: a state holds the
 * index of its clip slot, and the any-state list holds indexes into the transitions. The tests
 * therefore go from a name through FindState to an index, and from there into the states and
 * slots. A missing state or slot is -1, which has to be ruled out before the value is used as an
 * unsigned index.
 */
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class AnimatorControllerTest : public ::testing::Test {
protected:
    Engine engine{THRONGWAY_TEST_DATA_DIR};
};

TEST_F(AnimatorControllerTest, ReadsParametersStatesSlotsAndTransitions) {
    LoadErrors errors;
    auto controller = engine.Assets().Load<AnimatorController>("animation/controllers/unit.json", errors);
    ASSERT_NE(controller, nullptr) << errors.Describe();

    struct Parameter {
        const char* name;
        AnimatorParameterType type;
    };
    // The order is checked as well as the content, since parameters are read by position; Speed is
    // read as number 1 further down.
    const Parameter expected[] = {{"Play", AnimatorParameterType::Trigger},
                                  {"Speed", AnimatorParameterType::Float},
                                  {"Walk", AnimatorParameterType::Bool},
                                  {"Count", AnimatorParameterType::Int},
                                  {"Dance", AnimatorParameterType::Trigger}};
    ASSERT_EQ(controller->Parameters().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(controller->Parameters()[i].name, expected[i].name);
        EXPECT_EQ(controller->Parameters()[i].type, expected[i].type) << expected[i].name;
    }
    EXPECT_FLOAT_EQ(controller->Parameters()[1].defaultFloat, 1.0f);

    const int action = controller->FindState("Action");
    // Stops the test on -1, which the casts below would turn into a huge index.
    ASSERT_GE(action, 0);
    EXPECT_EQ(controller->DefaultState(), static_cast<std::size_t>(action));
    // A state answers to its bare name, to its name with the layer in front, and to the hash of
    // either form.
    EXPECT_EQ(controller->FindState("Base Layer.Action"), action);
    EXPECT_EQ(controller->FindState(AnimatorController::StateHash("Base Layer.Action")), action);
    EXPECT_EQ(controller->FindState(AnimatorController::StateHash("Action")), action);
    EXPECT_EQ(controller->FindState("action"), -1) << "names are case-sensitive";

    // A bare name is a slot waiting for a clip; a clip file fills the slot of its clip's name, shared by
    // every state that plays it; a state without a clip has no slot.
    const AnimatorState& actionState = controller->States()[static_cast<std::size_t>(action)];
    EXPECT_EQ(controller->SlotName(static_cast<std::size_t>(actionState.slot)), "Action");
    EXPECT_EQ(actionState.clip, nullptr);
    const AnimatorState& idle = controller->States()[static_cast<std::size_t>(controller->FindState("Idle"))];
    const AnimatorState& dance =
        controller->States()[static_cast<std::size_t>(controller->FindState("Dance"))];
    EXPECT_EQ(controller->SlotName(static_cast<std::size_t>(idle.slot)), "Idle");
    // Both states play the same clip file, so they share one slot and one clip object. Overriding
    // that slot therefore affects both.
    EXPECT_EQ(dance.slot, idle.slot);
    EXPECT_EQ(dance.clip, idle.clip);
    EXPECT_FLOAT_EQ(idle.speed, 2.0f);
    EXPECT_EQ(controller->States()[static_cast<std::size_t>(controller->FindState("Empty"))].slot, -1);
    // One slot is Action and the other is Idle, which Dance shares; Empty adds none.
    EXPECT_EQ(controller->SlotCount(), 2u);

    ASSERT_EQ(controller->AnyStateTransitions().size(), 1u);
    // The any-state list stores positions in the full transition list, so reaching the transition
    // takes two lookups.
    const AnimatorTransition& play = controller->Transitions()[controller->AnyStateTransitions()[0]];
    EXPECT_EQ(play.to, static_cast<std::size_t>(action));
    // Keeps a Play trigger from restarting Action when the animator is already in that state.
    EXPECT_FALSE(play.canTransitionToSelf);
}

TEST_F(AnimatorControllerTest, BadFilesFailWithTheJsonPathAndWhatWasExpected) {
    struct BadFile {
        const char* file;
        const char* errorFile;  // where the problem is, when it is another file
        const char* jsonPath;
        const char* expected;
    };
    // A clip that exists but is malformed is reported against the clip's own file and path. A clip
    // that cannot be found is reported against the controller, at the state that names it.
    const BadFile cases[] = {
        {"ctrl_no_states", nullptr, "/states", "required"},
        {"ctrl_layers", nullptr, "/layers", "one of parameters, states"},
        {"ctrl_param_type", nullptr, "/parameters/0/type", "float, int, bool or trigger"},
        {"ctrl_trigger_default", nullptr, "/parameters/0/default", "no default for a trigger"},
        {"ctrl_duplicate_param", nullptr, "/parameters/1/name", "used once"},
        {"ctrl_duplicate_state", nullptr, "/states/1/name", "used once"},
        {"ctrl_state_speed", nullptr, "/states/0/speed", "zero or more"},
        {"ctrl_default_state", nullptr, "/defaultState", "the name of a state"},
        {"ctrl_transition_to", nullptr, "/transitions/0/to", "the name of a state"},
        {"ctrl_transition_from", nullptr, "/transitions/0/from", "\"Any\" or the name of a state"},
        {"ctrl_condition_parameter", nullptr, "/transitions/0/conditions/0/parameter",
         "the name of a parameter"},
        {"ctrl_condition_mode", nullptr, "/transitions/0/conditions/0/mode", "fits the type"},
        {"ctrl_condition_threshold", nullptr, "/transitions/0/conditions/0/threshold", "a threshold"},
        {"ctrl_condition_whole", nullptr, "/transitions/0/conditions/0/threshold", "whole number"},
        {"ctrl_bad_clip", "animation/bad/clip_negative_length.json", "/length", "zero or more"},
        {"ctrl_missing_clip", nullptr, "/states/0/clip", "an existing file"},
    };
    for (const BadFile& bad : cases) {
        const std::string file = std::string("animation/bad/") + bad.file + ".json";
        LoadErrors errors;
        EXPECT_EQ(engine.Assets().Load<AnimatorController>(file, errors), nullptr) << file;
        // Stops here when nothing was reported, because taking the front of an empty list is
        // undefined.
        ASSERT_FALSE(errors.Empty()) << file;
        const LoadError& first = errors.All().front();
        EXPECT_EQ(first.file, bad.errorFile != nullptr ? bad.errorFile : file);
        EXPECT_EQ(first.jsonPath, bad.jsonPath) << file;
        // Finds the text anywhere in the message, whereas the file and JSON path above must be
        // equal.
        EXPECT_NE(first.expected.find(bad.expected), std::string::npos) << file << ": " << first.expected;
    }
}

}  // namespace
}  // namespace tw
