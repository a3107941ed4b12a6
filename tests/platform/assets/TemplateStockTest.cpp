#include "platform/assets/TemplateStock.h"

#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ObjectCount.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tw {
namespace {

/// Every lifecycle call of every journaled behaviour, with the frame it came in.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class JournaledPart : public Behaviour {
public:
    std::string label;
    int hits = 0;
    Ref<SceneObject> partner;  // inside the template: the clone's own counterpart

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++hits; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* call) {
        const SceneObject* other = partner.Get();
        Journal().push_back(std::to_string(Engine::Current().GetClock().FrameCount()) + " " + label + " " +
                            call + " hits=" + std::to_string(hits) +
                            " partner=" + (other != nullptr ? other->Name() : "-"));
    }
};

/// Counts its destructions, which happen when its memory goes.
class FreedProbe : public Behaviour {
public:
    ~FreedProbe() override { ++freed; }
    static inline int freed = 0;
};

void RegisterTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    TypeRegistry::Global()
        .AddBehaviour<JournaledPart>("JournaledPart")
        .Field("label", &JournaledPart::label)
        .Field("hits", &JournaledPart::hits)
        .Field("partner", &JournaledPart::partner);
    TypeRegistry::Global().AddBehaviour<FreedProbe>("FreedProbe");
}

class TemplateStockTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        Journal().clear();
        FreedProbe::freed = 0;
        // A man-like template: a root with a part, an inactive child with a part that points back at
        // the root, and a part set by the designer to 3 hits.
        prototype = std::make_unique<SceneObject>("Man");
        auto* root = prototype->AddBehaviour<JournaledPart>();
        root->label = "root";
        root->hits = 3;
        auto arm = std::make_unique<SceneObject>("Arm");
        arm->SetActive(false);
        auto* armPart = arm->AddBehaviour<JournaledPart>();
        armPart->label = "arm";
        armPart->partner = prototype.get();
        arm->SetLocalPosition({0.5f, 1.0f, 0.0f});
        TemplateCloner::AttachChild(*prototype, std::move(arm));
        root->partner = prototype->Child(0);
    }

    /// The journal of a clone's first frames: instantiated, two frames, its arm shown, a frame,
    /// destroyed and flushed. Frame numbers are counted from the frame it came in.
    std::vector<std::string> LifeOfAClone() {
        Journal().clear();
        const std::uint64_t first = engine.GetClock().FrameCount();
        const std::size_t idle = engine.Stock().IdleCount(*prototype);
        SceneObject& clone = Instantiate(*prototype, Vec3(1.0f, 0.0f, 2.0f), Math::Identity());
        tookFromShelf = engine.Stock().IdleCount(*prototype) < idle;
        EXPECT_EQ(clone.Child(0)->Position(), Vec3(1.5f, 1.0f, 2.0f));
        engine.RunFrame(0.02f);
        engine.RunFrame(0.02f);
        clone.Child(0)->SetActive(true);
        engine.RunFrame(0.02f);
        clone.GetScene()->Destroy(clone);
        engine.RunFrame(0.02f);
        std::vector<std::string> relative;
        for (const std::string& line : Journal()) {
            const std::size_t space = line.find(' ');
            relative.push_back(std::to_string(std::stoull(line.substr(0, space)) - first) +
                               line.substr(space));
        }
        return relative;
    }

    Engine engine{THRONGWAY_TEST_DATA_DIR};
    std::unique_ptr<SceneObject> prototype;
    bool tookFromShelf = false;
};

TEST_F(TemplateStockTest, AStockedCloneLivesExactlyAsAFreshCloneDoes) {
    const std::vector<std::string> fresh = LifeOfAClone();
    ASSERT_FALSE(tookFromShelf);
    ASSERT_FALSE(fresh.empty());

    Journal().clear();
    engine.Stock().Want(*prototype, 3, this);
    engine.Stock().FillAll();
    engine.RunFrame(0.02f);
    EXPECT_TRUE(Journal().empty()) << "a clone on the shelf runs no callback";
    ASSERT_EQ(engine.Stock().IdleCount(*prototype), 3u);

    // The first stocked clone lives and dies; the next one taken is no different for it.
    EXPECT_EQ(LifeOfAClone(), fresh);
    EXPECT_TRUE(tookFromShelf);
    EXPECT_EQ(LifeOfAClone(), fresh);
    EXPECT_TRUE(tookFromShelf);
}

