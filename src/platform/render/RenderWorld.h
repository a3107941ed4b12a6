#pragma once
// The render server: the drawn components register with it, and every frame it batches them for a backend.

#include "platform/engine/EngineSystem.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/UiDrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class Animator;
class Camera;
class DeformableMeshRenderer;
class Light;
class MeshRenderer;
class ParticleEffect;
class SceneObject;
class SpriteRenderer;
class TextLabel3D;

/// Draws what the scenes hold without ever walking them: components join in OnEnable and leave in
/// OnDisable. At the end of every frame it reads the registered components' world matrices, bins
/// them by mesh and pass, fills one instance list per bin and hands the frame to its backend.
///
/// Men, bosses and traps (the objects with an animator above their meshes) get a blob shadow each.
class RenderWorld final : public EngineSystem {
public:
    RenderWorld(std::unique_ptr<RenderBackend> backend, std::unique_ptr<UiPainter> painter);
    ~RenderWorld() override;

    /// The render world of the current engine, or null (headless runs have none).
    static RenderWorld* Current();

    /* REGISTRATION, from the components' OnEnable and OnDisable */
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(DeformableMeshRenderer& renderer);
    void Remove(DeformableMeshRenderer& renderer);
    void Add(SpriteRenderer& sprite);
    void Remove(SpriteRenderer& sprite);
    void Add(TextLabel3D& label);
    void Remove(TextLabel3D& label);
    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Light& light);
    void Remove(Light& light);

    /// Builds the frame and draws it.
    void EndFrame() override;
    /// Builds the frame from the registered components without drawing it.
    const RenderFrame& BuildFrame();

    /* FOR TESTS AND BENCHMARKS */
    std::uint64_t FrameCount() const { return _frameCount; }
    int LastDrawCalls() const { return _lastDrawCalls; }
    const RenderFrame& LastFrame() const { return _frame; }
    const MeshLibrary& Meshes() const { return _meshes; }
    RenderBackend& Backend() { return *_backend; }
    std::size_t RegisteredMeshCount() const { return _meshRenderers.size(); }
    std::size_t ShadowCasterCount() const { return _casters.size() - _freeCasters.size(); }

private:
    struct MeshEntry {
        MeshRenderer* renderer = nullptr;
        int caster = -1;  // the index in _casters of the animated object it counts towards, if any
        std::uint32_t shapeEdits = 0;  // the renderer's _shapeEdits when `mesh` was found
        int mesh = MeshLibrary::NONE;
        Vec3 scale{1.0f};
        std::uint32_t colorEdits = 0;  // the renderer's _colorEdits when the three below were worked out
        std::uint32_t rgba = 0;
        RenderPass pass = RenderPass::Opaque;
        bool shown = false;  // not fully transparent
    };
    struct DeformEntry {
        DeformableMeshRenderer* renderer = nullptr;
        std::uint32_t sharedMeshEdits = 0;  // the renderer's _sharedMeshEdits when `name` was last read
        std::string name;
        int mesh = MeshLibrary::NONE;
    };
    /// An animated object with parts drawn: it casts one shadow. A record whose `parts` is 0 is free.
    struct Caster {
        const Animator* animator = nullptr;  // only compared: the behaviour may go before its parts
        const SceneObject* object = nullptr;
        int parts = 0;
    };
    struct SpriteEntry {
        SpriteRenderer* sprite = nullptr;
        Vec2 size{0.0f};
        int shape = -1;
        int mesh = MeshLibrary::NONE;
        Vec3 scale{1.0f};
    };

    template <class Entry, class Item, class Get>
    static void SwapRemove(std::vector<Entry>& list, Item& item, const Get& get);
    DrawBin& Bin(int mesh, RenderPass pass);
    void Push(DrawBin& bin, const Mat4& world, std::uint32_t rgba, std::uint32_t weights = 0);
    void PushScaled(DrawBin& bin, const Mat4& world, const Vec3& scale, std::uint32_t rgba,
                    std::uint32_t weights = 0);
    void ResetBins();
    void TakeView();
    void TakeLight();
    void CollectMeshes();
    void FindMesh(MeshEntry& entry);
    static void TakeColor(MeshEntry& entry);
    void CollectDeformables();
    void FindSharedMesh(DeformEntry& entry);
    void CollectSprites();
    void CollectShadows();
    void CollectParticles();
    void CollectTexts();
    void OrderBins();
    void AddCaster(MeshEntry& entry);
    int CasterOf(Animator& animator);
    void RemoveCaster(int caster);

    std::unique_ptr<RenderBackend> _backend;
    std::unique_ptr<UiPainter> _painter;
    MeshLibrary _meshes;
    RenderFrame _frame;
    Vec3 _viewForward{0.0f, 0.0f, 1.0f};  // the camera's looking direction, for depths
    std::vector<DrawBin> _bins;
    std::vector<int> _binIndex;  // mesh × pass → index in _bins, −1 when the bin does not exist yet
    UiDrawList _scratchText;
    UiDrawList _screenUi;

    std::vector<MeshEntry> _meshRenderers;
    std::vector<DeformEntry> _deformables;
    std::vector<SpriteEntry> _sprites;
    std::vector<TextLabel3D*> _labels;
    std::vector<ParticleEffect*> _effects;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<Caster> _casters;
    std::vector<int> _freeCasters;  // indices of the records in _casters that no object holds

    std::uint64_t _frameCount = 0;
    int _lastDrawCalls = 0;
};

}  // namespace tw
