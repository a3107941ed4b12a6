#pragma once
// A first-in first-out pool of clones of one template.

#include "platform/assets/Instantiate.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cstddef>
#include <deque>

namespace tw {

/// Keeps idle clones of a template for reuse, so that short-lived objects (kill effects,
/// one-shot sound players) are not cloned and destroyed at every use. It grows by one clone for
/// each Get on an empty queue and never shrinks; it never activates, moves or destroys what it
/// holds: the caller activates what it takes and deactivates what it gives back.
///
/// A pool that may have to hand out many objects in one frame (a splash for each of hundreds of
/// men dying at once) can have the engine's stock clone them ahead in quiet frames: a clone it
/// grows by is then one made ahead, which it only has to wake.
template <class T>
class PoolOfObjects {
public:
    PoolOfObjects(TemplateRef<T> prefab, SceneObject* parentTransform)
        : _parentTransform(parentTransform), _prefab(std::move(prefab)) {}
    ~PoolOfObjects() {
        if (Engine* engine = Engine::TryCurrent()) {
            engine->Stock().Withdraw(this);
        }
    }
    PoolOfObjects(const PoolOfObjects&) = delete;
    PoolOfObjects& operator=(const PoolOfObjects&) = delete;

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
    /// Clones the pool has grown by: those idle, those out and those destroyed since.
    std::size_t MadeCount() const { return _made; }

    /// Has the engine's stock keep clones made ahead until the pool has made `total` in all (0 stops).
    void KeepAhead(std::size_t total) {
        _ahead = total;
        WantAhead();
    }

private:
    T* Create() {
        if (!_prefab) {
            Log::Error("The pool has no template to clone");
            return nullptr;
        }
        T* clone = Instantiate(_prefab, _parentTransform.Get());
        ++_made;
        if (_ahead > 0) {
            WantAhead();
        }
        if (clone == nullptr) {
            Log::Error("The pool's template \"" + _prefab.Path() + "\" has nothing to pool on its root");
        }
        return clone;
    }

    void WantAhead() const {
        Engine* engine = Engine::TryCurrent();
        if (_prefab && engine != nullptr) {
            engine->Stock().Want(*_prefab.Root(), _ahead - std::min(_made, _ahead), this);
        }
    }

    std::deque<Ref<T>> _poolOfFliers;
    Ref<SceneObject> _parentTransform;
    TemplateRef<T> _prefab;
    std::size_t _made = 0;
    std::size_t _ahead = 0;  // how many clones in all the stock makes ahead for
};

}  // namespace tw
