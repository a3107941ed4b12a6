/*
 * Builds gates from templates, gives them their two colours and lets them be catalysed from chosen
 * positions, then checks the leaves, the value announced through the events and the log line.
 * Initialize has to come first, since it fills in the values, labels and colours that the rest
 * relies on. Catalyse picks a leaf by the position passed in and works once per gate; the
 * recorder's list of gate values shows which leaf was taken.
 */
#include "level/Gates.h"

#include "crowd/CrowdTestSupport.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

// The gate template's panels stand 1.4 m left and right of the gate, 1 m up.
constexpr float PANEL_X = 1.4f;

class GatesTest : public ::testing::Test {
protected:
    // Initialises every gate of the row up front, so the tests can go straight to reading leaves
    // or catalysing.
    void SetUp() override {
        row = Instantiate(world.Template("templates/gate_row.json"));
        ASSERT_NE(row, nullptr);
        for (Gates* gate : row->GetBehavioursInChildren<Gates>()) {
            gate->Initialize(data->PositiveColor(), data->NegativeColor());
        }
    }

    // Looks the gate up by object name and dereferences at once, so the name must be one that the
    // row template contains.
    Gates& Gate(const std::string& name) const { return *row->FindChild(name)->GetBehaviour<Gates>(); }
    static bool Shown(const GateLeaf& leaf) { return leaf.LeafBg->Enabled() && leaf.LeafLabel->Enabled(); }
    // Not simply the opposite of Shown: a leaf with only its background or only its label enabled
    // is neither, so checking both helpers catches a half-hidden leaf.
    static bool Hidden(const GateLeaf& leaf) { return !leaf.LeafBg->Enabled() && !leaf.LeafLabel->Enabled(); }

    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    test::HubRecorder hub;
    SceneObject* row = nullptr;
};

TEST_F(GatesTest, StartValuesAreTruncatedAndLabelledWithTheirSignAndColouredByTheirOwnSign) {
    const Rgba positive = data->PositiveColor();
    const Rgba negative = data->NegativeColor();
    const struct {
        const char* gate;
        bool left;
        int value;
        const char* text;
        Rgba colour;
    } cases[] = {
        {"Truncated", true, 2, "+2", positive}, {"Truncated", false, -2, "-2", negative},
        {"Zeroes", true, 0, "0", positive},     {"Zeroes", false, 0, "0", negative},
        {"Gate A", true, 5, "+5", positive},    {"Gate A", false, 20, "+20", positive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gate << (c.left ? " left" : " right"));
        const Gates& gate = Gate(c.gate);
        const GateLeaf& leaf = c.left ? gate.LeftLeaf() : gate.RightLeaf();
        EXPECT_EQ(leaf.Value, c.value);
        ASSERT_TRUE(leaf.LeafLabel);
        ASSERT_TRUE(leaf.LeafBg);
        EXPECT_EQ(leaf.LeafLabel->Text(), c.text);
        EXPECT_EQ(leaf.LeafBg->Color(), c.colour);
        EXPECT_TRUE(Shown(leaf));
        // The left leaf is the first panel and label of the gate, the right one the second.
        EXPECT_EQ(leaf.LeafBg->GetSceneObject().Parent()->Name(), c.left ? "Left" : "Right");
        EXPECT_EQ(leaf.LeafLabel->GetSceneObject().Parent()->Name(), c.left ? "Left" : "Right");
    }
    // Setting up the labels and values must not use the gate up.
    EXPECT_FALSE(Gate("Truncated").IsCatalysed());
}

