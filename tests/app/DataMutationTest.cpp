// Every shipped data file, broken the ways a bad edit or a bad disk breaks a file, run through the game
// on a copy of the data folder: the game stops with a clear message and exit code 2 (or, for a change it
// can take, plays on); it never crashes, hangs or reads a file outside its data folder.
//
// The sample is fixed (one mutation of each kind per file, a fixed seed); a bigger sweep:
//     THRONGWAY_MUTATIONS=20 THRONGWAY_MUTATION_SEED=7 ./throngway_tests --gtest_filter='DataMutation*'

#include "platform/store/PersistentStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Copies the shipped data into a temporary folder, writes one mutant at a time over a worker's
// copy, runs the game on it as a child process and judges how it ended. Mutator turns a file's
// text into a Mutant, which carries the broken text and what the game must do with it; RunGame
// yields an Outcome, and Judge holds the two against each other. The mutants are made before the
// threads start and are just read from then on, so workers share an atomic index and a results
// vector with a slot per mutant. A worker must restore its copy before taking the next mutant, or
// changes would pile up.
extern char** environ;

namespace tw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Threads that run games side by side. Each has its own folder with a full copy of the data, a
// store and the log files, so a higher number costs another copy in SetUp.
constexpr int WORKERS = 3;
constexpr int FRAMES = 600;  // ten seconds of play: the level is built, started and under way
// Wall-clock time, not game time: a child still running after this is killed and judged as hung.
constexpr auto RUN_LIMIT = std::chrono::seconds(60);
constexpr int DEEP = 100000;  // levels of nesting, far past any real file

// A file that can't be opened reads as an empty string, so a missing log counts as no output.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the game is started on it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// An unset or empty variable gives the fallback. Text that isn't a number becomes 0 through atoi;
// for THRONGWAY_MUTATIONS that makes no mutants, and the test stops at its check for an empty
// list.
int EnvironmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

/* THE MUTATIONS */

enum class Kind {
    Truncated,
    WrongType,
    MissingField,
    ExtremeNumber,
    NonFinite,
    MissingReference,
    NestedCycle,
    DeepNesting,
    ClimbingPath,
    AbsolutePath,
    Garbage,
};

// This map is also the list MakeMutants walks, in the order of the enum, so a new Kind takes part
// once it has an entry here and a branch in Mutator::Make. The names label the rows of the printed
// figures too; two kinds with one name would share a row.
const std::map<Kind, const char*> KIND_NAMES = {
    {Kind::Truncated, "truncated"},
    {Kind::WrongType, "wrong type"},
    {Kind::MissingField, "missing field"},
    {Kind::ExtremeNumber, "huge or negative number"},
    {Kind::NonFinite, "NaN or infinity"},
    {Kind::MissingReference, "reference to nothing"},
    {Kind::NestedCycle, "cycle of nested templates"},
    {Kind::DeepNesting, "deep nesting"},
    {Kind::ClimbingPath, "path climbing out"},
    {Kind::AbsolutePath, "absolute path"},
    {Kind::Garbage, "garbage bytes"},
};

// Make fills the leading fields by position, so a change of their order here must be made there
// too.
struct Mutant {
    Kind kind;
    std::string file;  // relative to the data folder
    std::string text;
    std::string what;        // the change, for a failure's message
    std::string secondFile;  // changed with it, for a cycle through two templates
    // The whole new text of secondFile; both stay empty for a mutant that changes a single file.
    std::string secondText;
    bool mustStop = false;             // false: stopping and playing on are both sound
    std::vector<std::string> mustSay;  // what the message names when the game stops
};

// Every value below the root, depth first.
void CollectValues(Json& node, std::vector<Json*>& values) {
    if (node.is_structured()) {
        for (Json& child : node) {
            // The parent goes in before its children. The pointers lead into the tree itself, so
            // they hold until a container on the way grows or is replaced; Make changes one place
            // and then leaves the list alone.
            values.push_back(&child);
            CollectValues(child, values);
        }
    }
}

// Erasing a member needs the object that owns it, which a pointer to the value couldn't give. The
// key is a copy, so it outlives the element being erased.
struct Member {
    Json* object;
    std::string key;
};

