#pragma once
// A first-in first-out pool of clones of one template.

#include "platform/assets/Instantiate.h"
#include "platform/log/Log.h"

#include <deque>

namespace tw {

/// Keeps idle clones of a template for reuse, so that short-lived objects (kill effects,
/// one-shot sound players) are not cloned and destroyed at every use. It grows by one clone for
/// each Get on an empty queue and never shrinks; it never activates, moves or destroys what it
/// holds: the caller activates what it takes and deactivates what it gives back.
template <class T>
class PoolOfObjects {
public:
    PoolOfObjects(TemplateRef<T> prefab, SceneObject* parentTransform)
        : _parentTransform(parentTransform), _prefab(std::move(prefab)) {}

    void Put(T* poolObj) { _poolOfFliers.emplace_back(poolObj); }

    /// The object returned longest ago, or a fresh clone when none is idle. Null only when the
    /// template is missing or carries no T.
    T* Get() {
        while (!_poolOfFliers.empty()) {
            Ref<T> next = _poolOfFliers.front();
            _poolOfFliers.pop_front();
            if (T* object = next.Get()) {
                return object;  // objects destroyed with their parent are skipped
            }
        }
        return Create();
    }

    std::size_t IdleCount() const { return _poolOfFliers.size(); }

private:
    T* Create() {
        if (!_prefab) {
            Log::Error("The pool has no template to clone");
            return nullptr;
        }
        T* clone = Instantiate(_prefab, _parentTransform.Get());
        if (clone == nullptr) {
            Log::Error("The pool's template \"" + _prefab.Path() + "\" has nothing to pool on its root");
        }
        return clone;
    }

    std::deque<Ref<T>> _poolOfFliers;
    Ref<SceneObject> _parentTransform;
    TemplateRef<T> _prefab;
};

}  // namespace tw
