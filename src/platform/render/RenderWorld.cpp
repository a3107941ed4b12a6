/*
 * Keeps lists of the enabled drawn components and turns them into one batched frame for the
 * backend. A component's slot holds its place in its list, so joining and leaving take constant
 * time, and the slots must follow when an entry moves. Each frame takes the view and light first,
 * then pushes instances into bins keyed by mesh and pass, and orders the bins last. Entries cache
 * the mesh and, for plain meshes, the colour; edit counts or compared values tell when to look
 * again. Animated objects are counted by their registered mesh parts, and each active one with
 * parts gets a shadow.
 */
#include "platform/render/RenderWorld.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

constexpr float SHADOW_DIAMETER = 0.62f;  // metres under an unscaled man
constexpr float SHADOW_LIFT = 0.02f;      // above the road, so the decal never fights it for depth
// Alpha from here up counts as opaque: 1.0 goes to the opaque pass, while 254/255, about 0.996, is
// still blended.
constexpr float TRANSLUCENT_BELOW = 0.999f;
constexpr std::size_t MESH_ROOM = 16384;  // parts: a fight of 300 v 300 men of up to 23, and the road

// Sky and fog: a light cyan horizon that the far road melts into, a deeper blue overhead.
const Vec3 SKY_HORIZON(0.72f, 0.90f, 0.98f);
const Vec3 SKY_TOP(0.25f, 0.55f, 0.92f);
constexpr float FOG_DENSITY = 0.0105f;

Vec3 SrgbToLinear(const Rgba& c) {
    return Vec3(std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f));
}

// Puts weight i into byte i, lowest first: weights 100 and 50 give 100 + 50 * 256 = 12900.
// Clamping comes before the rounding, so no weight can spill into its neighbour's byte. Weights
// past the fourth are not packed.
std::uint32_t PackWeights(const DeformableMeshRenderer& renderer) {
    std::uint32_t packed = 0;
    const int count = std::min(renderer.BlendShapeCount(), 4);
    for (int i = 0; i < count; ++i) {
        const float w = std::clamp(renderer.GetBlendShapeWeight(i), 0.0f, 255.0f);
        packed |= static_cast<std::uint32_t>(std::lround(w)) << (8 * i);
    }
    return packed;
}

// Parts are walked in the order they joined, each a renderer and a scene object somewhere on the heap:
// asking for them a few parts ahead overlaps the waits for memory (the renderer first, as the way to
// its object).
constexpr std::size_t PREFETCH_AHEAD = 8;
// Only the stride of the hints below: on a machine with another line size the result is the same
// and just the speed differs.
constexpr std::size_t CACHE_LINE = 64;

void PrefetchLines(const void* at, std::size_t bytes) {
    const char* from = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < bytes; offset += CACHE_LINE) {
        __builtin_prefetch(from + offset);
    }
}

}  // namespace

RenderWorld::RenderWorld(std::unique_ptr<RenderBackend> backend, std::unique_ptr<UiPainter> painter)
    : _backend(std::move(backend)), _painter(std::move(painter)) {
    // A level load or a gate registers thousands of parts in one frame, which must not copy the list.
    _meshRenderers.reserve(MESH_ROOM);
}

// Clears only the world pointers. The old indices may stay, because Add tests the pointer alone
// and then writes a new index, and Remove returns at once when the pointer is not its own world.
RenderWorld::~RenderWorld() {
    // Whatever is still registered must not call back into a world that is gone.
    for (MeshEntry& e : _meshRenderers)
        e.renderer->_renderSlot.world = nullptr;
    for (DeformEntry& e : _deformables)
        e.renderer->_renderSlot.world = nullptr;
    for (SpriteEntry& e : _sprites)
        e.sprite->_renderSlot.world = nullptr;
    for (TextLabel3D* label : _labels)
        label->_renderSlot.world = nullptr;
    for (ParticleEffect* effect : _effects)
        effect->_renderSlot.world = nullptr;
    for (Camera* camera : _cameras)
        camera->_renderSlot.world = nullptr;
    for (Light* light : _lights)
        light->_renderSlot.world = nullptr;
}

RenderWorld* RenderWorld::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindSystem<RenderWorld>() : nullptr;
}