void CollectMembers(Json& node, std::vector<Member>& members) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            members.push_back({&node, it.key()});
        }
    }
    if (node.is_structured()) {
        // Arrays are entered as well, so members of objects inside a list are found too.
        for (Json& child : node) {
            CollectMembers(child, members);
        }
    }
}

// Tells a reference to another data file by its form alone: "levels/gates.json" passes,
// "gates.json" fails for want of a slash, and a path with an extension other than these two isn't
// seen as a reference.
bool IsFilePath(const Json& value) {
    if (!value.is_string()) {
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    auto endsWith = [&](std::string_view end) {
        // The strict comparison keeps the subtraction from wrapping on short strings and turns
        // down a bare extension.
        return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    return text.find('/') != std::string::npos && (endsWith(".json") || endsWith(".wav"));
}

// rfind with position 0 tests for a prefix. Levels count along with templates, as Make adds nested
// "children" to both.
bool IsTemplateFile(const std::string& file) {
    return file.rfind("templates/", 0) == 0 || file.rfind("levels/", 0) == 0;
}

// Gives a pointer into items, or null when there is nothing to pick; without that test size() - 1
// would wrap to the largest size_t. Nothing is drawn from random for an empty list.
template <class T>
T* Pick(std::vector<T>& items, std::mt19937& random) {
    if (items.empty()) {
        return nullptr;
    }
    return &items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
}

// A value of another kind than `value`.
Json OtherKindThan(const Json& value, std::mt19937& random) {
    const std::array<Json, 8> candidates = {Json("text"),  Json(7),       Json(-3.5),     Json(true),
                                            Json(nullptr), Json::array(), Json::object(), Json({1, 2, 3})};
    // Two of the eight candidates are numbers and two are arrays, so at least six fit whatever the
    // value is, and a draw or two is usually enough.
    for (;;) {
        const Json& candidate = candidates[std::uniform_int_distribution<std::size_t>(0, 7)(random)];
        // The types alone don't settle it for numbers: a parsed 5 is unsigned and Json(7) is a
        // signed integer, so they differ in type() though both are numbers.
        const bool sameKind =
            candidate.type() == value.type() || (candidate.is_number() && value.is_number());
        if (!sameKind) {
            return candidate;
        }
    }
}

// The file with one value replaced by raw text that JSON itself cannot hold.
std::string WithRawValue(Json& root, Json& slotInRoot, const std::string& raw) {
    // This text must not occur in a data file, since find takes the first match in the dump.
    const std::string placeholder = "@@RAW-VALUE@@";
    // slotInRoot has to lie inside root, because the dump is taken from root. The slot is left
    // holding the placeholder, so root is of no further use to the caller.
    slotInRoot = placeholder;
    std::string text = root.dump(2);
    const std::size_t at = text.find("\"" + placeholder + "\"");
    // The two extra characters are the quotes around the dumped placeholder: 13 + 2 = 15
    // characters make way for raw, which then stands as a bare token.
    return text.replace(at, placeholder.size() + 2, raw);
}

class Mutator {
public:
    Mutator(const fs::path& outside) : _outside(outside) {}

    // Gives no value when the kind doesn't apply to the file, such as a missing field in a sound.
    // The original is parsed afresh on each call, so mutants don't build on one another. The draws
    // from random decide the result, so an added or dropped draw changes the mutants made after it
    // from the same generator.
    std::optional<Mutant> Make(Kind kind, const std::string& file, const std::string& original,
                               std::mt19937& random) const {
        // By default the game is free to play on, but if it stops, its message has to name the
        // mutated file.
        Mutant mutant{kind, file, "", "", "", "", false, {file}};
        const bool isJson = file.size() > 5 && file.substr(file.size() - 5) == ".json";
        if (kind == Kind::Truncated) {
            // The cut lies between 0 and size - 1, so at least the last byte goes; a cut at 0
            // leaves an empty file.
            const std::size_t cut =
                std::uniform_int_distribution<std::size_t>(0, original.size() - 1)(random);
            mutant.text = original.substr(0, cut);
            mutant.what = "cut at byte " + std::to_string(cut);
            // Losing no more than a trailing newline leaves valid JSON, which the game may accept.
            // A shortened sound isn't required to stop it either.
            mutant.mustStop = isJson && !Json::accept(mutant.text);
            return mutant;
        }
        if (kind == Kind::Garbage) {
            if (isJson) {
                return std::nullopt;
            }
            mutant.text = original;
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, original.size() - 1)(random);
            // The run of bytes is capped at the file's end, so the size doesn't change: at byte 90
            // of a 100-byte file 10 bytes are overwritten, not 64.
            const std::size_t length = std::min<std::size_t>(original.size() - at, 64);
            for (std::size_t i = at; i < at + length; ++i) {
                mutant.text[i] = static_cast<char>(random());
            }
            mutant.what = std::to_string(length) + " random bytes at " + std::to_string(at);
            return mutant;
        }
        if (!isJson) {
            return std::nullopt;
        }
        // A shipped file that isn't valid JSON throws here, so the originals have to parse before
        // they can be broken.
        Json root = Json::parse(original);
        std::vector<Json*> values;
        CollectValues(root, values);
        switch (kind) {
            case Kind::WrongType: {
                Json** slot = Pick(values, random);
                if (slot == nullptr) {
                    return std::nullopt;
                }
                // The old value is described before it is overwritten; 60 characters keep a large
                // object or array from flooding the message.
                mutant.what = (*slot)->dump().substr(0, 60) + " made ";
                **slot = OtherKindThan(**slot, random);
                mutant.what += (*slot)->dump();
                break;
            }
            case Kind::MissingField: {
                std::vector<Member> members;
                CollectMembers(root, members);
                Member* member = Pick(members, random);
                if (member == nullptr) {
                    return std::nullopt;
                }
                mutant.what = "without \"" + member->key + "\"";
                member->object->erase(member->key);
                break;
            }
            case Kind::ExtremeNumber:
            case Kind::NonFinite: {
                std::vector<Json*> numbers;
                // Sifts the pointers, not the values, so the slot picked still leads into root.
                std::copy_if(values.begin(), values.end(), std::back_inserter(numbers),
                             [](const Json* value) { return value->is_number(); });
                Json** slot = Pick(numbers, random);
                if (slot == nullptr) {
                    return std::nullopt;
                }
                if (kind == Kind::ExtremeNumber) {
                    // 2147483648 and -2147483649 lie just outside a signed 32-bit integer, and
                    // 4294967296 is 2^32, which becomes 0 when cut to 32 bits. Others, such as 0,
                    // can be legal for a field, so mustStop stays false.
                    const std::array<Json, 9> extremes = {
                        Json(1e308), Json(-1e308), Json(2147483648.0), Json(-2147483649.0), Json(4294967296),
                        Json(-1),    Json(0),      Json(1e-45),        Json(-123456789)};
                    const Json& extreme = extremes[std::uniform_int_distribution<std::size_t>(0, 8)(random)];
                    mutant.what = (*slot)->dump() + " made " + extreme.dump();
                    **slot = extreme;
                    break;
                }
                // NaN and Infinity aren't JSON tokens, while 1e999 is well-formed but too large
                // for a double. A Json value would dump a non-finite number as null, so these go
                // in as raw text.
                const std::array<const char*, 5> raws = {"NaN", "Infinity", "-Infinity", "1e999", "-1e999"};
                const std::string raw = raws[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
                mutant.what = (*slot)->dump() + " made " + raw;
                mutant.text = WithRawValue(root, **slot, raw);
                mutant.mustStop = true;
                // Returns here because the text is finished; the dump at the end of the method
                // would write the placeholder instead.
                return mutant;
            }
            case Kind::MissingReference:
            case Kind::ClimbingPath:
            case Kind::AbsolutePath: {
                std::vector<Json*> paths;
                std::copy_if(values.begin(), values.end(), std::back_inserter(paths),
                             [](const Json* value) { return IsFilePath(*value); });
                Json** slot = Pick(paths, random);
                if (slot == nullptr) {
                    return std::nullopt;
                }
                const std::string path = (*slot)->get<std::string>();
                std::string replacement;
                if (kind == Kind::MissingReference) {
                    // The folder and the extension stay, so just the file is missing:
                    // "levels/gates.json" becomes "levels/no_such_gates.json".
                    replacement = fs::path(path).parent_path().string() + "/no_such_" +
                                  fs::path(path).filename().string();
                    mutant.mustSay = {file, replacement};
                } else if (kind == Kind::ClimbingPath) {
                    // The outside folder holds a true copy of every file: only refusing the path stops the
                    // game. From the data folder ("<sweep>/workerN/data") up to "<sweep>/outside", at the top
                    // or from inside the folder the path names.
                    const fs::path parent = fs::path(path).parent_path();
                    // Two steps lead from the data folder up to the sweep folder, and one more
                    // undoes each folder in the path. For "templates/a/b.json" the climb is four
                    // steps, giving "templates/a/../../../../outside/templates/a/b.json".
                    std::string climb = "../../";
                    for (auto part = parent.begin(); part != parent.end(); ++part) {
                        climb += "../";
                    }
                    // The first form can be told by how the path begins; the second begins with an
                    // ordinary folder and shows that it leaves the data folder when its ".." parts
                    // are worked out.
                    replacement = random() % 2 == 0 ? "../../outside/" + path
                                                    : fs::path(path).parent_path().string() + "/" + climb +
                                                          "outside/" + path;
                    mutant.mustSay = {file, "inside the data folder"};
                } else {
                    // The target exists and matches the shipped file, so a game that merely tested
                    // for existence would play on and be reported.
                    replacement = (_outside / path).string();
                    mutant.mustSay = {file, "inside the data folder"};
                }
                mutant.what = "\"" + path + "\" made \"" + replacement + "\"";
                **slot = replacement;
                mutant.mustStop = true;
                break;
            }
            case Kind::NestedCycle: {
                // The new child goes into an object's "children", so a file with another kind of
                // root can't take part.
                if (!IsTemplateFile(file) || !root.is_object()) {
                    return std::nullopt;
                }
                std::vector<Json*> paths;
                std::copy_if(values.begin(), values.end(), std::back_inserter(paths), [](const Json* value) {
                    return IsFilePath(*value) && IsTemplateFile(value->get<std::string>());
                });
                // A coin is tossed first. The file nests itself on one side of it, and also when
                // it names no template or the one picked is the file itself.
                Json** slot = random() % 2 == 0 ? Pick(paths, random) : nullptr;
                if (slot != nullptr && (*slot)->get<std::string>() != file) {
                    // This file nests another, and that one is made to nest this one.
                    mutant.secondFile = (*slot)->get<std::string>();
                    mutant.what = "\"" + mutant.secondFile + "\" made to nest this file, which nests it";
                    return mutant;  // the texts are filled in by the caller, who has the second file
                }
                // operator[] adds "children" when it is missing, and push_back turns that null
                // into an array. Adding a key can move the root's members, after which the
                // pointers in values are stale; they aren't used again.
                root["children"].push_back(Json{{"name", "Again"}, {"template", file}});
                mutant.what = "nests itself";
                mutant.mustStop = true;
                mutant.mustSay = {file, "no cycle"};
                break;
            }
            case Kind::DeepNesting: {
                std::string opening;
                std::string closing;
                std::string inner;
                if (IsTemplateFile(file) && root.is_object()) {
                    // Built as text, since a Json tree this deep would send the recursive dump
                    // 100000 levels down in the test itself. An opening is 13 characters and a
                    // closing 2, which comes to 1.5 million characters in all.
                    for (int i = 0; i < DEEP; ++i) {
                        opening += "{\"children\":[";
                        closing += "]}";
                    }
                    inner = "{}";
                    // A null child holds the place that WithRawValue fills; the file's own
                    // children stay before it.
                    root["children"].push_back(nullptr);
                    mutant.what = std::to_string(DEEP) + " children deep";
                    mutant.text = WithRawValue(root, root["children"].back(), opening + inner + closing);
                } else {
                    Json** slot = Pick(values, random);
                    if (slot == nullptr) {
                        return std::nullopt;
                    }
                    opening.assign(DEEP, '[');
                    closing.assign(DEEP, ']');
                    // Taken now, because WithRawValue overwrites the slot with its placeholder.
                    // The value ends up in the innermost array, so the JSON stays well-formed.
                    inner = (*slot)->dump();
                    mutant.what =
                        (*slot)->dump().substr(0, 60) + " inside " + std::to_string(DEEP) + " arrays";
                    mutant.text = WithRawValue(root, **slot, opening + inner + closing);
                }
                return mutant;
            }
            default:
                // Truncated and Garbage have returned before the switch. A kind without a case
                // would end here and yield no mutants.
                return std::nullopt;
        }
        // Shared end of the cases that edit root. The whole file is written anew with an indent of
        // 2, so it can differ from the shipped text in whitespace as well.
        mutant.text = root.dump(2);
        return mutant;
    }

private:
    fs::path _outside;
};

/* RUNNING THE GAME */

struct Outcome {
    bool timedOut = false;
    // The raw value from waitpid, to be read through the wait macros; -1 means that the game
    // couldn't be started.
    int status = 0;
    std::string out;
    std::string err;
    double seconds = 0.0;
};

Outcome RunGame(const fs::path& data, const std::string& scene, const fs::path& prefs, const fs::path& logs) {
    // The names are fixed, so two runs at the same time need different log folders.
    const std::string outFile = (logs / "out.txt").string();
    const std::string errFile = (logs / "err.txt").string();
    std::vector<std::string> arguments = {
        THRONGWAY_BINARY,       "--headless", "--scene", scene,            "--autoplay",   "--frames",
        std::to_string(FRAMES), "--seed",     "1",       "--prefs",        prefs.string(), "--data",
        data.string()};
    std::vector<char*> argv;
    // argv points into the strings of arguments, so that vector must stay as it is until the spawn
    // is done. The list has to end with a null pointer.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files rather than pipes: a game that prints a great deal can't block on a full pipe while
    // the parent waits for it to end.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn returns the error number itself. The -1 set on failure is neither an exit nor a
    // signal, so Judge reports "exited with -1".
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        outcome.status = -1;
        posix_spawn_file_actions_destroy(&actions);
        return outcome;
    }
    posix_spawn_file_actions_destroy(&actions);
    for (;;) {
        // WNOHANG returns at once while the child runs, which lets this loop watch the time limit.
        const pid_t done = waitpid(pid, &outcome.status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (std::chrono::steady_clock::now() - start > RUN_LIMIT) {
            // The waitpid that follows reaps the killed child and fills in its status. Judge looks
            // at timedOut first, or this SIGKILL would be reported as a crash.
            kill(pid, SIGKILL);
            waitpid(pid, &outcome.status, 0);
            outcome.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.out = ReadBytes(outFile);
    outcome.err = ReadBytes(errFile);
    return outcome;
}

// What is wrong with how the game took the mutant, or "".
std::string Judge(const Mutant& mutant, const Outcome& outcome) {
    if (outcome.timedOut) {
        return "hung";
    }
    if (WIFSIGNALED(outcome.status)) {
        return "crashed with signal " + std::to_string(WTERMSIG(outcome.status));
    }
    const int code = WIFEXITED(outcome.status) ? WEXITSTATUS(outcome.status) : -1;
    // Looked for before the exit code, because a report of undefined behaviour ("runtime error:")
    // can come from a program that carries on and exits with 0.
    for (const char* sign : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "terminate called"}) {
        if (outcome.err.find(sign) != std::string::npos || outcome.out.find(sign) != std::string::npos) {
            return std::string("reported ") + sign;
        }
    }
    if (code != 0 && code != 2) {
        return "exited with " + std::to_string(code);
    }
    // Exit code 0 ends the check here: mustSay concerns the message of a game that stopped.
    if (code == 0) {
        return mutant.mustStop ? "played on as if nothing were wrong" : "";
    }
    // The prefix must stand at the very start of stderr, so other output ahead of the message is a
    // fault as well.
    if (outcome.err.rfind("throngway: ", 0) != 0) {
        return "stopped without a message of its own";
    }
    for (const std::string& word : mutant.mustSay) {
        if (outcome.err.find(word) == std::string::npos) {
            return "stopped without naming \"" + word + "\"";
        }
    }
    std::set<std::string> lines;
    std::istringstream err(outcome.err);
    for (std::string line; std::getline(err, line);) {
        // insert reports false for a line already seen. Empty lines are treated alike: two of them
        // count as a repeat.
        if (!lines.insert(line).second) {
            return "repeated the line \"" + line + "\"";
        }
    }
    return "";
}

/* THE SWEEP */

class DataMutationTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "throngway-mutations-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so pattern is read into _folder after the
        // call. If it fails, the assertion leaves SetUp and the test body is skipped.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        _shipped = THRONGWAY_DEFAULT_DATA_DIR;
        fs::copy(_shipped, _folder / "outside", fs::copy_options::recursive);
        for (int worker = 0; worker < WORKERS; ++worker) {
            fs::create_directories(WorkerFolder(worker));
            fs::copy(_shipped, WorkerFolder(worker) / "data", fs::copy_options::recursive);
        }
        // A store per level, so that a mutated level is the one played.
        for (int level = 0; level < 15; ++level) {
            // Levels 0 to 14 match the range that LevelFor returns. The test copies the matching
            // store for each run, so these stay unplayed.
            auto store = PersistentStore::Open(StoreOf(level).string());
            store->SetInt("SelectLevel", level);
            store->SetInt("UnLockedLevels", level);
            store->SetInt("TutorialIsShown", 1);
        }
        CollectReachedFiles();
    }

    void TearDown() override {
        // With an error code remove_all doesn't throw, so a failed clean-up leaves the result of
        // the test alone.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    fs::path WorkerFolder(int worker) const { return _folder / ("worker" + std::to_string(worker)); }
    fs::path StoreOf(int level) const { return _folder / ("store" + std::to_string(level) + ".db"); }

    // The scene a file's mutant is played in: the gameplay scene, unless only another scene reaches the
    // file through its references (the free-roam plaza's clips, the menus' templates).
    std::string SceneFor(const std::string& file) const {
        // The map runs in name order. Finding the gameplay scene ends the search; among several
        // others the last one wins, and a file that no scene reaches keeps this default.
        std::string found = "CoreScene_Demo";
        for (const auto& [scene, reached] : _reachedByScene) {
            if (reached.count(file) != 0) {
                if (scene == "CoreScene_Demo") {
                    return scene;
                }
                found = scene;
            }
        }
        return found;
    }

    // Every shipped file that a scene's file names, directly or through the files it names.
    void CollectReachedFiles() {
        for (const fs::directory_entry& entry : fs::directory_iterator(_shipped / "scenes")) {
            const std::string scene = entry.path().stem().string();
            std::set<std::string>& reached = _reachedByScene[scene];
            std::vector<std::string> pending = {"scenes/" + entry.path().filename().string()};
            while (!pending.empty()) {
                const std::string file = pending.back();
                pending.pop_back();
                // insert is false for a file seen before, which ends the walk when files name each
                // other in a circle. Sounds and paths to absent files are recorded as reached but
                // not opened.
                if (!reached.insert(file).second || file.size() < 5 || file.substr(file.size() - 5) != ".json" ||
                    !fs::exists(_shipped / file)) {
                    continue;
                }
                // Parsing without exceptions gives a discarded value for bad JSON, in which
                // CollectPaths finds nothing.
                Json root = Json::parse(ReadBytes(_shipped / file), nullptr, false);
                CollectPaths(root, pending);
            }
        }
    }

    // Unlike CollectValues it tests the node it is given as well, the root included.
    static void CollectPaths(const Json& node, std::vector<std::string>& out) {
        if (IsFilePath(node)) {
            out.push_back(node.get<std::string>());
        }
        if (node.is_structured()) {
            for (const Json& child : node) {
                CollectPaths(child, out);
            }
        }
    }

    // The level a file's mutant is played on: its own for a level file, else one picked by the name.
    int LevelFor(const std::string& file) const {
        if (file.rfind("levels/level_", 0) == 0) {
            // The prefix is 13 characters long, and atoi stops at the dot: "levels/level_3.json"
            // gives 3, so level 2 counted from 0. A name without a number gives 0 - 1, which clamp
            // raises to 0.
            return std::clamp(std::atoi(file.c_str() + 13) - 1, 0, 14);
        }
        // The level depends on the name and not on the seed, so a file keeps its level when the
        // seed changes.
        return static_cast<int>(std::hash<std::string>{}(file) % 15);
    }

    std::vector<Mutant> MakeMutants(int perKind, unsigned seed) const {
        const Mutator mutator(_folder / "outside");
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_shipped)) {
            if (entry.is_regular_file()) {
                files.push_back(fs::relative(entry.path(), _shipped).string());
            }
        }
        // Directory iteration has no set order; sorting makes the order of the mutants and of the
        // report repeatable.
        std::sort(files.begin(), files.end());
        std::vector<Mutant> mutants;
        for (const std::string& file : files) {
            const std::string original = ReadBytes(_shipped / file);
            // With a generator per file, adding or removing a data file doesn't shift the draws
            // for the others. Within a file the kinds share it, so seeing a mutant again takes the
            // same THRONGWAY_MUTATIONS as well as the same seed.
            std::mt19937 random(seed ^ static_cast<unsigned>(std::hash<std::string>{}(file)));
            for (const auto& [kind, name] : KIND_NAMES) {
                for (int i = 0; i < perKind; ++i) {
                    std::optional<Mutant> mutant = mutator.Make(kind, file, original, random);
                    if (mutant && !mutant->secondFile.empty()) {
                        FillTwoFileCycle(*mutant, original);
                    }
                    if (mutant) {
                        mutants.push_back(std::move(*mutant));
                    }
                }
            }
        }
        return mutants;
    }

    // This file keeps its content; the template it nests is given a child that nests this file.
    void FillTwoFileCycle(Mutant& mutant, const std::string& original) const {
        mutant.text = original;
        Json second = Json::parse(ReadBytes(_shipped / mutant.secondFile));
        // If a.json nests b.json, b.json gets a child "Back" that nests a.json, so loading either
        // one leads round to itself.
        second["children"].push_back(Json{{"name", "Back"}, {"template", mutant.file}});
        mutant.secondText = second.dump(2);
        mutant.mustStop = true;
        // Replaces the file name that Make asked for: the cycle runs through both files, and the
        // message may name either.
        mutant.mustSay = {"no cycle"};
    }

    fs::path _folder;
    fs::path _shipped;
    // Filled in SetUp before the threads start and then just read by them through SceneFor, so it
    // needs no lock.
    std::map<std::string, std::set<std::string>> _reachedByScene;
};