TEST_F(TemplateStockTest, AStockedCloneHasTheTemplatesFieldsAndItsOwnReferences) {
    engine.Stock().Want(*prototype, 1, this);
    engine.Stock().FillAll();
    SceneObject& clone = Instantiate(*prototype);
    EXPECT_EQ(engine.Stock().IdleCount(*prototype), 0u) << "it came from the shelf";
    const auto* root = clone.GetBehaviour<JournaledPart>();
    const auto* arm = clone.Child(0)->GetBehaviour<JournaledPart>();
    EXPECT_EQ(root->hits, 3);
    EXPECT_EQ(root->partner.Get(), clone.Child(0));
    EXPECT_EQ(arm->partner.Get(), &clone);
    EXPECT_FALSE(clone.Child(0)->ActiveSelf());
    EXPECT_EQ(clone.GetScene(), &engine.ActiveScene());
}

TEST_F(TemplateStockTest, ShelvesFillInSpareTimeKeepToWhatIsWantedAndGoWithTheirTemplate) {
    TemplateStock& stock = engine.Stock();
    stock.Want(*prototype, 4, this);
    EXPECT_FALSE(stock.IsFull());
    stock.Refill(0.0);
    EXPECT_EQ(stock.IdleCount(*prototype), 1u) << "one clone at least, however busy the frame";
    for (int i = 0; i < 10 && !stock.IsFull(); ++i) {
        engine.RunFrame(0.02f);
    }
    EXPECT_TRUE(stock.IsFull());
    EXPECT_EQ(stock.IdleCount(*prototype), 4u);

    stock.Want(*prototype, 1, this);
    EXPECT_EQ(stock.IdleCount(*prototype), 1u);
    engine.RunFrame(0.02f);
    EXPECT_EQ(stock.IdleCount(*prototype), 1u) << "no more than is wanted";

    // Taking past the shelf clones afresh.
    Instantiate(*prototype);
    Instantiate(*prototype);
    EXPECT_EQ(stock.IdleCount(*prototype), 0u);
    EXPECT_EQ(engine.ActiveScene().RootCount(), 2u);

    // The frame that took from the stock clones nothing more; the next one does.
    engine.RunFrame(0.02f);
    EXPECT_EQ(stock.IdleCount(*prototype), 0u);
    engine.RunFrame(0.02f);
    EXPECT_EQ(stock.IdleCount(*prototype), 1u);
    Instantiate(*prototype);

    const std::size_t before = LiveObjectCount();
    stock.Want(*prototype, 2, this);
    stock.FillAll();
    EXPECT_EQ(LiveObjectCount(), before + 2 * 4) << "two objects and two parts per clone";
    prototype.reset();
    engine.RunFrame(0.02f);
    EXPECT_EQ(stock.TotalIdle(), 0u) << "a shelf goes with its template";
    EXPECT_EQ(LiveObjectCount(), before - 4);
}

// Requests are kept apart by who made them: one that goes takes back its own, and a shelf keeps what
// the greediest request still standing asks for.
TEST_F(TemplateStockTest, AShelfKeepsWhatItsGreediestRequesterWantsAndEachTakesBackOnlyItsOwn) {
    TemplateStock& stock = engine.Stock();
    const int oldCrowd = 0;
    const int newCrowd = 0;
    stock.Want(*prototype, 3, &oldCrowd);
    stock.Want(*prototype, 2, &newCrowd);
    stock.FillAll();
    EXPECT_EQ(stock.WantedCount(*prototype), 3u);
    EXPECT_EQ(stock.IdleCount(*prototype), 3u);

    stock.Want(*prototype, 1, &oldCrowd);  // a request changed, not added
    EXPECT_EQ(stock.WantedCount(*prototype), 2u);
    EXPECT_EQ(stock.IdleCount(*prototype), 2u) << "the clones no longer wanted go";

    stock.Want(*prototype, 4, &oldCrowd);
    stock.Withdraw(&oldCrowd);
    EXPECT_EQ(stock.WantedCount(*prototype), 2u) << "the other request stands";
    stock.Withdraw(&oldCrowd);
    EXPECT_EQ(stock.WantedCount(*prototype), 2u) << "taking back twice changes nothing";

    stock.Want(*prototype, 0, &newCrowd);
    EXPECT_EQ(stock.WantedCount(*prototype), 0u);
    EXPECT_EQ(stock.TotalIdle(), 0u);
}

