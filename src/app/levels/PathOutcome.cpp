/*
 * Ranks the records of finished games and carries them as JSON text. Beats orders two outcomes,
 * leaning on Margin when both were won. Serialize and Deserialize form a pair: they must agree on
 * the keys and on the order inside each small array, because fights and samples are read back by
 * position. Text that does not parse or fit comes back as an unplayed outcome, not as an
 * exception.
 */
#include "app/levels/PathOutcome.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <tuple>

namespace tw {

// Starts from the men at the end and lowers that to the smallest menAfter: fights ending with 12
// and 20 men and 30 at the finish give 12.
int PathOutcome::Margin() const {
    if (!won) {
        return 0;
    }
    int margin = menAtEnd;
    for (const FightRecord& fight : fights) {
        margin = std::min(margin, fight.menAfter);
    }
    return margin;
}

bool PathOutcome::Beats(const PathOutcome& other) const {
    if (won != other.won) {
        return won;
    }
    if (won) {
        // Tuples compare left to right, so the final count matters only between equal margins. The
        // comparison is strict: of two equal games neither beats the other.
        return std::make_tuple(Margin(), menAtEnd) > std::make_tuple(other.Margin(), other.menAtEnd);
    }
    // The number of fights met outweighs distance: a loss in the second fight ranks above a loss
    // after one fight, whatever their reachedZ.
    const auto progress = [](const PathOutcome& outcome) {
        return std::make_tuple(outcome.fights.size(), outcome.reachedZ, outcome.menAtEnd);
    };
    return progress(*this) > progress(other);
}

std::string PathOutcome::Serialize() const {
    nlohmann::json fightList = nlohmann::json::array();
    for (const FightRecord& fight : fights) {
        fightList.push_back({fight.name, fight.menBefore, fight.menAfter});
    }
    nlohmann::json traceList = nlohmann::json::array();
    for (const CrowdSample& sample : trace) {
        traceList.push_back({sample.z, sample.men});
    }
    return nlohmann::json{{"path", path},        {"won", won},        {"played", played},
                          {"end", end},          {"leaves", leaves},  {"planned", leavesAsPlanned},
                          {"fights", fightList}, {"men", menAtEnd},   {"gems", gems},
                          {"z", reachedZ},       {"trace", traceList}}
        .dump();
}

PathOutcome PathOutcome::Deserialize(const std::string& text) {
    PathOutcome outcome;
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        outcome.path = json.at("path").get<std::uint64_t>();
        outcome.won = json.at("won").get<bool>();
        outcome.played = json.at("played").get<bool>();
        outcome.end = json.at("end").get<std::string>();
        outcome.leaves = json.at("leaves").get<std::vector<int>>();
        outcome.leavesAsPlanned = json.at("planned").get<bool>();
        for (const nlohmann::json& fight : json.at("fights")) {
            outcome.fights.push_back(
                FightRecord{fight.at(0).get<std::string>(), fight.at(1).get<int>(), fight.at(2).get<int>()});
        }
        outcome.menAtEnd = json.at("men").get<int>();
        outcome.gems = json.at("gems").get<int>();
        outcome.reachedZ = json.at("z").get<float>();
        for (const nlohmann::json& sample : json.at("trace")) {
            outcome.trace.push_back(CrowdSample{sample.at(0).get<float>(), sample.at(1).get<int>()});
        }
    } catch (const nlohmann::json::exception&) {
        // A failure can come halfway through the fields, so everything read so far is dropped and
        // no half-filled record gets out.
        outcome = PathOutcome();
        outcome.played = false;
        outcome.end = "the game process died before it told its outcome";
    }
    return outcome;
}

std::string DescribePath(std::uint64_t path, int gates) {
    if (gates == 0) {
        return "-";
    }
    std::string text;
    for (int gate = 0; gate < gates; ++gate) {
        // The lowest bit is the first gate and the first letter: path 6 (binary 0110) with four
        // gates reads "LRRL".
        text += ((path >> gate) & 1u) != 0 ? 'R' : 'L';
    }
    return text;
}

}  // namespace tw
