/*
 * Draws a prepared RenderFrame into a multisampled off-screen target, resolves it into a plain one
 * and copies that to the window. Draw() first brings the GPU copies up to date (target size, new
 * meshes, glyph atlas), then paints sky, instanced batches, world texts, screen UI and debug
 * drawing in that order, each over the last. Impl owns the GL objects for all of this except the
 * debug pass, which owns its own. ReadPixels() and SaveScreenshot() read the resolved target, so
 * they give the picture of the latest Draw(). The GL context must be current for every call that
 * reaches GL, destruction included.
 */
#include "platform/gl/GlRenderer.h"

#include "platform/gl/GlDebugPass.h"
#include "platform/gl/PngFile.h"
#include "platform/log/Log.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/UiDrawList.h"

#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tw {
namespace {

constexpr int MSAA_SAMPLES = 4;

// The GPU copy of one library mesh. The vertex array remembers the attribute layout and the index
// buffer, so binding `vao` is enough to select the geometry.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
};

// A multisampled colour and depth target, and the plain one it resolves into for reading and showing.
struct FrameTarget {
    int width = 0;
    int height = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;

    // Deletes the five objects and resets the struct, so a second call does nothing. msaaFbo
    // stands for the whole set, because Ensure() creates all five together.
    void Release() {
        const GLuint fbos[] = {msaaFbo, resolveFbo};
        const GLuint rbos[] = {msaaColor, msaaDepth, resolveColor};
        if (msaaFbo) {
            glDeleteFramebuffers(2, fbos);
            glDeleteRenderbuffers(3, rbos);
        }
        *this = FrameTarget();
    }