/* REGISTRATION */

// Unregisters `item` from `list` by swapping the last entry into its place.
template <class Entry, class Item, class Get>
void RenderWorld::SwapRemove(std::vector<Entry>& list, Item& item, const Get& get) {
    const int index = item._renderSlot.index;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return;
    }
    // The order of the list is not kept. Removing index 1 of five moves entry 4 to place 1 and
    // sets that item's slot to 1. When the last entry itself goes, the index equals the new size
    // and no other slot is touched.
    list[static_cast<std::size_t>(index)] = std::move(list.back());
    list.pop_back();
    if (index < static_cast<int>(list.size())) {
        get(list[static_cast<std::size_t>(index)])._renderSlot.index = index;
    }
    item._renderSlot.world = nullptr;
    item._renderSlot.index = -1;
}

// Writes the Add and Remove pair for the lists that need no shadow bookkeeping. `makeEntry` is an
// expression that may use the parameter `item`; one with commas inside braces needs its own
// parentheses, or the preprocessor splits it. Adding a registered item or removing one that is not
// in this world does nothing.
#define TW_REGISTER(Type, list, makeEntry, getItem)             \
    void RenderWorld::Add(Type& item) {                         \
        if (item._renderSlot.world != nullptr) {                \
            return;                                             \
        }                                                       \
        item._renderSlot.world = this;                          \
        item._renderSlot.index = static_cast<int>(list.size()); \
        list.push_back(makeEntry);                              \
    }                                                           \
    void RenderWorld::Remove(Type& item) {                      \
        if (item._renderSlot.world != this) {                   \
            return;                                             \
        }                                                       \
        SwapRemove(list, item, getItem);                        \
    }

void RenderWorld::Add(MeshRenderer& item) {
    if (item._renderSlot.world != nullptr) {
        return;
    }
    item._renderSlot.world = this;
    item._renderSlot.index = static_cast<int>(_meshRenderers.size());
    // The mesh needs no trick with its edit count: it starts as NONE, which already makes
    // CollectMeshes look it up.
    MeshEntry entry;
    entry.renderer = &item;
    entry.colorEdits = item._colorEdits - 1;  // its colour is read in its first frame
    // Must come before the move below, as it writes the caster's index into this local entry.
    AddCaster(entry);
    _meshRenderers.push_back(std::move(entry));
}

void RenderWorld::Remove(MeshRenderer& item) {
    if (item._renderSlot.world != this) {
        return;
    }
    // The caster is released first: SwapRemove overwrites this entry with the last one, and the
    // index of its caster would be lost.
    RemoveCaster(_meshRenderers[static_cast<std::size_t>(item._renderSlot.index)].caster);
    SwapRemove(_meshRenderers, item, [](MeshEntry& e) -> MeshRenderer& { return *e.renderer; });
}

// A new entry reads the name in its first frame: its count of edits is not the renderer's.
TW_REGISTER(DeformableMeshRenderer, _deformables,
            (DeformEntry{&item, item._sharedMeshEdits - 1, {}, MeshLibrary::NONE}),
            [](DeformEntry& e) -> DeformableMeshRenderer& { return *e.renderer; })
TW_REGISTER(SpriteRenderer, _sprites, (SpriteEntry{&item, Vec2(0.0f), -1, MeshLibrary::NONE, Vec3(1.0f)}),
            [](SpriteEntry& e) -> SpriteRenderer& { return *e.sprite; })
TW_REGISTER(TextLabel3D, _labels, &item, [](TextLabel3D* e) -> TextLabel3D& { return *e; })
TW_REGISTER(ParticleEffect, _effects, &item, [](ParticleEffect* e) -> ParticleEffect& { return *e; })
TW_REGISTER(Camera, _cameras, &item, [](Camera* e) -> Camera& { return *e; })
TW_REGISTER(Light, _lights, &item, [](Light* e) -> Light& { return *e; })

#undef TW_REGISTER

