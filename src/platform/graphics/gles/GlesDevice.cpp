/*
 * Draws recorded command lists with OpenGL ES 3.0 into a screen target, which is then read back or
 * shown in the window. Execute checks the list, takes the frame's targets from the pool, uploads
 * vertices and indices once, and replays the commands in order. Target handle 0 is the screen and
 * handle n is entry n - 1 of frameTargets_. Multisampled targets are resolved only when something
 * samples them, tracked per handle in unresolved_. The context must be current for GL calls, so
 * the frame and screen methods ask the host for it first.
 */
#include "platform/graphics/gles/GlesDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/ContentError.h"
#include "platform/graphics/gles/GlesError.h"
#include "platform/graphics/model/DrawListCheck.h"

// The headers hold GL names and locations in plain types.
static_assert(std::is_same_v<GLuint, unsigned int> && std::is_same_v<GLint, int>);

namespace engine::gfx {

namespace {

// [SECTION] Built-in shaders

const char* kSpriteVs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The texel is multiplied by the vertex colour, so with the white texture 0 a shape shows its
// plain vertex colour.
const char* kSpriteFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Every copy's vertex shader (content-check links content shaders against the same one).
const char* const kBlitVs = BlitShader::VertexSource();

const char* kCopyFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv); }
)";

// Kawase step: four bilinear taps on the diagonals, _offset texels from the pixel's centre. The chain's
// offsets end in .5 (1.5, 2.5, ...), so each tap lands on the corner between four texels and averages
// that 2x2 block; one step mixes a 4x4 neighbourhood. (Adding another half texel would land every tap on
// a texel's centre: four single texels, seen as ghost copies of the picture.)
const char* kKawaseFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec2 _MainTex_TexelSize;
uniform float _offset;
out vec4 fragColor;
void main() {
    vec2 d = _offset * _MainTex_TexelSize;
    fragColor = 0.25 * (texture(_MainTex, vUv + vec2(-d.x, d.y)) + texture(_MainTex, vUv + vec2(d.x, d.y)) +
                        texture(_MainTex, vUv + vec2(d.x, -d.y)) + texture(_MainTex, vUv + vec2(-d.x, -d.y)));
}
)";

// Acts on the texture currently bound to GL_TEXTURE_2D. The filter must be set because GL's
// default expects mipmaps, and with only one level the texture would count as incomplete. Clamping
// keeps filtered reads at an edge from picking up the opposite side.
void SetFilter(TextureFilter filter) {
    const GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

GlesDevice::GlesDevice(GlesHost& host)
    : host_(host), sprite_("sprite", kSpriteVs, kSpriteFs), copy_("copy", kBlitVs, kCopyFs),
      kawase_("kawase", kBlitVs, kKawaseFs) {
    spriteViewProj_ = sprite_.Uniform("uViewProjection");
    spriteTex_ = sprite_.Uniform("uTexture");
    copyTex_ = copy_.Uniform("_MainTex");
    kawaseTex_ = kawase_.Uniform("_MainTex");
    kawaseTexel_ = kawase_.Uniform("_MainTex_TexelSize");
    kawaseOffset_ = kawase_.Uniform("_offset");
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0) maxTextureSize_ = maxSize; // GLES 3.0 promises 2048 at least

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the attribute layout, the buffer behind each attribute and the
    // index buffer binding. It is therefore bound before them, and Upload only has to bind it
    // again.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Colours are four bytes, normalized on the way in: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));

    // Texture 0: one white texel, so untextured shapes use the same shader.
    Texture white;
    white.size = {1, 1};
    glGenTextures(1, &white.id);
    glBindTexture(GL_TEXTURE_2D, white.id);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    SetFilter(TextureFilter::Nearest);
    textures_[0] = white;

    screen_ = GlesTargetPool::Create(host.Size());
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // GL keeps an error until it is asked for, so one check here covers the setup calls above.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR)
        throw GlesError("GLES device setup failed (GL error " + std::to_string(err) + ")");
}