// A requester that says all it wants at once (a loader, the level grid) drops what it no longer
// names and keeps the clones of what it still does.
TEST_F(TemplateStockTest, WantingOnlyAListTakesBackTheRestAndKeepsTheClonesStillWanted) {
    TemplateStock& stock = engine.Stock();
    const std::unique_ptr<SceneObject> other = TemplateCloner::Clone(*prototype);
    const int loader = 0;
    const int crowd = 0;
    stock.WantOnly({{prototype.get(), 2}, {other.get(), 3}}, &loader);
    stock.Want(*other, 1, &crowd);
    stock.FillAll();
    const std::size_t stocked = LiveObjectCount();

    stock.WantOnly({{prototype.get(), 2}}, &loader);
    EXPECT_EQ(stock.IdleCount(*prototype), 2u);
    EXPECT_EQ(LiveObjectCount(), stocked - 2 * 4)
        << "only the two clones of the other template went (two objects and two parts each): those still "
           "wanted were neither dropped nor made again";
    EXPECT_EQ(stock.WantedCount(*other), 1u) << "another requester's wish stands";
    EXPECT_EQ(stock.IdleCount(*other), 1u);

    stock.WantOnly({}, &loader);
    EXPECT_EQ(stock.WantedCount(*prototype), 0u);
    EXPECT_EQ(stock.WantedCount(*other), 1u);
}

// A run played as fast as it can go clones men when they are needed and frees the dead at once.
TEST_F(TemplateStockTest, AnEngineThatDoesNotWorkAheadClonesOnDemandAndFreesTheDeadInTheirFrame) {
    engine.SetWorksAhead(false);
    const std::vector<std::string> fresh = LifeOfAClone();
    engine.Stock().Want(*prototype, 3, this);
    for (int i = 0; i < 5; ++i) {
        engine.RunFrame(0.02f);
    }
    EXPECT_EQ(engine.Stock().IdleCount(*prototype), 0u) << "nothing is cloned ahead";
    EXPECT_EQ(LifeOfAClone(), fresh);
    EXPECT_FALSE(tookFromShelf);

    SceneObject& man = engine.ActiveScene().CreateObject("Man");
    man.AddBehaviour<FreedProbe>();
    engine.ActiveScene().Destroy(man);
    engine.RunFrame(0.02f);
    EXPECT_EQ(FreedProbe::freed, 1) << "the dead man's memory went in his own frame";
    EXPECT_EQ(engine.Buried().BuriedCount(), 0u);
}