// A man, a boss or a trap is an animated object: its meshes share the blob shadow under it.
void RenderWorld::AddCaster(MeshEntry& entry) {
    // Searched once, when the renderer joins. The entry then keeps the caster's index, so a change
    // of parent counts only after the renderer has left and joined again.
    Animator* animator = entry.renderer->GetSceneObject().GetBehaviourInParent<Animator>();
    if (animator == nullptr) {
        return;
    }
    entry.caster = CasterOf(*animator);
    // CasterOf returns a new record with no parts, which would pass for a free one, so the count
    // is raised at once.
    ++_casters[static_cast<std::size_t>(entry.caster)].parts;
}

// The animator's record, kept in its slot while any of its parts is drawn; a record freed since (and
// perhaps taken by another object) no longer names it, and a new one is made.
int RenderWorld::CasterOf(Animator& animator) {
    // An unused slot holds -1, which becomes a huge unsigned number and fails the size test. The
    // test of `parts` matters as well: a freed record still holds its old animator's address, but
    // its index is on the free list, and reusing it without taking it off would let two objects
    // share it.
    RenderSlot& slot = animator._shadowSlot;
    const auto held = static_cast<std::size_t>(slot.index);
    if (slot.world == this && held < _casters.size() && _casters[held].animator == &animator &&
        _casters[held].parts > 0) {
        return slot.index;
    }
    slot.world = this;
    // Freed records are filled before the list grows, so its length follows the largest number of
    // casters held at one time.
    if (_freeCasters.empty()) {
        slot.index = static_cast<int>(_casters.size());
        _casters.emplace_back();
    } else {
        slot.index = _freeCasters.back();
        _freeCasters.pop_back();
    }
    _casters[static_cast<std::size_t>(slot.index)] = Caster{&animator, &animator.GetSceneObject(), 0};
    return slot.index;
}

void RenderWorld::RemoveCaster(int caster) {
    if (caster < 0) {
        return;
    }
    // The last part to leave puts the record on the free list. It is not erased, because the mesh
    // entries refer to casters by index and an erased record would shift the later ones.
    if (--_casters[static_cast<std::size_t>(caster)].parts == 0) {
        _freeCasters.push_back(caster);
    }
}

/* FRAME */

void RenderWorld::EndFrame() {
    // The frame comes first because the painter needs its width and height. The screen UI flag
    // must then be set before the draw calls are counted: 12 bins with world texts and a screen UI
    // make 1 + 12 + 1 + 1 = 15.
    BuildFrame();
    _screenUi.Clear();
    if (_painter) {
        _painter->PaintScreen(_screenUi, _frame.width, _frame.height);
    }
    _frame.hasScreenUi = !_screenUi.indices.empty();
    _lastDrawCalls = _frame.DrawCalls();
    // The backend takes an atlas in any case; without a painter it gets this empty one, made once
    // and kept.
    static const CoverageAtlas EMPTY_ATLAS;
    _backend->Draw(_frame, _meshes, _screenUi, _painter ? _painter->Atlas() : EMPTY_ATLAS);
    ++_frameCount;
}

const RenderFrame& RenderWorld::BuildFrame() {
    // The order matters. The size gives the camera's aspect, and the view must be known before
    // anything is pushed, since depths and particle axes come from it. OrderBins is last because
    // it stores pointers into `_bins`, which a new bin may reallocate. The returned frame is
    // overwritten by the next build.
    _backend->FramebufferSize(_frame.width, _frame.height);
    ResetBins();
    TakeView();
    TakeLight();
    CollectMeshes();
    CollectDeformables();
    CollectSprites();
    CollectShadows();
    CollectParticles();
    CollectTexts();
    OrderBins();
    return _frame;
}

DrawBin& RenderWorld::Bin(int mesh, RenderPass pass) {
    // With four passes, mesh 3 in the transparent pass has key 3 * 4 + 2 = 14. The mesh must be a
    // found one: a negative index would wrap to an enormous key.
    const std::size_t key = static_cast<std::size_t>(mesh) * static_cast<std::size_t>(RenderPass::COUNT) +
                            static_cast<std::size_t>(pass);
    if (key >= _binIndex.size()) {
        _binIndex.resize(key + 1, -1);
    }
    if (_binIndex[key] < 0) {
        _binIndex[key] = static_cast<int>(_bins.size());
        DrawBin bin;
        bin.mesh = mesh;
        bin.pass = pass;
        _bins.push_back(std::move(bin));
    }
    // The reference holds only until the next call that makes a bin, because `_bins` may then
    // move. Callers fill it at once or ask for no other bin while they use it.
    return _bins[static_cast<std::size_t>(_binIndex[key])];
}