GlesDevice::~GlesDevice() {
    for (auto& [id, tex] : textures_)
        glDeleteTextures(1, &tex.id);
    GlesTargetPool::Destroy(screen_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

TextureId GlesDevice::LoadTexture(const Image& image, TextureFilter filter) {
    if (image.Empty()) throw UsageError("LoadTexture: the image is empty");
    // GL's first row is the bottom one; images arrive top-down.
    const std::size_t row = static_cast<std::size_t>(image.Width()) * 4;
    scratch_.resize(row * image.Height());
    // Rows are copied in reverse into scratch_: for an image 3 rows high, GL row 0 takes image row
    // 2.
    for (int y = 0; y < image.Height(); ++y) {
        std::memcpy(&scratch_[y * row], &image.Pixels()[(image.Height() - 1 - y) * row], row);
    }
    Texture t;
    t.size = {image.Width(), image.Height()};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.size.x, t.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 scratch_.data());
    SetFilter(filter);
    // The GL texture is deleted before throwing, and no id has been handed out yet, so a failed
    // load leaves nothing behind.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &t.id);
        throw GlesError("cannot create a " + std::to_string(t.size.x) + "x" + std::to_string(t.size.y) +
                        " texture");
    }
    // Ids count up and are not given out again after an unload, so an old id is reported as not
    // loaded instead of naming a newer texture.
    const TextureId id = nextId_++;
    textures_[id] = t;
    return id;
}

void GlesDevice::UnloadTexture(TextureId id) {
    // Texture 0 is the device's own white texel that untextured shapes need, so a request to
    // unload it is ignored.
    if (id == 0) return;
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        throw UsageError("UnloadTexture: texture " + std::to_string(id) + " is not loaded");
    }
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

bool GlesDevice::HasTexture(TextureId id) const {
    return textures_.count(id) != 0;
}

// Copies a target's samples into its plain texture, if something was drawn since the last copy.
// Called before a target is sampled and, for the screen, at the end of the frame.
void GlesDevice::ResolveSamples(std::size_t handle) {
    if (handle >= unresolved_.size() || !unresolved_[handle]) return;
    const GlesTargetPool::Target& t = handle == 0 ? screen_ : pool_.Get(frameTargets_[handle - 1]);
    unresolved_[handle] = false;
    // Without a multisampled framebuffer the drawing went straight into the texture, so clearing
    // the flag is enough.
    if (!t.msFramebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.framebuffer);
    // GLES 3.0 demands identical source and destination rectangles when resolving samples, so no
    // scaling can happen here.
    glBlitFramebuffer(0, 0, t.size.x, t.size.y, 0, 0, t.size.x, t.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Back to the target being drawn into.
    const GlesTargetPool::Target& bound =
        boundTarget_ == 0 ? screen_ : pool_.Get(frameTargets_[boundTarget_ - 1]);
    glBindFramebuffer(GL_FRAMEBUFFER, GlesTargetPool::DrawFramebuffer(bound));
}

int GlesDevice::SetMultisample(int samples) {
    host_.MakeCurrent();
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // With a driver limit of 4, asking for 8 gives 4 and asking for 0 gives 1. Execute reads the
    // value when it acquires targets, so a change shows from the next frame on.
    samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(most)));
    return samples_;
}

// Turns a texture reference into the GL name to bind, and its size if wanted. For a target this
// may first resolve its samples, which switches framebuffers and restores the drawing target.
// Target references start at 1, as the screen has no entry in frameTargets_; an unknown texture id
// throws from at().
GLuint GlesDevice::Resolve(TextureRef ref, glm::ivec2* size) {
    if (ref.kind == TextureRef::Kind::Target) {
        ResolveSamples(ref.id);
        const auto& t = pool_.Get(frameTargets_[ref.id - 1]);
        if (size) *size = t.size;
        return t.texture;
    }
    const Texture& t = textures_.at(ref.id);
    if (size) *size = t.size;
    return t.id;
}

void GlesDevice::ApplyBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        return;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5
        // * 0.5 = 0.75. Using the source alpha as factor there too would give only 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return;
    case BlendMode::Premultiplied:
        glEnable(GL_BLEND);
        // The source colour already contains its alpha, so it is added unscaled.
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Light is added to the colour only; the target's alpha stays as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        return;
    }
}

// Fills the shared buffers with the frame's vertices and indices. A buffer grows by half again
// when too small: a list of 1000 bytes allocates 1500, so a later one of 1200 fits without a new
// allocation. Buffers do not shrink, and an empty list skips the copy.
void GlesDevice::Upload(const DrawList& list) {
    glBindVertexArray(vao_);
    const std::size_t vbytes = list.Vertices().size_bytes();
    const std::size_t ibytes = list.Indices().size_bytes();
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (vbytes > vboBytes_) {
        vboBytes_ = vbytes + vbytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.Vertices().data());
    if (ibytes > iboBytes_) {
        iboBytes_ = ibytes + ibytes / 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
    }
    if (ibytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.Indices().data());
}

