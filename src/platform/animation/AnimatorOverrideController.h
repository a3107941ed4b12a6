#pragma once
// Clip override tables: which clip each slot of a controller plays, changed at run time.

#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetRef.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tw {

/// A per-animator table over a base controller (or over another table) that puts clips in the
/// controller's slots. A slot it leaves empty plays what the base plays. Changing an entry changes what
/// the states of that slot play from the animator's next sample on, without restarting them.
class AnimatorOverrideController final : public RuntimeController {
public:
    /// A table over `base` with every slot left to the base; null when `base` is null.
    static std::shared_ptr<AnimatorOverrideController> Over(std::shared_ptr<const RuntimeController> base);

    const RuntimeController& Base() const { return *_base; }

    /// Puts `clip` in the slot named `slot` (null gives the slot back to the base). False, and nothing
    /// changes, when the controller has no slot of that name.
    bool Set(std::string_view slot, std::shared_ptr<const AnimationClip> clip);
    bool Set(std::string_view slot, const AssetRef<AnimationClip>& clip);
    /// This table's own clip for the slot, or null.
    std::shared_ptr<const AnimationClip> Get(std::string_view slot) const;

    /* PLAYING */
    const AnimatorController& Graph() const override { return *_graph; }
    const std::shared_ptr<const AnimationClip>& ClipOf(std::size_t state) const override;

private:
    explicit AnimatorOverrideController(std::shared_ptr<const RuntimeController> base);

    std::shared_ptr<const RuntimeController> _base;
    // The base's graph never changes: held here, every animator's update reaches a state's slot
    // without asking each table down the chain for it.
    const AnimatorController* _graph;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;  // one per slot of the graph
};

}  // namespace tw
