/*
 * Ties a data file's path to the loaded thing it names, so that game fields hold a typed handle
 * instead of a string. Decoding a field asks the `AssetDatabase` in the `DecodeContext` for the
 * path and stores the result together with that path. Null in the JSON clears the handle, while a
 * failed read records an error and leaves the field as it was. Neither kind of handle changes when
 * its owner is cloned.
 */
#pragma once
// References from serialized fields to templates and to shared assets.

#include "platform/assets/AssetDatabase.h"
#include "platform/scene/SceneObject.h"

#include <memory>
#include <string>

namespace tw {

/// A template (prefab) whose root carries a T: what a data file names by its path.
template <class T = SceneObject>
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(SceneObject* root, std::string path = "") : _root(root), _path(std::move(path)) {}

    /// The template's root object, or null when no template is set.
    SceneObject* Root() const { return _root.Get(); }
    /// The T on the template's root.
    T* Get() const {
        // With T left as `SceneObject` the root itself is the answer. For a behaviour type, the
        // behaviour is looked up on the root at each call, so callers that need it often should
        // keep the pointer.
        SceneObject* root = _root.Get();
        if constexpr (std::is_same_v<T, SceneObject>) {
            return root;
        } else {
            return root != nullptr ? root->GetBehaviour<T>() : nullptr;
        }
    }
    const std::string& Path() const { return _path; }
    // Tests the root, not the T: a handle built in code around a root without a T is true, yet
    // `Get()` returns null.
    explicit operator bool() const { return Root() != nullptr; }
    // Two handles are equal when they share a root; the paths are not compared.
    bool operator==(const TemplateRef& other) const { return _root == other._root; }

private:
    Ref<SceneObject> _root;
    std::string _path;
};

/// A shared, read-only asset (clip, sound, data record) that a data file names by its path.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<const T> asset, std::string path = "")
        : _asset(std::move(asset)), _path(std::move(path)) {}

    // The pointer is borrowed; it stays valid only while this handle or another owner keeps the
    // asset.
    const T* Get() const { return _asset.get(); }
    const T* operator->() const { return _asset.get(); }
    // Needs a set handle, as there is no null check here.
    const T& operator*() const { return *_asset; }
    explicit operator bool() const { return static_cast<bool>(_asset); }
    const std::string& Path() const { return _path; }
    bool operator==(const AssetRef& other) const { return _asset == other._asset; }

private:
    std::shared_ptr<const T> _asset;
    std::string _path;
};

template <class T>
struct Codec<TemplateRef<T>> {
    static void Decode(TemplateRef<T>& out, const Json& v, DecodeContext& c, const std::string& path) {
        if (v.is_null()) {
            out = TemplateRef<T>();
            return;
        }
        if (!v.is_string()) {
            c.Fail(path, "the path of a template file");
            return;
        }
        if (c.assets == nullptr) {
            c.Fail(path, "no template reference here");
            return;
        }
        const std::string file = v.get<std::string>();
        // Passing `c.file` and `path` lets a load error name the field that made the reference. A
        // null result has already been reported, so nothing more is added below.
        SceneObject* root = c.assets->LoadTemplate(file, c.errors, c.file, path);
        if (root == nullptr) {
            return;
        }
        if constexpr (!std::is_same_v<T, SceneObject>) {
            // The match is on the exact type, so a root that carries only a class derived from T
            // is refused.
            if (!HasBehaviourOfType(*root, typeid(T))) {
                c.Fail(path, "a template whose root carries a " + TypeNameOf(typeid(T)) + "; \"" + file +
                                 "\" has none");
                return;
            }
        }
        out = TemplateRef<T>(root, file);
    }
    // The prototype lies outside the hierarchy being cloned, so a clone goes on naming the same
    // one.
    static void Remap(TemplateRef<T>&, const RemapTable&) {}
};

template <class T>
struct Codec<AssetRef<T>> {
    static void Decode(AssetRef<T>& out, const Json& v, DecodeContext& c, const std::string& path) {
        if (v.is_null()) {
            out = AssetRef<T>();
            return;
        }
        if (!v.is_string()) {
            c.Fail(path, "the path of an asset file");
            return;
        }
        if (c.assets == nullptr) {
            c.Fail(path, "no asset reference here");
            return;
        }
        const std::string file = v.get<std::string>();
        // The same path and T give the same shared asset, since the database caches by both. On
        // failure `Load` has filled in the errors and `out` is not touched.
        if (std::shared_ptr<const T> asset = c.assets->Load<T>(file, c.errors, c.file, path)) {
            out = AssetRef<T>(std::move(asset), file);
        }
    }
    static void Remap(AssetRef<T>&, const RemapTable&) {}
};

}  // namespace tw