void GlesDevice::Execute(const DrawList& list) {
    // Checked before GL or the device's state is touched, so an exception from here leaves the
    // previous picture alone.
    DrawListCheck::Validate(list, *this);
    host_.MakeCurrent();

    frameTargets_.clear();
    // Whatever happens below, the frame's targets go back to the pool.
    struct EndFrame {
        GlesTargetPool& pool;
        ~EndFrame() { pool.EndFrame(); }
    } endFrame{pool_};
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 0);
    // One flag per handle, with the screen at 0, hence the extra entry.
    unresolved_.assign(list.TargetSizes().size() + 1, false);
    // Which targets get shapes drawn into them (and so samples, when on).
    shaped_.assign(list.TargetSizes().size() + 1, false);
    if (samples_ > 1) {
        // Replays only the target switches, starting at the screen as the real pass does, to find
        // the targets that receive Draw commands. A target that is only blitted into or cleared
        // gets a single sample.
        TargetHandle into = 0;
        for (const DrawCommand& c : list.Commands()) {
            if (c.type == CommandType::SetTarget) into = c.target;
            if (c.type == CommandType::Draw && into < shaped_.size()) shaped_[into] = true;
        }
    }
    for (glm::ivec2 size : list.TargetSizes()) {
        // The size before the push plus one is the handle of the target being acquired: 1 for the
        // first.
        const std::size_t index = pool_.Acquire(size, shaped_[frameTargets_.size() + 1] ? samples_ : 1);
        frameTargets_.push_back(index);
        // Pooled targets hold an earlier frame's pixels; a new one starts transparent.
        glBindFramebuffer(GL_FRAMEBUFFER, GlesTargetPool::DrawFramebuffer(pool_.Get(index)));
        glViewport(0, 0, size.x, size.y);
        glClear(GL_COLOR_BUFFER_BIT);
        // The clear went into the draw framebuffer, so even a target nothing is drawn into needs a
        // resolve before it is sampled. After the push, the size is this target's handle.
        unresolved_[frameTargets_.size()] = true;
    }
    Upload(list);

    auto bindTarget = [&](TargetHandle handle) {
        const GlesTargetPool::Target& t = handle == 0 ? screen_ : pool_.Get(frameTargets_[handle - 1]);
        glBindFramebuffer(GL_FRAMEBUFFER, GlesTargetPool::DrawFramebuffer(t));
        glViewport(0, 0, t.size.x, t.size.y);
        boundTarget_ = handle;
        unresolved_[handle] = true; // whatever comes next draws into it
    };
    bindTarget(0);
    // Identity until a command sets it. Switching targets does not reset it, so a matrix stays in
    // force across SetTarget.
    glm::mat4 viewProjection(1.0f);
    // Remembers the program in use so that a run of draws with the same one skips glUseProgram. It
    // starts at 0 in each frame, making no assumption about what was bound before.
    GLuint program = 0;
    auto use = [&](const GlesProgram& p) {
        if (program != p.Id()) {
            program = p.Id();
            glUseProgram(program);
        }
    };
    glActiveTexture(GL_TEXTURE0);

    for (const DrawCommand& c : list.Commands()) {
        switch (c.type) {
        case CommandType::SetTarget:
            bindTarget(c.target);
            break;
        case CommandType::Clear:
            glClearColor(c.color.r, c.color.g, c.color.b, c.color.a);
            glClear(GL_COLOR_BUFFER_BIT);
            break;
        case CommandType::SetViewProjection:
            viewProjection = list.Matrix(c);
            break;
        case CommandType::Marker:
            break;
        case CommandType::Draw:
            use(sprite_);
            glUniformMatrix4fv(spriteViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform1i(spriteTex_, 0);
            glBindTexture(GL_TEXTURE_2D, Resolve(c.texture, nullptr));
            ApplyBlend(c.blend);
            // GL wants the start as a byte offset into the bound index buffer; indices are 4
            // bytes, so firstIndex 6 becomes 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.firstIndex) * 4));
            break;
        case CommandType::Blit: {
            glm::ivec2 size{1};
            const GLuint tex = Resolve(c.texture, &size);
            // A shader with fragment source of its own runs as a content program, Kawase uses the
            // built-in step, and any other id falls back to a plain copy.
            if (BlitShader::FragmentSource(c.shader)) {
                const ContentProgram& p = ContentProgramFor(c.shader);
                use(p.program);
                glUniform1i(p.tex, 0);
                // The size of one texel in texture coordinates: 1/512 across for a source 512
                // wide. It comes from the source, not from the target drawn into.
                glUniform2f(p.texel, 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
                // Parameters are matched to the shader's floats by name; one that matches none has
                // no effect.
                for (const BlitParam& param : list.Params(c)) {
                    const std::string_view name = list.ParamName(param);
                    for (std::size_t i = 0; i < p.floatNames.size(); ++i)
                        if (p.floatNames[i] == name) glUniform1f(p.floatLocations[i], param.value);
                }
            } else if (c.shader == BlitShaderId::Kawase) {
                use(kawase_);
                glUniform1i(kawaseTex_, 0);
                glUniform2f(kawaseTexel_, 1.0f / static_cast<float>(size.x),
                            1.0f / static_cast<float>(size.y));
                glUniform1f(kawaseOffset_, list.Param(c, "_offset"));
            } else {
                use(copy_);
                glUniform1i(copyTex_, 0);
            }
            glBindTexture(GL_TEXTURE_2D, tex);
            ApplyBlend(c.blend);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            break;
        }
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    ResolveSamples(0); // the screen is read back and presented from its texture
    // One check for the whole frame: it tells that some call failed, not which one.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) throw GlesError("GL error " + std::to_string(err) + " while drawing a frame");
}

void GlesDevice::DrawToWindow() {
    // The switch happens once and needs a window. Afterwards the screen is the window's
    // framebuffer 0, and Present skips its copy and only swaps.
    if (!host_.HasWindow() || direct_) return;
    host_.MakeCurrent();
    GlesTargetPool::Destroy(screen_);
    screen_.framebuffer = 0; // the window's own
    direct_ = true;
}

void GlesDevice::Resize(glm::ivec2 size) {
    if (size == screen_.size) return;
    if (size.x < 1 || size.y < 1)
        throw GlesError("cannot resize the screen to " + std::to_string(size.x) + "x" +
                        std::to_string(size.y));
    if (direct_) { // the window's framebuffer follows the window
        screen_.size = size;
        return;
    }
    host_.MakeCurrent();
    // The new target is made before the old one is destroyed, so if Create throws, the device
    // still has a working screen. The old picture is not carried over; the new screen starts
    // black.
    GlesTargetPool::Target next = GlesTargetPool::Create(size);
    GlesTargetPool::Destroy(screen_);
    screen_ = next;
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Compiles a content shader on first use and again when its revision changes, and otherwise
// returns the cached program with its uniform locations. Use the reference before the next call,
// since a higher id grows the list.
const GlesDevice::ContentProgram& GlesDevice::ContentProgramFor(BlitShaderId id) {
    const auto index = static_cast<std::size_t>(id);
    if (contentPrograms_.size() <= index) contentPrograms_.resize(index + 1);
    ContentProgram& p = contentPrograms_[index];
    const std::uint32_t revision = BlitShader::Revision(id);
    if (p.program.Id() != 0 && p.revision == revision) return p;
    const std::string name(BlitShader::Name(id));
    // Compiling throws GlesError with the driver's log, naming the shader.
    p.program = GlesProgram(name, kBlitVs, BlitShader::FragmentSource(id)->c_str());
    // Recorded only after a successful build, so when compiling throws, the next call tries again.
    p.revision = revision;
    p.tex = p.program.Uniform("_MainTex");
    p.texel = p.program.Uniform("_MainTex_TexelSize");
    p.floatNames.clear();
    p.floatLocations.clear();
    for (std::string_view f : BlitShader::FloatParams(id)) {
        p.floatNames.emplace_back(f);
        // The stored copy is used because a string_view need not end in the zero byte that a C
        // string requires.
        p.floatLocations.push_back(p.program.Uniform(p.floatNames.back().c_str()));
    }
    return p;
}

// Reads the screen as Execute left it, with samples already resolved, and returns it with the top
// row first.
Image GlesDevice::ReadPixels() {
    host_.MakeCurrent();
    Image img(screen_.size.x, screen_.size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen_.size.x, screen_.size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels().data());
    img.FlipRows(); // GL reads bottom-up
    return img;
}

void GlesDevice::SavePng(const std::string& path) {
    ReadPixels().SavePng(path);
}

// Blocks until the GPU has completed the work given to it, unlike EndOffscreenFrame, which only
// submits it.
void GlesDevice::Finish() {
    host_.MakeCurrent();
    glFinish();
}

void GlesDevice::EndOffscreenFrame() {
    host_.MakeCurrent();
    glFlush();
}

// Copies the screen target to the window, unless drawing already goes there, and swaps. The whole
// picture is stretched over the whole window, so differing proportions distort it; equal sizes are
// copied pixel for pixel, others are smoothed.
void GlesDevice::Present() {
    host_.MakeCurrent();
    if (host_.HasWindow() && !direct_) {
        const glm::ivec2 out = host_.DrawableSize();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, screen_.size.x, screen_.size.y, 0, 0, out.x, out.y, GL_COLOR_BUFFER_BIT,
                          out == screen_.size ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    host_.Swap();
}

} // namespace engine::gfx
