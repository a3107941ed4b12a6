/*
 * Makes live copies of an object hierarchy and puts them in a scene. Cloning takes two passes: the
 * first copies the tree and records which copy stands for which original, the second uses that
 * table to point the copied fields at the copies. `Instantiate` gets a clone from the engine's
 * stock or makes a new one, poses it if asked, and hands it to the scene that adopts it.
 */
#include "platform/assets/Instantiate.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace tw {

// A cloned behaviour with its type, kept so the second pass needs neither a tree walk nor another
// registry look-up.
struct TemplateCloner::Copied {
    Behaviour* behaviour;
    const TypeInfo* type;
};

// Copies one object, then its behaviours, then its children by recursion. Behaviour fields may
// still refer to the original's objects on return; `Clone` mends them afterwards.
std::unique_ptr<SceneObject> TemplateCloner::CopyTree(const SceneObject& original, RemapTable& table,
                                                      std::vector<Copied>& behaviours) {
    auto copy = std::make_unique<SceneObject>(original.Name());
    table.Add(original, *copy);
    copy->_activeSelf = original._activeSelf;
    copy->_localPosition = original._localPosition;
    copy->_localRotation = original._localRotation;
    copy->_localScale = original._localScale;
    copy->_behaviours.reserve(original._behaviours.size());
    copy->_children.reserve(original._children.size());
    const TypeRegistry& registry = TypeRegistry::Global();
    for (const auto& behaviour : original._behaviours) {
        std::unique_ptr<Behaviour> clone = registry.Clone(*behaviour);
        if (!clone) {
            Log::Error("Cannot clone a behaviour whose type is not registered", &original);
            continue;
        }
        // Behaviours go in the table beside the objects, because a `Ref` field may name either.
        table.Add(*behaviour, *clone);
        // The raw pointer has to be taken before the move below empties `clone`; it stays good
        // because the move hands over ownership without moving the behaviour.
        behaviours.push_back(Copied{clone.get(), registry.Of(*behaviour)});  // the clone's type too
        copy->_behaviours.push_back(std::move(clone));
        copy->_behaviours.back()->Attach(*copy);
    }
    for (const auto& child : original._children) {
        AttachChild(*copy, CopyTree(*child, table, behaviours));
    }
    return copy;
}

namespace {

/// Objects and behaviours of a hierarchy, so a clone's tables are sized once.
std::size_t CountNodes(const SceneObject& object, std::size_t& behaviours) {
    std::size_t count = 1;
    behaviours += object.BehaviourCount();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        count += CountNodes(*object.Child(i), behaviours);
    }
    return count;
}

}  // namespace

std::unique_ptr<SceneObject> TemplateCloner::Clone(const SceneObject& original) {
    std::size_t behaviourCount = 0;
    const std::size_t objectCount = CountNodes(original, behaviourCount);
    RemapTable table;
    table.Reserve(objectCount + behaviourCount);
    std::vector<Copied> behaviours;
    behaviours.reserve(behaviourCount);
    std::unique_ptr<SceneObject> copy = CopyTree(original, table, behaviours);
    // This waits for the whole tree, as a field may refer to an object copied later than its
    // owner. A `Ref` whose target is not in the table, such as one outside the hierarchy, is left
    // as it is.
    for (const Copied& copied : behaviours) {
        copied.type->RemapFields(copied.type->Self(*copied.behaviour), table);
    }
    return copy;
}

// Links the child both ways but sets the scene on the child alone, not on its descendants.
void TemplateCloner::AttachChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    child->_parent = &parent;
    child->_scene = parent._scene;
    parent._children.push_back(std::move(child));
}

namespace {

Scene& SceneFor(SceneObject* parent) {
    // A parent that belongs to no scene is treated like no parent: the active scene is used.
    return parent != nullptr && parent->GetScene() != nullptr ? *parent->GetScene() : Engine::Current().ActiveScene();
}

/// A clone made ahead when the engine's stock holds one, a fresh one otherwise: the two are alike.
std::unique_ptr<SceneObject> CloneOf(const SceneObject& original) {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->Stock().Take(original) : TemplateCloner::Clone(original);
}

}  // namespace

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    // The clone keeps the original's local pose, which now counts from `parent`.
    return SceneFor(parent).Adopt(CloneOf(original), parent);
}

SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    std::unique_ptr<SceneObject> clone = CloneOf(original);
    // The pose is set before the clone joins the scene, so its behaviours wake where it stands.
    if (parent != nullptr) {
        // `position` and `rotation` are in world space, while the clone stores its pose relative
        // to the parent. Under an unrotated parent at (10, 0, 0) with scale 1, position (12, 0, 0)
        // becomes (2, 0, 0) locally. The 1 in the `Vec4` makes the parent's translation count.
        const Mat4 toLocal = glm::inverse(parent->LocalToWorld());
        clone->SetLocalPose(Vec3(toLocal * Vec4(position, 1.0f)),
                            glm::normalize(glm::inverse(parent->Rotation()) * rotation));
    } else {
        clone->SetLocalPose(position, rotation);
    }
    return SceneFor(parent).Adopt(std::move(clone), parent);
}

}  // namespace tw
