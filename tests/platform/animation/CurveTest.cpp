/*
 * Checks a keyed curve by sampling it against values worked out by hand and by reading it from
 * JSON. The sampling tests build their curves in code and need no engine. The JSON test loads a
 * template through an engine and compares the curve on the instantiated behaviour, then hands
 * malformed values straight to the codec and looks at the single error expected from each.
 */
#include "platform/animation/AnimationJson.h"
#include "platform/animation/Curve.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(CurveTest, EaseInOutIsSmoothstepAndHoldsItsEnds) {
    const Curve ease = Curve::EaseInOut();
    // The arguments run start time, start value, end time, end value, so t = 0.25 becomes time 2.5
    // and should give 10 + 10 * 0.15625 = 11.5625.
    const Curve stretched = Curve::EaseInOut(2.0f, 10.0f, 4.0f, 20.0f);
    struct Case {
        float t;
        float value;  // 3t² − 2t³ on [0, 1]
    };
    const Case cases[] = {{-1.0f, 0.0f},     {0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f},
                          {0.75f, 0.84375f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ease.Evaluate(c.t), c.value, 1e-6f) << "at " << c.t;
        EXPECT_NEAR(stretched.Evaluate(2.0f + 2.0f * c.t), 10.0f + 10.0f * c.value, 1e-5f) << "at " << c.t;
    }
}

TEST(CurveTest, SlopesArePerTimeUnitWhateverTheSegmentsSpan) {
    // Keyed slopes that match a straight line give that line exactly, on any span.
    const Curve line = Curve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    // The slope is 2 over a span of 2. Were it read per span instead of per time unit, the curve
    // would give 0.8125 at t = 0.5 instead of 1.
    for (float t : {0.1f, 0.5f, 1.3f, 1.9f}) {
        EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f) << "at " << t;
    }
    // Each segment uses its own two keys, given in any order.
    const Curve hill({{2.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(hill.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(hill.Evaluate(1.0f), 1.0f, 1e-6f);
    // Three quarters of the way down the falling segment: 1 - 0.84375 = 0.15625.
    EXPECT_NEAR(hill.Evaluate(1.75f), 0.15625f, 1e-6f);

    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(Curve({{1.0f, 3.0f, 5.0f, 5.0f}}).Evaluate(-2.0f), 3.0f);
}

class CurveHolder : public Behaviour {
public:
    Curve curve = Curve::EaseInOut();
};

TEST(CurveTest, ABehaviourFieldReadsFromJsonAndBadShapesAreReported) {
    Engine engine{THRONGWAY_TEST_DATA_DIR};
    // The registry is global and outlives this test, so a repeated run in one process finds the
    // type already there.
    if (!TypeRegistry::Global().Contains(std::type_index(typeid(CurveHolder)))) {
        TypeRegistry::Global().AddBehaviour<CurveHolder>("CurveHolder").Field("curve", &CurveHolder::curve);
    }
    LoadErrors errors;
    SceneObject* pulse = engine.Assets().LoadTemplate("animation/pulse.json", errors);
    ASSERT_NE(pulse, nullptr) << errors.Describe();
    const Curve& read = Instantiate(*pulse).GetBehaviour<CurveHolder>()->curve;
    EXPECT_EQ(read, Curve::Linear(0.0f, 0.0f, 1.0f, 2.0f));

    struct Case {
        const char* json;
        const char* jsonPath;
        const char* expected;
    };
    // Each path names the innermost value at fault. In the last case that is the third key's time,
    // 0.5, which follows 1; the constructor takes keys in any order, but JSON must list them
    // sorted.
    const Case cases[] = {
        {R"({"t": 0})", "/curve", "a non-empty array of keys"},
        {"[]", "/curve", "a non-empty array of keys"},
        {"[[0, 0, 0]]", "/curve/0", "[time, value, inTangent, outTangent]"},
        {R"([[0, 0, 0, "flat"]])", "/curve/0/3", "a number"},
        {"[[0, 0, 0, 0], [1, 1, 0, 0], [0.5, 2, 0, 0]]", "/curve/2/0", "increasing order"},
    };
    for (const Case& c : cases) {
        LoadErrors found;
        DecodeContext context = AnimationJson::NewContext(nullptr, found, "pulse.json");
        // Starts from a curve that has keys, so a decode that cleared the field before failing
        // would show.
        Curve curve = Curve::EaseInOut();
        Codec<Curve>::Decode(curve, Json::parse(c.json), context, "/curve");
        ASSERT_EQ(found.Size(), 1u) << c.json;
        EXPECT_EQ(found.All()[0].jsonPath, c.jsonPath) << c.json;
        EXPECT_NE(found.All()[0].expected.find(c.expected), std::string::npos) << c.json;
        EXPECT_EQ(curve, Curve::EaseInOut()) << "a bad value leaves the field as it was";
    }
}

}  // namespace
}  // namespace tw
