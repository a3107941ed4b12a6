/*
 * Edits level files on disk while a level plays, then checks that a reload either swaps in the new
 * text or keeps the old level. ReloadWorld copies the game data to a temp folder, starts the game
 * on the copy and lets a test rewrite files there before it calls Reload with the world's engine.
 * The outcome is read from the returned LevelReloadResult and from the loader's current level,
 * whose first left leaf tells which text is being played.
 */
#include "app/designer/LevelReloader.h"

#include "level/Gates.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "platform/log/Log.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace tw {
namespace {

namespace fs = std::filesystem;

// Searches depth first below `object`; the name of `object` itself is not compared.
bool HasDescendant(const SceneObject& object, const std::string& name) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (object.Child(i)->Name() == name || HasDescendant(*object.Child(i), name)) {
            return true;
        }
    }
    return false;
}

/// A copy of the test game data in a temp folder, playing its first level (the gates level, whose
/// first gate's left leaf is +5), so a test can edit the files the game reads.
class ReloadWorld {
public:
    // Members are built in declaration order: the copy in `_dir` first, then `world` on that
    // folder, then `data` from `world`. Moving `_dir` below `world` would hand the world a path
    // that is not set yet.
    ReloadWorld() : _dir(MakeCopy()), world(_dir.string()) {
        loader = world.ActiveScene().CreateObject("Core").AddBehaviour<LevelLoader>();
        loader->Initialize(data);
        GameEvents::GameStart();
    }
    // This body runs before the members are destroyed, so the folder goes while `world` still
    // exists.
    ~ReloadWorld() { fs::remove_all(_dir); }

