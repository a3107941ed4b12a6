#include "platform/ui/UiRegistry.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <numeric>

namespace tw {
namespace {

const Canvas* NearestCanvas(const SceneObject& object, const SceneObject*& canvasObject) {
    for (const SceneObject* above = &object; above != nullptr; above = above->Parent()) {
        if (const Canvas* canvas = above->GetBehaviour<Canvas>()) {
            canvasObject = above;
            return canvas;
        }
    }
    return nullptr;
}

std::uint32_t IndexAmongSiblings(const SceneObject& object) {
    if (const SceneObject* parent = object.Parent()) {
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            if (parent->Child(i) == &object) {
                return static_cast<std::uint32_t>(i);
            }
        }
        return 0;
    }
    if (const Scene* scene = object.GetScene()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (scene->Root(i) == &object) {
                return static_cast<std::uint32_t>(i);
            }
        }
    }
    return 0;
}

std::uint32_t SceneRank(const SceneObject& object) {
    Engine* engine = Engine::TryCurrent();
    if (engine != nullptr && object.GetScene() == &engine->PersistentScene()) {
        return 0;
    }
    return 1;
}

// The object's place in a depth-first walk: its scene's rank, then its and its ancestors' indices
// among their siblings from the root down. A parent's path is a prefix of its children's, so it sorts
// before them.
void AppendPath(const SceneObject& object, std::vector<std::uint32_t>& out) {
    const std::size_t start = out.size();
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        out.push_back(IndexAmongSiblings(*at));
    }
    const SceneObject* root = &object;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    out.push_back(SceneRank(*root));
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

// Sort keys: canvas sort order (biased to stay unsigned), the canvas's path, a separator, the object's
// path, a separator, the part. Paths of one length-prefix compare as a walk would visit them because
// each is closed by a separator smaller than any index.
constexpr std::uint32_t SEPARATOR = 0;

void AppendKey(const UiEntry& entry, std::vector<std::uint32_t>& out) {
    out.push_back(static_cast<std::uint32_t>(entry.canvas->SortOrder()) ^ 0x80000000u);
    const std::size_t canvasStart = out.size();
    AppendPath(*entry.canvasObject, out);
    for (std::size_t i = canvasStart; i < out.size(); ++i) {
        ++out[i];  // indices from 1, so the separator sorts first
    }
    out.push_back(SEPARATOR);
    const std::size_t objectStart = out.size();
    AppendPath(*entry.object, out);
    for (std::size_t i = objectStart; i < out.size(); ++i) {
        ++out[i];
    }
    out.push_back(SEPARATOR);
    out.push_back(static_cast<std::uint32_t>(entry.part));
}

}  // namespace

UiRegistry* UiRegistry::Current() {
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) {
        return nullptr;
    }
    UISystem* system = engine->FindSystem<UISystem>();
    return system != nullptr ? &system->Elements() : nullptr;
}

void UiRegistry::Add(Behaviour& component, UiPart part) {
    Remove(component);
    _members.push_back(Member{&component, part});
}

void UiRegistry::Remove(const Behaviour& component) {
    std::erase_if(_members, [&](const Member& member) { return member.component == &component; });
}

const std::vector<UiEntry>& UiRegistry::BottomToTop() {
    std::vector<UiEntry> entries;
    entries.reserve(_members.size());
    for (const Member& member : _members) {
        const SceneObject& object = member.component->GetSceneObject();
        UiEntry entry{member.component, member.part, &object, nullptr, nullptr};
        entry.canvas = NearestCanvas(object, entry.canvasObject);
        if (entry.canvas != nullptr && entry.canvas->IsActiveAndEnabled()) {
            entries.push_back(entry);
        }
    }
    _keys.clear();
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // each entry's key in _keys
    ranges.reserve(entries.size());
    for (const UiEntry& entry : entries) {
        const std::size_t start = _keys.size();
        AppendKey(entry, _keys);
        ranges.emplace_back(start, _keys.size());
    }
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(_keys.begin() + static_cast<std::ptrdiff_t>(ranges[a].first),
                                            _keys.begin() + static_cast<std::ptrdiff_t>(ranges[a].second),
                                            _keys.begin() + static_cast<std::ptrdiff_t>(ranges[b].first),
                                            _keys.begin() + static_cast<std::ptrdiff_t>(ranges[b].second));
    });
    _ordered.clear();
    for (const std::size_t index : order) {
        _ordered.push_back(entries[index]);
    }
    return _ordered;
}

}  // namespace tw
