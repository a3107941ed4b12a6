#pragma once
// Cloning templates and scene objects into a scene.

#include "platform/assets/AssetRef.h"
#include "platform/scene/SceneObject.h"

#include <memory>

namespace tw {

class Scene;

/// Makes deep copies of hierarchies: every object with its name, active flag and local pose,
/// every registered behaviour with its serialized fields; references that pointed inside the
/// original point at the matching object of the copy, references outside it stay as they were.
class TemplateCloner {
public:
    static std::unique_ptr<SceneObject> Clone(const SceneObject& original);
    /// Adds a detached child to a detached hierarchy (used while building templates).
    static void AttachChild(SceneObject& parent, std::unique_ptr<SceneObject> child);

private:
    struct Copied;
    static std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, RemapTable& table,
                                                 std::vector<Copied>& behaviours);
};

/// Clones `original` under `parent` (or at the root of the active scene), its own local pose
/// taken relative to the new parent. The clone's behaviours wake before this returns.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
/// Clones `original` at a world pose, under `parent` or at the root of the active scene.
SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);

/// Clones a template and returns the T on the clone's root (null when the template is unset).
template <class T>
T* Instantiate(const TemplateRef<T>& prototype, SceneObject* parent = nullptr) {
    if (!prototype) {
        return nullptr;
    }
    SceneObject& clone = Instantiate(*prototype.Root(), parent);
    if constexpr (std::is_same_v<T, SceneObject>) {
        return &clone;
    } else {
        return clone.GetBehaviour<T>();
    }
}

template <class T>
T* Instantiate(const TemplateRef<T>& prototype, const Vec3& position, const Quat& rotation,
               SceneObject* parent = nullptr) {
    if (!prototype) {
        return nullptr;
    }
    SceneObject& clone = Instantiate(*prototype.Root(), position, rotation, parent);
    if constexpr (std::is_same_v<T, SceneObject>) {
        return &clone;
    } else {
        return clone.GetBehaviour<T>();
    }
}

}  // namespace tw