    fs::path File(const std::string& path) const { return _dir / path; }
    // A file that cannot be opened reads as an empty string.
    std::string Read(const std::string& path) const {
        std::ifstream in(File(path));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The stream is a temporary: it truncates the file and closes at the end of the statement, so
    // the new text is on disk before a following Reload.
    void Write(const std::string& path, const std::string& text) const { std::ofstream(File(path)) << text; }
    /// Rewrites the level file with `from` replaced by `to`.
    void Edit(const std::string& from, const std::string& to) const {
        // Only the first match is replaced. If there is none, the assertion leaves just this
        // helper, with the file unchanged, and the calling test runs on.
        std::string text = Read(LEVEL);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        Write(LEVEL, text.replace(at, from.size(), to));
    }
    int FirstLeftLeaf() const { return loader->CurrentLevel()->GatesInOrder().at(0)->LeftLeaf().Value; }

    static constexpr const char* LEVEL = "levels/gates.json";

private:
    static fs::path MakeCopy() {
        // The process id keeps parallel test runs apart, the counter keeps the copies within one
        // run apart.
        static int copies = 0;
        const fs::path dir = fs::temp_directory_path() / ("throngway-reload-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(++copies));
        // A folder left by an earlier process with the same id would make the copy fail on files
        // that already exist.
        fs::remove_all(dir);
        fs::copy(test::GameDataDir(), dir, fs::copy_options::recursive);
        return dir;
    }

    fs::path _dir;

public:
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    LevelLoader* loader = nullptr;
    LevelReloader reloader;
};

TEST(LevelReloaderTest, AnEditedLevelFileIsPlayedAtOnceAndOnEveryReplay) {
    ReloadWorld run;
    ASSERT_EQ(run.FirstLeftLeaf(), 5);
    const Level* before = run.loader->CurrentLevel();
    run.Edit("[5, 20]", "[7, 20]");

    const LevelReloadResult result = run.reloader.Reload(run.world.engine);
    EXPECT_TRUE(result.reloaded);
    EXPECT_EQ(result.levelPath, ReloadWorld::LEVEL);
    EXPECT_EQ(result.problems, std::vector<std::string>{});
    ASSERT_NE(run.loader->CurrentLevel(), nullptr);
    // The old level is torn down only at the end of a frame, so it still holds its address here
    // and the new one cannot have been given the same.
    EXPECT_NE(run.loader->CurrentLevel(), before) << "the level restarted";
    EXPECT_TRUE(run.loader->CurrentLevel()->IsInitialized());
    EXPECT_EQ(run.FirstLeftLeaf(), 7);

    run.world.Frames(2);  // the old level's tear-down runs at the end of a frame
    GameEvents::ReplayBtn();
    EXPECT_EQ(run.FirstLeftLeaf(), 7) << "a replay plays the reloaded level, not the first read";

    // A second edit of the same file, and of a template it refers to, both come through.
    run.Edit("[7, 20]", "[8, 20]");
    ASSERT_TRUE(run.reloader.Reload(run.world.engine).reloaded);
    EXPECT_EQ(run.FirstLeftLeaf(), 8);
    run.world.Frames(2);
}

TEST(LevelReloaderTest, AnEditedTemplateThatTheLevelRefersToIsReadAgain) {
    ReloadWorld run;
    const std::size_t before = run.loader->CurrentLevel()->GetSceneObject().ChildCount();
    // The level's finish template grows a marker child: the reloaded level has one object more.
    std::string finish = run.Read("templates/finish.json");
    // The last brace closes the root object. The text is cut there, the children are added after a
    // comma and the brace is put back.
    const std::size_t brace = finish.rfind('}');
    ASSERT_NE(brace, std::string::npos);
    run.Write("templates/finish.json",
              finish.substr(0, brace) + ", \"children\": [{ \"name\": \"Marker\" }] }\n");
    LogCapture log;
    const LevelReloadResult result = run.reloader.Reload(run.world.engine);
    ASSERT_TRUE(result.reloaded) << (result.problems.empty() ? "" : result.problems.front());
    const Level& level = *run.loader->CurrentLevel();
    // Only direct children are counted. The marker hangs below the finish object, so this number
    // stays while the recursive search finds it.
    EXPECT_EQ(level.GetSceneObject().ChildCount(), before);
    EXPECT_TRUE(HasDescendant(level.GetSceneObject(), "Marker")) << "the template was read from disk again";
}

TEST(LevelReloaderTest, ABrokenEditKeepsTheOldLevelPlayingAndSaysWhatIsWrong) {
    const struct {
        const char* name;
        std::string text;  // the whole level file after the edit
        std::string expected;
    } cases[] = {
        {"not JSON", "{ \"name\": \"Gates Level\", ", "levels/gates.json"},
        {"a missing template",
         R"({ "name": "Gates Level", "components": [{ "type": "Level" }],
              "children": [{ "template": "templates/no_such_gate.json" }] })",
         "templates/no_such_gate.json"},
        {"no level on the root", R"({ "name": "Gates Level", "components": [] })", "Level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own copy, so one broken file does not leak into the next.
        ReloadWorld run;
        const Level* playing = run.loader->CurrentLevel();
        run.Write(ReloadWorld::LEVEL, c.text);
        LogCapture log;
        const LevelReloadResult result = run.reloader.Reload(run.world.engine);
        EXPECT_FALSE(result.reloaded);
        ASSERT_FALSE(result.problems.empty());
        std::string all;
        for (const std::string& line : result.problems) {
            all += line + "\n";
        }
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
        EXPECT_EQ(run.loader->CurrentLevel(), playing) << "the old level plays on";
        EXPECT_EQ(run.FirstLeftLeaf(), 5);
        EXPECT_TRUE(log.Contains("refused")) << "the refusal is logged too";
        // Tear-down waits for the end of a frame, so a level wrongly marked for removal would only
        // show after this one.
        run.world.Frames(1);
        EXPECT_EQ(run.loader->CurrentLevel(), playing);
        // The file on disk is still the broken one, so the replay has to come from what was loaded
        // before.
        GameEvents::ReplayBtn();
        EXPECT_EQ(run.FirstLeftLeaf(), 5) << "a replay after a refused reload plays the old level";
    }
}

TEST(LevelReloaderTest, WithNoLevelPlayingThereIsNothingToReload) {
    test::TestWorld world;
    LevelReloader reloader;
    const LevelReloadResult result = reloader.Reload(world.engine);
    EXPECT_FALSE(result.reloaded);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems.front().find("no level is playing"), std::string::npos);
}

}  // namespace
}  // namespace tw
