/*
 * Answers which clip a state plays by looking in this table's own entry for the state's slot and
 * then asking the base, which may be another table. Set fills or clears an entry and moves the
 * shared edit count, so that animators drop the clips they kept.
 */
#include "platform/animation/AnimatorOverrideController.h"

namespace tw {

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::Over(
    std::shared_ptr<const RuntimeController> base) {
    if (!base) {
        return nullptr;
    }
    return std::shared_ptr<AnimatorOverrideController>(new AnimatorOverrideController(std::move(base)));
}

// The members are initialised in declaration order, as each reads the one before: the base gives
// the graph, and the graph the slot count.
AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<const RuntimeController> base)
    : _base(std::move(base)), _graph(&_base->Graph()), _clips(_graph->SlotCount()) {}

bool AnimatorOverrideController::Set(std::string_view slot, std::shared_ptr<const AnimationClip> clip) {
    const int index = Graph().FindSlot(slot);
    if (index < 0) {
        return false;
    }
    _clips[static_cast<std::size_t>(index)] = std::move(clip);
    CountClipEdit();
    return true;
}

bool AnimatorOverrideController::Set(std::string_view slot, const AssetRef<AnimationClip>& clip) {
    // Clips are only ever made shared (loaded or read through FromJson), so the asset can share itself.
    return Set(slot, clip ? clip->shared_from_this() : nullptr);
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::Get(std::string_view slot) const {
    const int index = Graph().FindSlot(slot);
    return index < 0 ? nullptr : _clips[static_cast<std::size_t>(index)];
}

const std::shared_ptr<const AnimationClip>& AnimatorOverrideController::ClipOf(std::size_t state) const {
    const int slot = _graph->States()[state].slot;
    // A state without a slot has -1 here, which must not reach the index.
    if (slot >= 0 && _clips[static_cast<std::size_t>(slot)]) {
        return _clips[static_cast<std::size_t>(slot)];
    }
    return _base->ClipOf(state);
}

}  // namespace tw