void RenderWorld::Push(DrawBin& bin, const Mat4& m, std::uint32_t rgba, std::uint32_t weights) {
    PushScaled(bin, m, Vec3(1.0f), rgba, weights);
}

// The matrix times a scale along its own axes, written straight into the instance's rows.
void RenderWorld::PushScaled(DrawBin& bin, const Mat4& m, const Vec3& scale, std::uint32_t rgba,
                             std::uint32_t weights) {
    InstanceData& out = bin.instances.emplace_back();
    // glm indexes by column and then row, so this loop transposes. The scale multiplies the three
    // axis columns but not the translation, which lands in elements 3, 7 and 11, where OrderBins
    // reads it back.
    for (int row = 0; row < 3; ++row) {
        out.rows[row * 4 + 0] = m[0][row] * scale.x;
        out.rows[row * 4 + 1] = m[1][row] * scale.y;
        out.rows[row * 4 + 2] = m[2][row] * scale.z;
        out.rows[row * 4 + 3] = m[3][row];
    }
    out.rgba = rgba;
    out.weights = weights;
    // The distance of the instance's origin along the looking direction, negative behind the
    // camera: an eye at z = -10 looking along +z sees an origin at z = 5 at depth 15.
    const float depth = (m[3][0] - _frame.cameraPosition.x) * _viewForward.x +
                        (m[3][1] - _frame.cameraPosition.y) * _viewForward.y +
                        (m[3][2] - _frame.cameraPosition.z) * _viewForward.z;
    // ResetBins leaves last frame's `nearest` in place, so the first instance has to replace it
    // rather than be compared with it.
    bin.nearest = bin.instances.size() == 1 ? depth : std::min(bin.nearest, depth);
}

void RenderWorld::ResetBins() {
    // Bins are emptied but not removed: `_binIndex` stays valid, and the instance lists keep their
    // memory for the next frame. OrderBins leaves out the ones that stay empty.
    for (DrawBin& bin : _bins) {
        bin.instances.clear();
    }
    _frame.bins.clear();
    _frame.textVertices.clear();
    _frame.textIndices.clear();
}

// The main camera: the first registered one marked main, persistent scene first, as Camera::Main picks.
void RenderWorld::TakeView() {
    const Camera* chosen = nullptr;
    for (const Camera* camera : _cameras) {
        if (!camera->IsMain() || !camera->Enabled()) {
            continue;
        }
        const Scene* scene = camera->GetSceneObject().GetScene();
        const bool persistent = Engine::TryCurrent() && scene == &Engine::Current().PersistentScene();
        // A persistent camera replaces an earlier choice and ends the search; otherwise the first
        // match stays. With level cameras A and B followed by persistent P, A is taken, B is
        // passed over and P wins.
        if (chosen == nullptr || persistent) {
            chosen = camera;
            if (persistent) {
                break;
            }
        }
    }
    _frame.hasCamera = chosen != nullptr;
    _frame.skyHorizon = SKY_HORIZON;
    _frame.skyTop = SKY_TOP;
    _frame.fogDensity = FOG_DENSITY;
    if (chosen == nullptr) {
        // Without a camera the frame is still built, so the view, the eye and the forward
        // direction need values that do not linger from an earlier frame.
        _frame.view = Mat4(1.0f);
        _frame.projection = Mat4(1.0f);
        _frame.cameraPosition = Vec3(0.0f);
        _viewForward = Vec3(0.0f, 0.0f, 1.0f);
        return;
    }
    // The height can be 0, for example when a window is minimised, and must not become a divisor.
    const float aspect = static_cast<float>(_frame.width) / static_cast<float>(std::max(_frame.height, 1));
    _frame.view = chosen->ViewMatrix();
    _frame.projection = chosen->ProjectionMatrix(aspect);
    _frame.cameraPosition = chosen->GetSceneObject().Position();
    // The third row of the view's rotation is the camera's backward axis in world space, so its
    // negative is the looking direction.
    _viewForward = -Vec3(_frame.view[0][2], _frame.view[1][2], _frame.view[2][2]);
}

