// Whole frames of the shipped game, for crowds of 10, 30, 100 and 300 men: a running crowd, a crowd
// fight with its kill effects, and the frames that spawn or destroy many men at once (a level load, a
// gate, a character switch, a batch kill). Every time is one RunFrame of the engine, set-up excluded.
// The _Drawn cases pose the bones as for a window; the spike frames' _Drawn cases also have a window's
// render world, on a backend that draws nothing: every drawn part joins and leaves it, and it builds
// every frame (the running crowd's figure leaves that build to render_bench).

#include "ShippedGame.h"

#include "crowd/CharacterSwitchZone.h"
#include "crowd/Man.h"
#include "level/LevelStock.h"
#include "shell/Main_start.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tw::bench {
namespace {

/// `BM_<frame>`, the frame of a headless game, and `BM_<frame>_Drawn`, the same frame with a window's
/// render world (bones posed, every frame built), both registered with `settings`.
#define TW_HEADLESS_AND_DRAWN(frame, settings)         \
    void BM_##frame(benchmark::State& state) {         \
        frame(state, false);                           \
    }                                                  \
    void BM_##frame##_Drawn(benchmark::State& state) { \
        frame(state, true);                            \
    }                                                  \
    BENCHMARK(BM_##frame) settings;                    \
    BENCHMARK(BM_##frame##_Drawn) settings;

constexpr int FIRST_LEVEL = 0;
constexpr int FIRST_SWITCH_LEVEL = 2;

void GrowTo(Crowd& crowd, int men) {
    crowd.ChangeMenCount(men - crowd.MenCount());
}

int Men(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void ReportMen(benchmark::State& state, int men) {
    state.counters["men"] = men;
}

/// Runs the quiet frames in which the engine clones men ahead, as the seconds on the road between
/// one gate or switch zone and the next give it, until its stock holds all it wants.
void LetStockFill(ShippedGame& game) {
    for (int i = 0; i < 3000 && !game.engine.Stock().IsFull(); ++i) {
        game.engine.RunFrame(FRAME);
    }
}

/// Crowds of 10, 30, 100 and 300 men, each time one frame.
void OnCrowdsOfTenToThreeHundred(benchmark::internal::Benchmark* cases) {
    cases->Arg(10)->Arg(30)->Arg(100)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

/// Fights of 100 v 100 and 300 v 300, five of each.
void OnFightsOfOneAndThreeHundredMenASide(benchmark::internal::Benchmark* cases) {
    cases->Arg(100)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
}

/// Levels 1, 12 and 14 (the first, and the two with the most enemy men), twenty loads of each.
void OnLevelsOneTwelveAndFourteen(benchmark::internal::Benchmark* cases) {
    cases->Arg(0)->Arg(11)->Arg(13)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);
}

/// Lets the splashes and sounds of the men killed last run out, so each timed frame starts from the
/// same few effects a real level has, not from every earlier iteration's.
void LetEffectsRunOut(ShippedGame& game) {
    for (int i = 0; i < 150; ++i) {
        game.engine.RunFrame(FRAME);
    }
    LetStockFill(game);
}

/// The shipped men running down the first level's road before its first gate; with `drawn` the
/// bones are posed every frame as they are for a window.
void RunningCrowdFrame(benchmark::State& state, bool drawn) {
    LogCapture quiet;
    const int men = Men(state);
    std::unique_ptr<ShippedGame> game;
    int framesLeft = 0;
    for (auto _ : state) {
        if (framesLeft == 0) {
            game.reset();
            game = std::make_unique<ShippedGame>(FIRST_LEVEL);
            game->engine.SetFramesDrawn(drawn);
            game->Run();
            GrowTo(game->Player(), men);
            for (int i = 0; i < 10; ++i) {
                game->engine.RunFrame(FRAME);
            }
            framesLeft = 60;  // one second of running, well short of the first gate
        }
        state.SetIterationTime(game->TimedFrame());
        --framesLeft;
        quiet.Clear();
    }
    ReportMen(state, game->Player().MenCount());
}
TW_HEADLESS_AND_DRAWN(RunningCrowdFrame, ->Apply(OnCrowdsOfTenToThreeHundred)->Iterations(600))

struct FightWatch {
    bool started = false;
    bool ended = false;
    void Start() { started = true; }
    void End() { ended = true; }
};

/// Runs the first level up to its first crowd fight and grows both crowds to `men`; the enemy
/// crowd fought is returned.
Crowd& StartFirstFight(ShippedGame& game, FightWatch& watch, int men) {
    GameEvents::OnCrowdFightStart.Subscribe(&watch, &FightWatch::Start);
    GameEvents::OnCrowdFightEnd.Subscribe(&watch, &FightWatch::End);
    game.Run();
    for (int i = 0; i < 3600 && !watch.started; ++i) {
        game.engine.RunFrame(FRAME);
    }
    Crowd& player = game.Player();
    std::vector<Crowd*> enemies = game.CurrentLevel().EnemyCrowds();
    const float z = player.GetSceneObject().Position().z;
    Crowd& enemy = **std::min_element(enemies.begin(), enemies.end(), [z](Crowd* a, Crowd* b) {
        return std::fabs(a->GetSceneObject().Position().z - z) <
               std::fabs(b->GetSceneObject().Position().z - z);
    });
    GrowTo(player, men);
    GrowTo(enemy, men);
    game.engine.RunFrame(FRAME);
    return enemy;
}

/// The first crowd fight of the first level, both crowds grown to the size as it starts: the mean
/// whole frame over the fight, kill effects and their sounds included.
void CrowdFightFrame(benchmark::State& state, bool drawn) {
    LogCapture quiet;
    const int men = Men(state);
    int frames = 0;
    for (auto _ : state) {
        ShippedGame game(FIRST_LEVEL, drawn);
        FightWatch watch;
        StartFirstFight(game, watch, men);
        double total = 0.0;
        frames = 0;
        for (; frames < 3600 && !watch.ended; ++frames) {
            total += game.TimedFrame();
            quiet.Clear();
        }
        state.SetIterationTime(total / std::max(frames, 1));
    }
    state.counters["fight_frames"] = frames;
    ReportMen(state, 2 * men);
}
TW_HEADLESS_AND_DRAWN(CrowdFightFrame, ->Apply(OnCrowdsOfTenToThreeHundred)->Iterations(5))

/// The one frame of the same fight in which most men die at once (the men injured in one frame all
/// die together a moment later): the whole frame, their kill effects and sounds included.
void CrowdFightMassDeathFrame(benchmark::State& state, bool drawn) {
    LogCapture quiet;
    const int men = Men(state);
    int died = 0;
    for (auto _ : state) {
        ShippedGame game(FIRST_LEVEL, drawn);
        FightWatch watch;
        Crowd& enemy = StartFirstFight(game, watch, men);
        Ref<Crowd> enemyRef(&enemy);
        Crowd& player = game.Player();
        double worst = 0.0;
        died = 0;
        for (int frame = 0; frame < 3600 && !watch.ended; ++frame) {
            const int before = player.MenCount() + (enemyRef ? enemyRef->MenCount() : 0);
            const double time = game.TimedFrame();
            const int dead = before - player.MenCount() - (enemyRef ? enemyRef->MenCount() : 0);
            if (dead > died) {
                died = dead;
                worst = time;
            }
            quiet.Clear();
        }
        state.SetIterationTime(worst);
    }
    state.counters["died"] = died;
    ReportMen(state, 2 * men);
}
TW_HEADLESS_AND_DRAWN(CrowdFightMassDeathFrame, ->Apply(OnFightsOfOneAndThreeHundredMenASide))

/// Times the frame in which the replay button reloads, for games set up by `prepare`, and counts the
/// enemy men of the level it loaded.
template <class Prepare>
void TimeReloadFrame(benchmark::State& state, Prepare prepare) {
    LogCapture quiet;
    int enemyMen = 0;
    for (auto _ : state) {
        std::unique_ptr<ShippedGame> game = prepare();
        state.SetIterationTime(TimeOnce([&game] {
            GameEvents::ReplayBtn();
            game->engine.RunFrame(FRAME);
        }));
        enemyMen = 0;
        for (const Crowd* crowd : game->CurrentLevel().EnemyCrowds()) {
            enemyMen += crowd->MenCount();
        }
        quiet.Clear();
    }
    state.counters["enemy_men"] = enemyMen;
}

/// The frame in which a level chosen in the level grid loads: the first level goes and the level
/// chosen is woken with all its enemy crowds (level 12 holds 270 enemy men, level 14 250), cloned
/// in the seconds of the loading panel, which the grid shows between the choice and the load.
void LevelLoadFrame(benchmark::State& state, bool drawn) {
    bool stockFull = false;
    TimeReloadFrame(state, [&state, &stockFull, drawn] {
        auto game = std::make_unique<ShippedGame>(FIRST_LEVEL, drawn);
        const int level = static_cast<int>(state.range(0));
        game->SelectLevel(level);
        LevelStock::StockChosen(*game->engine.ActiveScene().FindFirst<LevelLoader>()->Data(), level);
        for (int i = 0; i < static_cast<int>(Main_start::LOADING_SECONDS / FRAME); ++i) {
            game->engine.RunFrame(FRAME);
        }
        stockFull = game->engine.Stock().IsFull();
        return game;
    });
    state.counters["stock_full"] = stockFull ? 1 : 0;  // 0: the loading seconds were too few to clone it all
}
TW_HEADLESS_AND_DRAWN(LevelLoadFrame, ->Apply(OnLevelsOneTwelveAndFourteen))

/// The frame in which "try again" reloads the level played (level 12 holds 270 enemy men, level
/// 14 250), after the seconds of play in which the engine cloned it and its men ahead.
void LevelReplayFrame(benchmark::State& state, bool drawn) {
    TimeReloadFrame(state, [&state, drawn] {
        auto game = std::make_unique<ShippedGame>(static_cast<int>(state.range(0)), drawn);
        LetStockFill(*game);
        return game;
    });
}
TW_HEADLESS_AND_DRAWN(LevelReplayFrame, ->Apply(OnLevelsOneTwelveAndFourteen))

/// The frame in which a gate grows the standing crowd from one man to the size.
void GateFrame(benchmark::State& state, bool drawn) {
    LogCapture quiet;
    const int men = Men(state);
    ShippedGame game(FIRST_LEVEL, drawn);
    Crowd& player = game.Player();
    for (auto _ : state) {
        state.SetIterationTime(TimeOnce([&] {
            player.ChangeMenCount(men - 1);
            game.engine.RunFrame(FRAME);
        }));
        GrowTo(player, 1);
        LetEffectsRunOut(game);
        quiet.Clear();
    }
    ReportMen(state, men);
}
TW_HEADLESS_AND_DRAWN(GateFrame, ->Apply(OnCrowdsOfTenToThreeHundred)->Iterations(50))

/// The frame in which the crowd runs into the switch zone of level 3: every man is replaced by a
/// man of the other character.
void CharacterSwitchFrame(benchmark::State& state, bool drawn) {
    LogCapture quiet;
    const int men = Men(state);
    for (auto _ : state) {
        ShippedGame game(FIRST_SWITCH_LEVEL, drawn);
        Crowd& player = game.Player();
        GrowTo(player, men);
        game.engine.RunFrame(FRAME);
        LetStockFill(game);
        CharacterSwitchZone* zone =
            game.CurrentLevel().GetSceneObject().GetBehaviourInChildren<CharacterSwitchZone>();
        zone->GetSceneObject().SetPosition(player.Men()[0]->GetSceneObject().Position());
        // Triggers meet at a fixed step, which not every frame has: the time is the frame that had it.
        double frame = 0.0;
        for (int i = 0; i < 4 && !zone->HasSwitched(); ++i) {
            frame = game.TimedFrame();
        }
        state.SetIterationTime(frame);
        if (!zone->HasSwitched()) {
            state.SkipWithError("the crowd did not meet the switch zone");
            break;
        }
        quiet.Clear();
    }
    ReportMen(state, men);
}
TW_HEADLESS_AND_DRAWN(CharacterSwitchFrame, ->Apply(OnCrowdsOfTenToThreeHundred)->Iterations(20))

/// The frame in which a whole enemy crowd of the size dies at once: each man's death, splash and
/// sound, and the destruction of every man at its end.
void BatchKillFrame(benchmark::State& state, bool drawn) {
    LogCapture quiet;
    const int men = Men(state);
    ShippedGame game(FIRST_LEVEL, drawn);
    Crowd& enemy = *game.CurrentLevel().EnemyCrowds()[0];
    for (auto _ : state) {
        GrowTo(enemy, men);
        game.engine.RunFrame(FRAME);
        // The enemy men grown take the clones the stock keeps for the next level, which it makes
        // again from the second frame on: that spare-time work belongs to the set-up, not to the kill.
        LetStockFill(game);
        state.SetIterationTime(TimeOnce([&] {
            for (Man* man : enemy.Men()) {
                enemy.InjureMan(*man);
            }
            enemy.KillInjuredMen(true);
            game.engine.RunFrame(FRAME);
        }));
        LetEffectsRunOut(game);
        quiet.Clear();
    }
    ReportMen(state, men);
}
TW_HEADLESS_AND_DRAWN(BatchKillFrame, ->Apply(OnCrowdsOfTenToThreeHundred)->Iterations(50))

}  // namespace
}  // namespace tw::bench