    // Makes the target exactly w by h, rebuilding it only when the size changes or nothing exists
    // yet. It leaves framebuffer 0 bound after a rebuild, so the caller has to bind msaaFbo itself
    // before drawing.
    void Ensure(int w, int h) {
        if (w == width && h == height && msaaFbo) {
            return;
        }
        Release();
        width = w;
        height = h;
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // Uses the wanted four samples or as many as the driver allows: a limit of 8 gives 4, a
        // limit of 2 gives 2, and 0 is raised to 1. Colour and depth must share this count or the
        // framebuffer is incomplete.
        const GLsizei samples = std::min(MSAA_SAMPLES, std::max(maxSamples, 1));
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        glGenFramebuffers(1, &resolveFbo);
        glGenRenderbuffers(1, &resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

}  // namespace

// The GL objects and the CPU scratch lists behind the renderer. `staging` and `uiStaging` are
// refilled when needed and keep their memory between frames.
struct GlRenderer::Impl {
    GLuint sceneProgram = 0, skyProgram = 0, uiProgram = 0;
    GLuint emptyVao = 0;
    GLuint instanceBuffer = 0;
    // Size of the instance buffer in bytes, not in instances; it grows but never shrinks.
    std::size_t instanceCapacity = 0;
    GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
    GLuint atlasTexture = 0;
    // Version of the atlas last sent to the texture; it means nothing until atlasUploaded is true.
    std::uint64_t atlasVersion = 0;
    bool atlasUploaded = false;
    // Parallel to the MeshLibrary: index i here is the GPU copy of the library's mesh i, and a
    // bin's mesh number selects from this list directly.
    std::vector<GpuMesh> meshes;
    FrameTarget target;
    std::vector<InstanceData> staging;
    std::vector<float> uiStaging;

    // Names that were never created are still 0, and GL ignores a delete of 0, so this also works
    // after a constructor in which a program failed to link.
    ~Impl() {
        for (GpuMesh& mesh : meshes) {
            glDeleteVertexArrays(1, &mesh.vao);
            glDeleteBuffers(1, &mesh.vertices);
            glDeleteBuffers(1, &mesh.indices);
        }
        target.Release();
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVertices);
        glDeleteBuffers(1, &uiIndices);
        glDeleteTextures(1, &atlasTexture);
        glDeleteProgram(sceneProgram);
        glDeleteProgram(skyProgram);
        glDeleteProgram(uiProgram);
    }

    // Uploads only the meshes added to the library since the last call. With 3 uploaded and 5 in
    // the library it creates numbers 3 and 4. A mesh already uploaded is not compared or sent
    // again, so later changes to its data would not reach the GPU.
    void Upload(const MeshLibrary& library) {
        while (static_cast<int>(meshes.size()) < library.Count()) {
            const MeshData& data = library.Get(static_cast<int>(meshes.size()));
            GpuMesh mesh;
            glGenVertexArrays(1, &mesh.vao);
            glBindVertexArray(mesh.vao);
            glGenBuffers(1, &mesh.vertices);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            const GLsizei stride = sizeof(MeshVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, rgba)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, shape0)));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, shape1)));
            glGenBuffers(1, &mesh.indices);
            // The index buffer binding belongs to the bound vertex array, so this must come after
            // glBindVertexArray and the array must be unbound before other index buffers are
            // touched.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            mesh.indexCount = static_cast<GLsizei>(data.indices.size());
            // Locations 5 to 9 advance once per instance instead of once per vertex. Only the
            // switches are set here; PointInstances() must supply their addresses before each
            // draw.
            for (GLuint location = 5; location <= 9; ++location) {
                glEnableVertexAttribArray(location);
                glVertexAttribDivisor(location, 1);
            }
            glBindVertexArray(0);
            meshes.push_back(mesh);
        }
    }

    // Points the mesh's instance attributes at the bin's stretch of the frame's one instance buffer.
    static void PointInstances(std::size_t firstInstance) {
        const GLsizei stride = sizeof(InstanceData);
        // OpenGL ES 3.0 has no instanced draw that starts at a given instance, so the start is
        // built into the attribute addresses: a bin starting at instance 10 begins 10 *
        // sizeof(InstanceData) bytes in. The mesh's vertex array and the instance buffer must both
        // be bound, since glVertexAttribPointer records into the one and from the other.
        const std::size_t base = firstInstance * sizeof(InstanceData);
        // Three rows of four floats fill locations 5, 6 and 7, each 16 bytes after the one before.
        for (GLuint row = 0; row < 3; ++row) {
            glVertexAttribPointer(
                5 + row, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(base + offsetof(InstanceData, rows) + row * 4 * sizeof(float)));
        }
        glVertexAttribPointer(8, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, rgba)));
        glVertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, weights)));
    }

    // Packs the instances of all bins into one buffer and notes in `firsts` where each bin starts.
    // `firsts` keeps the order of frame.bins: bins of 3, 0 and 5 instances give 0, 3 and 3.
    void UploadInstances(const RenderFrame& frame, std::vector<std::size_t>& firsts) {
        staging.clear();
        firsts.clear();
        for (const DrawBin* bin : frame.bins) {
            firsts.push_back(staging.size());
            staging.insert(staging.end(), bin->instances.begin(), bin->instances.end());
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Counting at least one instance keeps the buffer from having size zero in a frame without
        // instances.
        const std::size_t bytes = std::max<std::size_t>(staging.size(), 1) * sizeof(InstanceData);
        if (bytes > instanceCapacity) {
            // Growing by half again spares a new size for each small increase: needing room for
            // 100 instances reserves room for 150, which then serves up to 150.
            instanceCapacity = bytes * 3 / 2;
        }
        // Orphaning the buffer each frame lets the driver keep drawing last frame's copy meanwhile.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging.size() * sizeof(InstanceData)),
                        staging.data());
    }

    // Sends the atlas to the texture only the first time and when its version differs, so changed
    // pixels must come with a changed version.
    void UploadAtlas(const CoverageAtlas& atlas) {
        if (atlasUploaded && atlas.version == atlasVersion) {
            return;
        }
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // Rows are packed one byte per pixel. With GL's default alignment of 4, a row 130 pixels
        // wide would be read as 132 bytes and the picture would slant.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (atlas.width > 0 && atlas.height > 0 &&
            atlas.pixels.size() >=
                static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height)) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         atlas.pixels.data());
        } else {
            // With no usable pixels, a single texel of full coverage stands in, so the UI shader
            // still has a complete texture to sample.
            const std::uint8_t full = 255;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &full);
        }
        // The default minifying filter expects mipmaps; none are made here, so without this line
        // the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasVersion = atlas.version;
        atlasUploaded = true;
    }

    // Draws coloured triangles with the UI shader: x, y, z, u, v as floats, then the colour's four bytes.
    void DrawTriangles(const float* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                       std::size_t indexCount, const Mat4& matrix) {
        glUseProgram(uiProgram);
        glUniformMatrix4fv(glGetUniformLocation(uiProgram, "uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
        glUniform1i(glGetUniformLocation(uiProgram, "uAtlas"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // The vertex array is bound before the index buffer because that binding is stored in it.
        // The attribute addresses set in the constructor stay valid, as glBufferData replaces the
        // contents of the same buffer object.
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
        // One vertex is six 4-byte slots, 24 bytes; the sixth holds the colour's raw bytes, not a
        // number.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * 6 * sizeof(float)), vertices,
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)),
                     indices, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
    }
};

// Links the programs one after another and stops at the first failure, so _error names the shader
// that broke first. The buffers and the debug pass are created either way, which means _debugPass
// is never null once construction is done.
GlRenderer::GlRenderer(GlslDialect dialect, std::function<void(int&, int&)> drawableSize)
    : _impl(std::make_unique<Impl>()), _drawableSize(std::move(drawableSize)) {
    Impl& gl = *_impl;
    gl.sceneProgram = LinkProgram(dialect, SceneShader(), _error);
    if (_error.empty()) {
        gl.skyProgram = LinkProgram(dialect, SkyShader(), _error);
    }
    if (_error.empty()) {
        gl.uiProgram = LinkProgram(dialect, UiShader(), _error);
    }
    glGenVertexArrays(1, &gl.emptyVao);
    glGenBuffers(1, &gl.instanceBuffer);
    glGenTextures(1, &gl.atlasTexture);
    glGenVertexArrays(1, &gl.uiVao);
    glGenBuffers(1, &gl.uiVertices);
    glGenBuffers(1, &gl.uiIndices);
    glBindVertexArray(gl.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.uiVertices);
    // Layout of a UI vertex: position at byte 0, texture coordinates at byte 12, colour at byte
    // 20, 24 bytes in all. DrawTriangles() and both of its callers depend on it.
    const GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    _debugPass = std::make_unique<GlDebugPass>(dialect);
    if (_error.empty() && !_debugPass->Ok()) {
        _error = _debugPass->Error();
    }
}

// Defined here because Impl is complete in this file, which deleting it through the unique_ptr
// requires.
GlRenderer::~GlRenderer() = default;

// Raises each side to at least 1, so a window that reports 0 by 0 yields 1 by 1 and neither a
// division by the height nor a render target meets zero.
void GlRenderer::FramebufferSize(int& width, int& height) const {
    _drawableSize(width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
}

void GlRenderer::Draw(const RenderFrame& frame, const MeshLibrary& meshes, const UiDrawList& screenUi,
                      const CoverageAtlas& atlas) {
    if (!Ok()) {
        return;
    }
    Impl& gl = *_impl;
    gl.target.Ensure(frame.width, frame.height);
    gl.Upload(meshes);
    gl.UploadAtlas(atlas);
    // Has to follow Ensure(), which may leave the window's framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, gl.target.msaaFbo);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_CULL_FACE);  // sprites, decals and mirrored views are all two-sided
    glClearColor(frame.skyHorizon.x, frame.skyHorizon.y, frame.skyHorizon.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Mat4 viewProjection = frame.projection * frame.view;

    // The sky and the water below.
    glDisable(GL_DEPTH_TEST);
    // The sky must not touch the depth buffer: it stays at the cleared far value, so the sky hides
    // nothing drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(gl.skyProgram);
    glUniformMatrix4fv(glGetUniformLocation(gl.skyProgram, "uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.hasCamera ? glm::inverse(viewProjection) : Mat4(1.0f)));
    glUniform3fv(glGetUniformLocation(gl.skyProgram, "uSkyHorizon"), 1, glm::value_ptr(frame.skyHorizon));
    glUniform3fv(glGetUniformLocation(gl.skyProgram, "uSkyTop"), 1, glm::value_ptr(frame.skyTop));
    glUniform3fv(glGetUniformLocation(gl.skyProgram, "uCamera"), 1, glm::value_ptr(frame.cameraPosition));
    glUniform1f(glGetUniformLocation(gl.skyProgram, "uFogDensity"), frame.fogDensity);
    // The sky's three vertices read no attribute arrays, but a desktop core profile refuses to
    // draw without a bound vertex array, so an empty one is used.
    glBindVertexArray(gl.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // The instanced batches, pass by pass.
    std::vector<std::size_t> firsts;
    // Must run before the loop below, which takes each bin's start from firsts[i].
    gl.UploadInstances(frame, firsts);
    const GLuint p = gl.sceneProgram;
    glUseProgram(p);
    glUniformMatrix4fv(glGetUniformLocation(p, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(glGetUniformLocation(p, "uSunDirection"), 1, glm::value_ptr(frame.sunDirection));
    glUniform3fv(glGetUniformLocation(p, "uSunColor"), 1, glm::value_ptr(frame.sunColor));
    glUniform3fv(glGetUniformLocation(p, "uSkyHorizon"), 1, glm::value_ptr(frame.skyHorizon));
    glUniform3fv(glGetUniformLocation(p, "uSkyTop"), 1, glm::value_ptr(frame.skyTop));
    glUniform3fv(glGetUniformLocation(p, "uCamera"), 1, glm::value_ptr(frame.cameraPosition));
    glUniform1f(glGetUniformLocation(p, "uFogDensity"), frame.fogDensity);
    // Alpha gets its own factors so that painting over an opaque pixel keeps it opaque: source
    // alpha 0.5 over 1.0 gives 0.5 + 1.0 * 0.5 = 1.0, where the colour factors would give 0.75.
    // The setting also serves the world texts and the screen UI.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Bins are drawn in the order the frame lists them; nothing is sorted here. Each round sets
    // all the state it depends on, because the bin before may belong to another pass.
    for (std::size_t i = 0; i < frame.bins.size(); ++i) {
        const DrawBin& bin = *frame.bins[i];
        const bool opaque = bin.pass == RenderPass::Opaque;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Blended bins are tested against depth but do not write it, so opaque surfaces already
        // drawn hide them while they do not cut holes in one another.
        glDepthMask(opaque ? GL_TRUE : GL_FALSE);
        if (opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
        if (bin.pass == RenderPass::Shadow) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Negative values pull the shadow slightly towards the viewer, so one lying in the
            // same plane as the ground passes the depth test instead of flickering against it.
            glPolygonOffset(-1.0f, -4.0f);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        // The index is valid because Upload() has just copied the whole library; bin.mesh must be
        // a number from that same library.
        const GpuMesh& mesh = gl.meshes[static_cast<std::size_t>(bin.mesh)];
        glBindVertexArray(mesh.vao);
        // The array buffer binding is not part of the vertex array, so it is set explicitly for
        // PointInstances() to record.
        glBindBuffer(GL_ARRAY_BUFFER, gl.instanceBuffer);
        Impl::PointInstances(firsts[i]);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(bin.instances.size()));
    }
    // Otherwise a shadow bin at the end of the list would leave its offset on for the texts.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);

    // World texts: depth-tested against the scene, blended over it.
    glEnable(GL_BLEND);
    if (!frame.textIndices.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        // World text vertices go to the GPU without a copy, so the struct has to match the
        // six-slot layout exactly.
        static_assert(sizeof(WorldTextVertex) == 6 * sizeof(float));
        gl.DrawTriangles(reinterpret_cast<const float*>(frame.textVertices.data()), frame.textVertices.size(),
                         frame.textIndices.data(), frame.textIndices.size(), viewProjection);
    }

    // The screen UI last, in pixels from the top-left corner.
    if (!screenUi.indices.empty()) {
        // Without the depth test, UI triangles cover the scene and one another purely in the order
        // of their indices.
        glDisable(GL_DEPTH_TEST);
        gl.uiStaging.clear();
        for (const UiVertex& v : screenUi.vertices) {
            float rgba;
            static_assert(sizeof(rgba) == sizeof(v.rgba));
            // Copies the colour's bits unchanged into a float slot; converting the value instead
            // would destroy the four channels. UI vertices have no z, hence this copy with 0 put
            // in.
            std::memcpy(&rgba, &v.rgba, sizeof(rgba));
            gl.uiStaging.insert(gl.uiStaging.end(), {v.x, v.y, 0.0f, v.u, v.v, rgba});
        }
        // Bottom and top are swapped so that y grows downwards: in a frame 600 high, y = 0 lands
        // at the top edge (+1) and y = 600 at the bottom edge (-1).
        const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(frame.width), static_cast<float>(frame.height),
                                      0.0f, -1.0f, 1.0f);
        gl.DrawTriangles(gl.uiStaging.data(), screenUi.vertices.size(), screenUi.indices.data(),
                         screenUi.indices.size(), ortho);
    }
    // Drawn into the same target before the resolve, so debug drawing lies above the UI and also
    // shows up in screenshots.
    if (_debugDraw != nullptr) {
        _debugPass->Draw(*_debugDraw, viewProjection, frame.width, frame.height);
    }
    // glClear obeys the depth mask, so with writes still off the next frame's depth clear would
    // have no effect.
    glDepthMask(GL_TRUE);

    // Resolve the samples, then show the picture in the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.target.msaaFbo);
    // Two steps, because OpenGL ES 3.0 resolves samples only between buffers of the same colour
    // format, and the window's format is not ours to choose. The plain copy also remains readable
    // after the window has been shown.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl.target.resolveFbo);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.target.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the latest picture as RGBA bytes, four per pixel, with width and height set to the
// target's size. Before the first Draw() the target is 0 by 0 and the result is empty.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int& width, int& height) const {
    const FrameTarget& target = _impl->target;
    width = target.width;
    height = target.height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (pixels.empty()) {
        return pixels;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.resolveFbo);
    // Asks for rows without padding, to match the size of `pixels`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; pictures are stored top row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from the outside in and stops at the middle: with height 5, rows 0 and 4 and rows
    // 1 and 3 trade places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    return pixels;
}

// Writes the latest picture as a PNG. It returns false with a reason in `error` when there is no
// picture, and otherwise passes on what WritePng() reports.
bool GlRenderer::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels = ReadPixels(width, height);
    if (pixels.empty()) {
        error = "no frame has been drawn yet";
        return false;
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;  // the picture is opaque whatever alpha the blending left behind
    }
    return WritePng(file, width, height, pixels, error);
}

}  // namespace tw