void RenderWorld::TakeLight() {
    // One light serves the whole frame: the first enabled one in the list. Intensity is applied
    // after the conversion to linear, so doubling it doubles the light.
    for (const Light* light : _lights) {
        if (light->Enabled()) {
            _frame.sunDirection = Math::NormalizedOrZero(light->Direction());
            _frame.sunColor = SrgbToLinear(light->Color()) * light->Intensity();
            return;
        }
    }
    _frame.sunDirection = glm::normalize(Vec3(0.35f, -0.8f, 0.5f));
    _frame.sunColor = Vec3(1.0f);
}

void RenderWorld::CollectMeshes() {
    const std::size_t count = _meshRenderers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Works in two stages: at i = 0 it asks for renderer 16 and for the object of part 8.
        // Reaching an object reads its renderer, which in the steady run was asked for eight turns
        // earlier. The bounds tests stop both stages before the end of the list.
        if (i + 2 * PREFETCH_AHEAD < count) {
            PrefetchLines(_meshRenderers[i + 2 * PREFETCH_AHEAD].renderer, sizeof(MeshRenderer));
        }
        if (i + PREFETCH_AHEAD < count) {
            PrefetchLines(&_meshRenderers[i + PREFETCH_AHEAD].renderer->GetSceneObject(),
                          sizeof(SceneObject));
        }
        MeshEntry& entry = _meshRenderers[i];
        const MeshRenderer& renderer = *entry.renderer;
        // Must precede the push, which uses the mesh and scale found here. For an unchanged part
        // the frame costs two comparisons of counts and no lookup.
        if (entry.mesh == MeshLibrary::NONE || entry.shapeEdits != renderer._shapeEdits) {
            FindMesh(entry);
        }
        if (entry.colorEdits != renderer._colorEdits) {
            TakeColor(entry);
        }
        if (!entry.shown) {
            continue;
        }
        PushScaled(Bin(entry.mesh, entry.pass), renderer.GetSceneObject().LocalToWorld(), entry.scale,
                   entry.rgba);
    }
}

// The packed colour and the pass of a part, worked out again only when its colour has changed.
void RenderWorld::TakeColor(MeshEntry& entry) {
    const MeshRenderer& renderer = *entry.renderer;
    const Rgba& color = renderer.Color();
    entry.colorEdits = renderer._colorEdits;
    // Comparisons with NaN are false, so a part with such an alpha counts as shown here and as
    // opaque in the next line.
    entry.shown = !(color.a <= 0.0f);
    entry.pass = color.a < TRANSLUCENT_BELOW ? RenderPass::Transparent : RenderPass::Opaque;
    entry.rgba = PackRgba(color);
}

void RenderWorld::FindMesh(MeshEntry& entry) {
    const MeshRenderer& renderer = *entry.renderer;
    entry.shapeEdits = renderer._shapeEdits;
    const Mat4& world = renderer.GetSceneObject().LocalToWorld();
    // The lengths of the three axis columns are the object's world scales, and the largest counts:
    // scales of 1, 3 and 2 give 3. It is measured at the lookup, not in every frame.
    const float worldScale =
        std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    entry.mesh =
        _meshes.ForShape(renderer.Mesh(), renderer.Segments(), renderer.Size(), entry.scale, worldScale);
    // The box stands in for an unknown name. As the entry then has a mesh and the current edit
    // count, the warning comes once per shape edit instead of every frame. The library must know
    // "box", for this second result is not tested.
    if (entry.mesh == MeshLibrary::NONE) {
        Log::Warning("MeshRenderer: no mesh is called \"" + renderer.Mesh() + "\"", &renderer);
        entry.mesh = _meshes.ForShape("box", 4, renderer.Size(), entry.scale);
    }
}

void RenderWorld::CollectDeformables() {
    for (DeformEntry& entry : _deformables) {
        const DeformableMeshRenderer& renderer = *entry.renderer;
        if (entry.sharedMeshEdits != renderer._sharedMeshEdits) {
            FindSharedMesh(entry);
        }
        // An unknown shared mesh gets no replacement: the renderer is passed over until its name
        // changes to one that is found.
        if (entry.mesh == MeshLibrary::NONE) {
            continue;
        }
        const Rgba& color = renderer.Color();
        const RenderPass pass = color.a < TRANSLUCENT_BELOW ? RenderPass::Transparent : RenderPass::Opaque;
        Push(Bin(entry.mesh, pass), renderer.GetSceneObject().LocalToWorld(), PackRgba(color),
             PackWeights(renderer));
    }
}