TEST_F(DataMutationTest, EveryBrokenDataFileStopsTheGameWithAClearMessageOrIsTaken) {
    const int perKind = EnvironmentNumber("THRONGWAY_MUTATIONS", 1);
    const unsigned seed = static_cast<unsigned>(EnvironmentNumber("THRONGWAY_MUTATION_SEED", 20261230));
    const std::vector<Mutant> mutants = MakeMutants(perKind, seed);
    ASSERT_FALSE(mutants.empty());

    struct Result {
        // Points into mutants, which is const and outlives the results.
        const Mutant* mutant;
        Outcome outcome;
        std::string fault;
    };
    // Sized up front: a worker writes to the slots of the indices it drew, so no slot has two
    // writers and the vector doesn't move.
    std::vector<Result> results(mutants.size());
    std::atomic<std::size_t> next{0};
    auto work = [&](int worker) {
        const fs::path data = WorkerFolder(worker) / "data";
        const fs::path prefs = WorkerFolder(worker) / "store.db";
        // The atomic increment hands an index to a single worker. The counter runs past the end
        // once per worker, and the comparison ends that worker's loop.
        for (std::size_t i = next++; i < mutants.size(); i = next++) {
            const Mutant& mutant = mutants[i];
            WriteBytes(data / mutant.file, mutant.text);
            if (!mutant.secondFile.empty()) {
                WriteBytes(data / mutant.secondFile, mutant.secondText);
            }
            // A journal left by the run before belongs to the store being replaced, so it goes
            // first.
            fs::remove(prefs.string() + "-journal");
            // A fresh store per run, because the game can write to the one it is given.
            fs::copy_file(StoreOf(LevelFor(mutant.file)), prefs, fs::copy_options::overwrite_existing);
            results[i].mutant = &mutant;
            results[i].outcome = RunGame(data, SceneFor(mutant.file), prefs, WorkerFolder(worker));
            results[i].fault = Judge(mutant, results[i].outcome);
            // Restored from the shipped folder, so the next mutant is again the one change in this
            // copy.
            fs::copy_file(_shipped / mutant.file, data / mutant.file, fs::copy_options::overwrite_existing);
            if (!mutant.secondFile.empty()) {
                fs::copy_file(_shipped / mutant.secondFile, data / mutant.secondFile,
                              fs::copy_options::overwrite_existing);
            }
        }
    };
    std::vector<std::thread> workers;
    for (int worker = 0; worker < WORKERS; ++worker) {
        workers.emplace_back(work, worker);
    }
    for (std::thread& worker : workers) {
        // From here on a single thread reads the results, and failures are raised in the order of
        // the mutants, whichever worker finished first.
        worker.join();
    }

    // The figures per kind of mutation, and every fault with what it takes to see it again.
    std::map<std::string, std::array<int, 3>> figures;  // stopped, played on, faulty
    double longest = 0.0;
    // Outside _folder, so the faulty files are still there after TearDown.
    const fs::path kept = fs::temp_directory_path() / "throngway-mutation-faults";
    int faults = 0;
    for (const Result& result : results) {
        const int code = WIFEXITED(result.outcome.status) ? WEXITSTATUS(result.outcome.status) : -1;
        std::array<int, 3>& row = figures[KIND_NAMES.at(result.mutant->kind)];
        // A fault goes into column 2 whatever the exit code; otherwise code 2 goes into column 0,
        // and the rest, which Judge let through with 0, into column 1.
        ++row[!result.fault.empty() ? 2 : code == 2 ? 0 : 1];
        longest = std::max(longest, result.outcome.seconds);
        if (result.fault.empty()) {
            continue;
        }
        fs::create_directories(kept);
        // The number in front keeps faults in files of one name apart, as in "1-gates.json" and
        // "2-gates.json".
        const fs::path copy =
            kept / (std::to_string(++faults) + "-" + fs::path(result.mutant->file).filename().string());
        WriteBytes(copy, result.mutant->text);
        ADD_FAILURE() << result.mutant->file << " (" << KIND_NAMES.at(result.mutant->kind) << ": "
                      << result.mutant->what.substr(0, 200) << "): " << result.fault << "; kept as " << copy
                      << "\n"
                      << result.outcome.err.substr(0, 600);
    }
    std::vector<const Result*> slowest;
    for (const Result& result : results) {
        slowest.push_back(&result);
    }
    // Sorts pointers, so results keeps its order and the outcomes with their captured output
    // aren't moved.
    std::sort(slowest.begin(), slowest.end(),
              [](const Result* a, const Result* b) { return a->outcome.seconds > b->outcome.seconds; });
    // The seed is printed so that the run can be repeated through THRONGWAY_MUTATION_SEED.
    std::cout << "[ mutations ] " << mutants.size() << " runs, seed " << seed << ", longest " << longest
              << " s\n";
    for (std::size_t i = 0; i < std::min<std::size_t>(3, slowest.size()); ++i) {
        std::cout << "[ mutations ] slow: " << slowest[i]->outcome.seconds << " s, "
                  << slowest[i]->mutant->file << " (" << KIND_NAMES.at(slowest[i]->mutant->kind) << ")\n";
    }
    for (const auto& [name, row] : figures) {
        std::cout << "[ mutations ] " << name << ": " << row[0] << " stopped, " << row[1] << " played on, "
                  << row[2] << " faulty\n";
    }
}

}  // namespace
}  // namespace tw
