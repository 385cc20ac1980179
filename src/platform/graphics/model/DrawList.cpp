/*
 * Builds one frame as a sequence of commands plus side arrays for vertices, indices, matrices,
 * target sizes, copy parameters and name text. Commands hold offsets into those arrays instead of
 * pointers, so the arrays may grow while the frame is being built. The target, texture and blend
 * mode kept here mirror the latest calls: SetMaterial only changes that state, and Allocate turns
 * it into Draw commands. Bad handles, feedback and wrong copy parameters are rejected during
 * building, and the reading methods resolve a command's offsets back into its data.
 */
#include "platform/graphics/model/DrawList.h"

#include "platform/core/ContentError.h"
#include <stdexcept>

namespace engine::gfx {

DrawList::DrawList() {
    // A typical frame's worth, so the first frames do not grow step by step.
    commands_.reserve(256);
    // The two reserves match for quads: 4096 vertices are 1024 quads of four, and six indices each
    // make 6144.
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

// The arrays must be emptied together, because commands index into the others. Target handles
// start again at 1, so a handle kept from the previous frame may name a different target or none.
void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    matrices_.clear();
    targetSizes_.clear();
    params_.clear();
    strings_.clear();
    target_ = 0;
    texture_ = TextureRef::White();
    blend_ = BlendMode::Alpha;
}

// A handle is the position in targetSizes_ plus one, which leaves 0 for the screen: the first
// request returns 1 and its size sits at index 0.
TargetHandle DrawList::RequestTarget(int width, int height) {
    if (width < 1 || height < 1) {
        throw UsageError("render target size must be at least 1x1, got " + std::to_string(width) + "x" +
                         std::to_string(height));
    }
    targetSizes_.emplace_back(width, height);
    return static_cast<TargetHandle>(targetSizes_.size());
}

// Handle 0 passes, since the screen needs no request. With two targets requested, 0, 1 and 2 are
// accepted and 3 throws.
void DrawList::CheckTargetHandle(TargetHandle target, const char* what) const {
    if (target > targetSizes_.size()) {
        throw UsageError(std::string(what) + ": render target " + std::to_string(target) +
                         " was not requested in this frame");
    }
}

// Plain textures pass unchecked here, because only a render target can also be the one written to.
void DrawList::CheckNotFeedback(TextureRef texture, const char* what) const {
    if (texture.kind == TextureRef::Kind::Target) {
        // The screen has to be ruled out first, as CheckTargetHandle accepts 0.
        if (texture.id == 0) {
            throw UsageError(std::string(what) +
                             ": the screen cannot be sampled; render into a requested target instead");
        }
        CheckTargetHandle(texture.id, what);
        if (texture.id == target_) {
            throw UsageError(std::string(what) + ": render target " + std::to_string(texture.id) +
                             " is sampled while it is the current target");
        }
    }
}

glm::ivec2 DrawList::TargetSize(TargetHandle target) const {
    CheckTargetHandle(target, "TargetSize");
    if (target == 0) throw UsageError("TargetSize: the screen's size belongs to the device");
    return targetSizes_[target - 1];
}

void DrawList::SetTarget(TargetHandle target) {
    // Checked before anything is appended, so a rejected handle leaves the commands and the
    // current target as they were.
    CheckTargetHandle(target, "SetTarget");
    DrawCommand cmd;
    cmd.type = CommandType::SetTarget;
    cmd.target = target;
    commands_.push_back(cmd);
    target_ = target;
}

void DrawList::ClearColor(const glm::vec4& color) {
    DrawCommand cmd;
    cmd.type = CommandType::Clear;
    cmd.color = color;
    commands_.push_back(cmd);
}

void DrawList::SetViewProjection(const glm::mat4& viewProjection) {
    DrawCommand cmd;
    cmd.type = CommandType::SetViewProjection;
    // The index is taken before the push, so it is the position the new matrix is about to get.
    cmd.index = static_cast<std::uint32_t>(matrices_.size());
    matrices_.push_back(viewProjection);
    commands_.push_back(cmd);
}

// Returns an offset, which stays right when the string reallocates. No separator is stored, so the
// caller must keep the length too.
std::uint32_t DrawList::StoreString(std::string_view text) {
    auto offset = static_cast<std::uint32_t>(strings_.size());
    strings_.append(text);
    return offset;
}

void DrawList::Marker(std::string_view name) {
    DrawCommand cmd;
    cmd.type = CommandType::Marker;
    cmd.index = StoreString(name);
    cmd.count = static_cast<std::uint32_t>(name.size());
    commands_.push_back(cmd);
}

// Appends no command; the next Allocate picks the material up. Feedback is not tested here because
// the target may still change before geometry is drawn, so Allocate tests it against the target
// current at that time.
void DrawList::SetMaterial(TextureRef texture, BlendMode blend) {
    if (texture.kind == TextureRef::Kind::Target) CheckTargetHandle(texture.id, "SetMaterial");
    texture_ = texture;
    blend_ = blend;
}

// Grows both arrays and returns pointers to the new tail. A later Allocate may reallocate the
// arrays, so the caller must finish writing through these pointers first.
DrawList::Geometry DrawList::Allocate(std::uint32_t vertexCount, std::uint32_t indexCount) {
    if (indexCount % 3 != 0) throw UsageError("Allocate: index count must be a multiple of 3");
    CheckNotFeedback(texture_, "draw");
    auto base = static_cast<std::uint32_t>(vertices_.size());
    auto firstIndex = static_cast<std::uint32_t>(indices_.size());
    vertices_.resize(vertices_.size() + vertexCount);
    indices_.resize(indices_.size() + indexCount);

    if (indexCount > 0) {
        DrawCommand* last = commands_.empty() ? nullptr : &commands_.back();
        // Merging requires the last command to be a Draw with the same material whose index range
        // ends where this one starts. A Draw of indices 0 to 5 followed by 12 more becomes one
        // Draw of 18. A SetTarget, Clear or Marker in between starts a new Draw, which keeps the
        // order of steps.
        if (last && last->type == CommandType::Draw && last->texture == texture_ && last->blend == blend_ &&
            last->firstIndex + last->indexCount == firstIndex) {
            last->indexCount += indexCount;
        } else {
            DrawCommand cmd;
            cmd.type = CommandType::Draw;
            cmd.texture = texture_;
            cmd.blend = blend_;
            cmd.firstIndex = firstIndex;
            cmd.indexCount = indexCount;
            commands_.push_back(cmd);
        }
    }
    return Geometry{vertices_.data() + base, indices_.data() + firstIndex, base};
}

// Cuts from the end of both arrays, so it fits only the latest Allocate. A helper that reserved 60
// indices and wrote 48 gives back 12, along with the vertices it left unused.
void DrawList::GiveBack(std::uint32_t vertexCount, std::uint32_t indexCount) {
    if (indexCount % 3 != 0) throw UsageError("GiveBack: index count must be a multiple of 3");
    if (vertexCount > vertices_.size() || indexCount > indices_.size()) {
        throw UsageError("GiveBack: more than was allocated");
    }
    vertices_.resize(vertices_.size() - vertexCount);
    indices_.resize(indices_.size() - indexCount);
    if (indexCount == 0) return;
    DrawCommand* last = commands_.empty() ? nullptr : &commands_.back();
    if (!last || last->type != CommandType::Draw || last->indexCount < indexCount) {
        throw UsageError("GiveBack: must directly follow the Allocate it shrinks");
    }
    last->indexCount -= indexCount;
    // An emptied Draw is removed, so no draw call without indices remains and the next geometry
    // can extend the command before it.
    if (last->indexCount == 0) commands_.pop_back();
}

void DrawList::Blit(TextureRef source, std::string_view shader, std::initializer_list<ShaderFloat> floats,
                    BlendMode blend) {
    auto id = BlitShader::Find(shader);
    if (!id) {
        throw UsageError("Blit: unknown built-in shader '" + std::string(shader) + "' (known: copy, kawase)");
    }
    CheckNotFeedback(source, "Blit");
    auto wanted = BlitShader::FloatParams(*id);
    // The given and the wanted names are compared in both directions: this pass rejects names the
    // shader does not read, the next one rejects parameters left out. Both run before anything is
    // stored.
    for (const ShaderFloat& f : floats) {
        bool known = false;
        for (std::string_view w : wanted)
            known = known || w == f.name;
        if (!known) {
            throw UsageError("Blit: shader '" + std::string(shader) + "' has no float parameter '" +
                             std::string(f.name) + "'");
        }
    }
    for (std::string_view w : wanted) {
        bool given = false;
        for (const ShaderFloat& f : floats)
            given = given || w == f.name;
        if (!given) {
            throw UsageError("Blit: shader '" + std::string(shader) + "' needs the float parameter '" +
                             std::string(w) + "'");
        }
    }

    DrawCommand cmd;
    cmd.type = CommandType::Blit;
    cmd.shader = *id;
    cmd.texture = source;
    cmd.blend = blend;
    // The parameters are appended in one run, so a start and a count are enough for Params to find
    // them.
    cmd.index = static_cast<std::uint32_t>(params_.size());
    cmd.count = static_cast<std::uint32_t>(floats.size());
    for (const ShaderFloat& f : floats) {
        BlitParam p;
        p.nameLength = static_cast<std::uint32_t>(f.name.size());
        p.nameOffset = StoreString(f.name);
        p.value = f.value;
        params_.push_back(p);
    }
    commands_.push_back(cmd);
}

std::string_view DrawList::MarkerName(const DrawCommand& cmd) const {
    return std::string_view(strings_).substr(cmd.index, cmd.count);
}

std::span<const BlitParam> DrawList::Params(const DrawCommand& cmd) const {
    // Other command types use index and count differently, for a matrix or a marker's name, so
    // they must not be read as a parameter range.
    if (cmd.type != CommandType::Blit) return {};
    return std::span<const BlitParam>(params_).subspan(cmd.index, cmd.count);
}

std::string_view DrawList::ParamName(const BlitParam& param) const {
    return std::string_view(strings_).substr(param.nameOffset, param.nameLength);
}

// A linear search in the order given, where the first match wins. Commands that are not copies
// have no parameters and so yield the fallback.
float DrawList::Param(const DrawCommand& cmd, std::string_view name, float fallback) const {
    for (const BlitParam& p : Params(cmd)) {
        if (ParamName(p) == name) return p.value;
    }
    return fallback;
}

std::size_t DrawList::CapacityBytes() const {
    return commands_.capacity() * sizeof(DrawCommand) + vertices_.capacity() * sizeof(Vertex) +
           indices_.capacity() * sizeof(std::uint32_t) + matrices_.capacity() * sizeof(glm::mat4) +
           targetSizes_.capacity() * sizeof(glm::ivec2) + params_.capacity() * sizeof(BlitParam) +
           strings_.capacity();
}

} // namespace engine::gfx