// Looks the mesh up again when the name has changed since it was last read.
void RenderWorld::FindSharedMesh(DeformEntry& entry) {
    const DeformableMeshRenderer& renderer = *entry.renderer;
    entry.sharedMeshEdits = renderer._sharedMeshEdits;
    // The edit count can rise while the name stays the same; comparing the names then saves a
    // lookup and a repeated warning. A renderer without a name matches the new entry's empty one
    // and stays undrawn without a warning.
    if (entry.name != renderer.SharedMeshName()) {
        entry.name = renderer.SharedMeshName();
        entry.mesh = _meshes.ForSharedMesh(entry.name);
        if (entry.mesh == MeshLibrary::NONE) {
            Log::Warning("DeformableMeshRenderer: no shared mesh is called \"" + entry.name + "\"",
                         &renderer);
        }
    }
}

void RenderWorld::CollectSprites() {
    for (SpriteEntry& entry : _sprites) {
        const SpriteRenderer& sprite = *entry.sprite;
        // Sprites are checked by value instead of by edit count. The entry's first shape, -1,
        // equals none of the enum's values.
        if (entry.mesh == MeshLibrary::NONE || entry.size != sprite.Size() ||
            entry.shape != static_cast<int>(sprite.Shape())) {
            entry.size = sprite.Size();
            entry.shape = static_cast<int>(sprite.Shape());
            entry.mesh = _meshes.ForSprite(sprite.Shape(), entry.size, entry.scale);
        }
        const Rgba& color = sprite.Color();
        if (color.a <= 0.0f) {
            continue;
        }
        const RenderPass pass = color.a < TRANSLUCENT_BELOW ? RenderPass::Transparent : RenderPass::Opaque;
        PushScaled(Bin(entry.mesh, pass), sprite.GetSceneObject().LocalToWorld(), entry.scale,
                   PackRgba(color));
    }
}

void RenderWorld::CollectShadows() {
    if (ShadowCasterCount() == 0) {
        return;
    }
    DrawBin& bin = Bin(_meshes.ShadowDisc(), RenderPass::Shadow);
    for (const Caster& caster : _casters) {
        // The count must be tested first: a free record keeps its old object pointer, and that
        // object may be gone.
        if (caster.parts == 0 || !caster.object->ActiveInHierarchy()) {
            continue;
        }
        const Mat4& world = caster.object->LocalToWorld();
        // Follows the object's scale along its own x axis: at scale 2 the size is 0.62 * 2 = 1.24.
        // The matrix below is built from this size and the position alone, so a tilted or turned
        // object still has a flat shadow.
        const float size = SHADOW_DIAMETER * glm::length(Vec3(world[0]));
        const Vec3 at = Vec3(world[3]) + Vec3(0.0f, SHADOW_LIFT, 0.0f);
        Mat4 m(0.0f);
        m[0] = Vec4(size, 0.0f, 0.0f, 0.0f);
        m[1] = Vec4(0.0f, 0.0f, size, 0.0f);  // the disc's y runs along the road
        m[2] = Vec4(0.0f, size, 0.0f, 0.0f);
        m[3] = Vec4(at, 1.0f);
        Push(bin, m, 0xFF2A1A14u);  // a warm dark brown reads softer than black
    }
}