TEST_F(GatesTest, TheNearerLeafIsTakenTheRightOneOnATieAndOnlyTakingTheLeftHidesBoth) {
    const struct {
        const char* situation;
        float manX;
        bool takesLeft;
    } cases[] = {
        {"nearer the left panel", -0.01f, true},
        {"nearer the right panel", 0.01f, false},
        {"as far from both", 0.0f, false},
        {"far out on the left", -6.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        // The recorder outlives the passes, so the values of the pass before are dropped here.
        hub.Clear();
        // A gate can be used once, so each case needs a new one.
        Gates& gate =
            *Instantiate(world.Template<Gates>("templates/gate.json"));  // +5 on the left, -3 on the right
        // The log line begins with the object's name, so the clone gets a known one.
        gate.GetSceneObject().SetName("Gate A");
        gate.GetSceneObject().SetPosition({0.0f, 0.0f, 30.0f});
        gate.Initialize(data->PositiveColor(), data->NegativeColor());
        const int expected = c.takesLeft ? 5 : -3;

        LogCapture log;
        // The man is level with the gate and both panels are at the same height, so x alone
        // decides. At -0.01 the panels are 1.39 and 1.41 metres away sideways and the left is
        // taken; at 0 both are 1.4 away and the right wins.
        gate.Catalyse({c.manX, 0.0f, 30.0f});
        EXPECT_TRUE(gate.IsCatalysed());
        EXPECT_EQ(hub.gateValues, std::vector<int>{expected});
        EXPECT_TRUE(Hidden(gate.RightLeaf())) << "the right leaf goes whichever is taken";
        // Taking the right leaf leaves the left one visible, so a visible leaf does not mean that
        // the gate is still unused.
        EXPECT_EQ(Shown(gate.LeftLeaf()), !c.takesLeft);
        EXPECT_EQ(Hidden(gate.LeftLeaf()), c.takesLeft);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
        EXPECT_EQ(log.Lines()[0].text, "Gate A Catalysed: Value = " + std::to_string(expected));
    }
}

TEST_F(GatesTest, TheLogLineNamesTheGateAndTheValueTaken) {
    LogCapture log;
    Gate("Gate A").Catalyse({-PANEL_X, 1.0f, 20.0f});
    ASSERT_EQ(log.Lines().size(), 1u);
    // The value is logged without the plus sign that the label shows.
    EXPECT_EQ(log.Lines()[0].text, "Gate A Catalysed: Value = 5");
    EXPECT_EQ(hub.gateValues, std::vector<int>{5});
}

TEST_F(GatesTest, ASecondCatalyseDoesNothingAtAll) {
    Gates& gate = Gate("Gate A");
    gate.Catalyse({PANEL_X, 0.0f, 20.0f});  // the right leaf: the left one stays up
    ASSERT_EQ(hub.gateValues, std::vector<int>{20});
    ASSERT_TRUE(Shown(gate.LeftLeaf()));

    LogCapture log;
    // Aimed at the left leaf, which is still visible; it must be refused because the gate is used,
    // not because the leaf is hidden.
    gate.Catalyse({-PANEL_X, 0.0f, 20.0f});
    gate.Catalyse({PANEL_X, 0.0f, 20.0f});
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(hub.gateValues, std::vector<int>{20});
    EXPECT_TRUE(Shown(gate.LeftLeaf()));
    EXPECT_EQ(gate.LeftLeaf().LeafLabel->Text(), "+5");
}

TEST_F(GatesTest, ALeafOfZeroTakesNoManFromTheCrowd) {
    Crowd& crowd = test::MakeCrowd(world, *data, {}, 3);
    // Connects the crowd to the gate event directly, so the announced zero really goes through its
    // head count change.
    GameEvents::OnGateCatalysed.Subscribe(&crowd, &Crowd::ChangeMenCount);
    Gate("Zeroes").Catalyse({-PANEL_X, 0.0f, 10.0f});
    EXPECT_EQ(hub.gateValues, std::vector<int>{0});
    EXPECT_EQ(crowd.MenCount(), 3);
    EXPECT_EQ(hub.Count("ManDead"), 0);
    EXPECT_EQ(hub.Count("GameLoose"), 0);
    // The event is global and would keep the handler after this test, so the crowd is taken off it
    // while it still exists.
    GameEvents::OnGateCatalysed.Unsubscribe(&crowd, &Crowd::ChangeMenCount);
}

}  // namespace
}  // namespace tw