TEST_F(TemplateStockTest, DestroyedObjectsAreGoneAtOnceAndTheirMemoryInLaterFrames) {
    Scene& scene = engine.ActiveScene();
    std::vector<Ref<SceneObject>> men;
    for (int i = 0; i < 50; ++i) {
        SceneObject& man = scene.CreateObject("Man " + std::to_string(i));
        man.AddBehaviour<FreedProbe>();
        scene.CreateObject("Hat", &man).AddBehaviour<FreedProbe>();
        men.emplace_back(&man);
    }
    const std::size_t alive = LiveObjectCount();
    for (const Ref<SceneObject>& man : men) {
        scene.Destroy(*man);
    }
    engine.RunFrame(0.02f);
    for (const Ref<SceneObject>& man : men) {
        EXPECT_FALSE(man) << "a destroyed man reads as gone after his frame";
    }
    EXPECT_EQ(scene.RootCount(), 0u);
    EXPECT_EQ(LiveObjectCount(), alive - 50 * 4);
    EXPECT_EQ(FreedProbe::freed, 0) << "the frame that killed them is not also the one that frees them";
    EXPECT_EQ(engine.Buried().BuriedCount(), 50u);
    engine.RunFrame(0.02f);
    EXPECT_GE(FreedProbe::freed, 2) << "a later frame frees one at least";
    EXPECT_EQ(FreedProbe::freed + 2 * static_cast<int>(engine.Buried().BuriedCount()), 100)
        << "what is not freed yet waits in the graveyard";
    for (int i = 0; i < 200 && engine.Buried().BuriedCount() > 0; ++i) {
        engine.RunFrame(0.02f);
    }
    EXPECT_EQ(FreedProbe::freed, 100);

    // A behaviour destroyed on its own leaves its object, which stays, at once; the update list
    // forgets the destroyed ones and keeps the others in their order.
    SceneObject& keeper = scene.CreateObject("Keeper");
    auto* first = keeper.AddBehaviour<JournaledPart>();
    auto* second = keeper.AddBehaviour<JournaledPart>();
    auto* third = keeper.AddBehaviour<JournaledPart>();
    engine.RunFrame(0.02f);
    const Ref<JournaledPart> gone(second);
    second->Destroy();
    engine.RunFrame(0.02f);
    EXPECT_FALSE(gone);
    ASSERT_EQ(keeper.BehaviourCount(), 2u);
    EXPECT_EQ(keeper.GetBehaviourAt(0), first);
    EXPECT_EQ(keeper.GetBehaviourAt(1), third);
    EXPECT_EQ(first->hits, 2);
    EXPECT_EQ(third->hits, 2);

    // Outside a frame, a flush frees at once.
    SceneObject& last = scene.CreateObject("Last");
    last.AddBehaviour<FreedProbe>();
    scene.Destroy(last);
    engine.FlushDestroyed();
    EXPECT_EQ(FreedProbe::freed, 101);
}

// A part destroyed on its own in the frame its man dies, before or after him, and a man killed while
// inactive beside one killed while active: every object and part leaves the table with its frame,
// whichever way it went, and all the memory goes in later frames.
TEST_F(TemplateStockTest, NestedAndMixedDestructionsLeaveNothingInTheTable) {
    struct Case {
        const char* name;
        bool hatFirst;
        bool manInactive;
    };
    for (const Case& c :
         {Case{"hat, then man", true, false}, Case{"man, then hat", false, false},
          Case{"hat, then inactive man", true, true}, Case{"inactive man, then hat", false, true}}) {
        SCOPED_TRACE(c.name);
        FreedProbe::freed = 0;
        Scene& scene = engine.ActiveScene();
        const std::size_t alive = LiveObjectCount();
        SceneObject& man = scene.CreateObject("Man");
        man.AddBehaviour<FreedProbe>();
        SceneObject& hat = scene.CreateObject("Hat", &man);
        hat.AddBehaviour<FreedProbe>();
        scene.CreateObject("Feather", &hat).AddBehaviour<FreedProbe>();
        SceneObject& bystander = scene.CreateObject("Bystander");
        scene.CreateObject("Cap", &bystander).AddBehaviour<FreedProbe>();
        engine.RunFrame(0.02f);
        if (c.manInactive) {
            man.SetActive(false);
        }
        const Ref<SceneObject> feather(hat.Child(0));
        if (c.hatFirst) {
            scene.Destroy(hat);
        }
        scene.Destroy(man);
        if (!c.hatFirst) {
            scene.Destroy(hat);
        }
        scene.Destroy(bystander);
        engine.RunFrame(0.02f);
        EXPECT_FALSE(feather);
        EXPECT_EQ(LiveObjectCount(), alive);
        for (int i = 0; i < 20 && engine.Buried().BuriedCount() > 0; ++i) {
            engine.RunFrame(0.02f);
        }
        EXPECT_EQ(FreedProbe::freed, 4);
    }
}

}  // namespace
}  // namespace tw