// Flying drops face the camera; drops that have landed lie flat on the road as splats.
void RenderWorld::CollectParticles() {
    if (_effects.empty()) {
        return;
    }
    DrawBin& bin = Bin(_meshes.ParticleDisc(), RenderPass::Particle);
    // The rows of the view's rotation are the camera's axes in world space. Used as the columns of
    // a drop's matrix, they turn its disc towards the camera.
    const Vec3 right(_frame.view[0][0], _frame.view[1][0], _frame.view[2][0]);
    const Vec3 up(_frame.view[0][1], _frame.view[1][1], _frame.view[2][1]);
    const Vec3 back(_frame.view[0][2], _frame.view[1][2], _frame.view[2][2]);
    for (const ParticleEffect* effect : _effects) {
        for (const Particle& particle : effect->Particles()) {
            const float size = particle.size;
            Mat4 m(0.0f);
            // A velocity of exactly zero is the sign that a drop has landed. The splat is drawn
            // 1.3 times as wide, so size 0.1 becomes 0.13, and is raised a little above the drop's
            // position.
            if (particle.velocity == Vec3(0.0f)) {
                m[0] = Vec4(size * 1.3f, 0.0f, 0.0f, 0.0f);
                m[1] = Vec4(0.0f, 0.0f, size * 1.3f, 0.0f);
                m[2] = Vec4(0.0f, size, 0.0f, 0.0f);
                m[3] = Vec4(particle.position + Vec3(0.0f, 0.012f, 0.0f), 1.0f);
            } else {
                m[0] = Vec4(right * size, 0.0f);
                m[1] = Vec4(up * size, 0.0f);
                m[2] = Vec4(back * size, 0.0f);
                m[3] = Vec4(particle.position, 1.0f);
            }
            Push(bin, m, PackRgba(particle.color));
        }
    }
}

void RenderWorld::CollectTexts() {
    if (!_painter) {
        return;
    }
    for (const TextLabel3D* label : _labels) {
        // The scratch list is emptied for each label, so the painter's indices count from that
        // label's own first vertex.
        _scratchText.Clear();
        _painter->PaintWorldText(_scratchText, *label);
        if (_scratchText.indices.empty()) {
            continue;
        }
        const Mat4& world = label->GetSceneObject().LocalToWorld();
        // Taken before this label's vertices are added. If the first label left 4 vertices, the
        // second has base 4 and its indices 0, 1, 2 become 4, 5, 6.
        const auto base = static_cast<std::uint32_t>(_frame.textVertices.size());
        for (const UiVertex& v : _scratchText.vertices) {
            // The text lies in its object's z = 0 plane. Moving the vertices to world space here
            // lets labels with different matrices share one draw.
            const Vec4 p = world * Vec4(v.x, v.y, 0.0f, 1.0f);
            _frame.textVertices.push_back({p.x, p.y, p.z, v.u, v.v, v.rgba});
        }
        for (std::uint32_t index : _scratchText.indices) {
            _frame.textIndices.push_back(base + index);
        }
    }
}

void RenderWorld::OrderBins() {
    for (int pass = 0; pass < static_cast<int>(RenderPass::COUNT); ++pass) {
        const std::size_t first = _frame.bins.size();
        for (DrawBin& bin : _bins) {
            if (static_cast<int>(bin.pass) == pass && !bin.instances.empty()) {
                _frame.bins.push_back(&bin);
            }
        }
        // Near bins first lets the depth test reject hidden pixels behind them. Bins of the other
        // passes stay in the order in which they were created.
        if (pass == static_cast<int>(RenderPass::Opaque)) {
            std::sort(_frame.bins.begin() + static_cast<std::ptrdiff_t>(first), _frame.bins.end(),
                      [](const DrawBin* a, const DrawBin* b) { return a->nearest < b->nearest; });
        }
    }
    // Translucent panels are few: sorting them far to near inside their bins is cheap and right.
    const Vec3 back(_frame.view[0][2], _frame.view[1][2], _frame.view[2][2]);
    const Vec3 eye = _frame.cameraPosition;
    for (DrawBin& bin : _bins) {
        if (bin.pass == RenderPass::Transparent && bin.instances.size() > 1) {
            std::sort(bin.instances.begin(), bin.instances.end(),
                      [&](const InstanceData& a, const InstanceData& b) {
                          const Vec3 pa(a.rows[3], a.rows[7], a.rows[11]);
                          const Vec3 pb(b.rows[3], b.rows[7], b.rows[11]);
                          // Measured along the backward axis, things ahead are negative: panels 10
                          // and 3 away give -10 and -3, so ascending order draws the far one
                          // first. Only instances of the same bin are ordered this way, by their
                          // origins.
                          return glm::dot(pa - eye, back) < glm::dot(pb - eye, back);
                      });
        }
    }
}

}  // namespace tw
