/*
 * Stands in for a GPU by keeping a table of texture sizes and boiling each executed draw list down
 * to a record of passes, draws and blits. Loading and unloading maintain the id table, and Execute
 * passes the device itself to the validation that precedes recording. Execute then walks the
 * commands once, adding counts to the pass opened by the latest marker. The record is overwritten
 * by the next Execute, so a reference got from Pass describes its frame only until then.
 */
#include "platform/graphics/null/NullDevice.h"

#include <stdexcept>

#include "platform/core/ContentError.h"
#include "platform/graphics/model/DrawListCheck.h"

namespace engine::gfx {

NullDevice::NullDevice(glm::ivec2 screenSize) : screen_(screenSize) {}

TextureId NullDevice::LoadTexture(const Image& image, TextureFilter filter) {
    if (image.Empty()) throw UsageError("LoadTexture: the image is empty");
    // Ids count up and are not handed out again after an unload, so a stale id does not come to
    // name a newer picture.
    const TextureId id = nextId_++;
    textures_[id] = TextureInfo{image.Width(), image.Height(), filter};
    ++loadedTotal_;
    return id;
}

void NullDevice::UnloadTexture(TextureId id) {
    // The built-in white texture has no table entry, so unloading it is a no-op rather than an
    // error.
    if (id == 0) return;
    if (textures_.erase(id) == 0) {
        throw UsageError("UnloadTexture: texture " + std::to_string(id) + " is not loaded");
    }
}

bool NullDevice::HasTexture(TextureId id) const {
    return id == 0 || textures_.count(id) != 0;
}

void NullDevice::Execute(const DrawList& list) {
    DrawListCheck::Validate(list, *this);

    // The last frame's record is rewritten in place: its arrays and names keep their storage, so
    // a steady frame allocates nothing.
    Frame& f = last_;
    f.commands.assign(list.Commands().begin(), list.Commands().end());
    f.targetSizes.assign(list.TargetSizes().begin(), list.TargetSizes().end());
    f.vertices = list.Vertices().size();
    f.triangles = 0;
    f.drawCalls = 0;
    std::size_t passCount = 0;
    std::size_t blitCount = 0;
    auto beginPass = [&](std::string_view name) {
        if (passCount == f.passes.size()) f.passes.emplace_back();
        PassStats& p = f.passes[passCount++];
        p.name.assign(name);
        p.drawCalls = p.triangles = p.blits = p.clears = p.targetChanges = 0;
    };
    beginPass("");
    TargetHandle target = 0;
    for (const DrawCommand& c : list.Commands()) {
        // Looked up again for each command, because beginPass may grow the vector and move the
        // elements a kept reference would point to.
        PassStats& p = f.passes[passCount - 1];
        switch (c.type) {
        case CommandType::Marker:
            beginPass(list.MarkerName(c));
            break;
        case CommandType::SetTarget:
            ++p.targetChanges;
            target = c.target;
            break;
        case CommandType::Clear:
            ++p.clears;
            break;
        case CommandType::SetViewProjection:
            break;
        case CommandType::Draw:
            ++p.drawCalls;
            p.triangles += c.indexCount / 3;
            ++f.drawCalls;
            f.triangles += c.indexCount / 3;
            break;
        case CommandType::Blit: {
            ++p.blits;
            if (blitCount == f.blits.size()) f.blits.emplace_back();
            BlitRecord& b = f.blits[blitCount++];
            b.pass.assign(p.name);
            b.shader.assign(BlitShader::Name(c.shader));
            b.source = c.texture;
            b.target = target;
            // The same parameters as last time overwrite their values; others start afresh.
            const auto params = list.Params(c);
            // Blit slots are matched by position in the frame. If the slot held {a, b} and this
            // blit brings {a, c}, c is not found and the map is cleared, so b does not linger.
            bool same = b.floats.size() == params.size();
            for (const BlitParam& prm : params) {
                if (!same) break;
                same = b.floats.count(std::string(list.ParamName(prm))) != 0;
            }
            if (!same) b.floats.clear();
            for (const BlitParam& prm : params)
                b.floats[std::string(list.ParamName(prm))] = prm.value;
            break;
        }
        }
    }
    // Drops slots left from a longer frame: after five passes, a frame with three keeps the first
    // three.
    f.passes.resize(passCount);
    f.blits.resize(blitCount);
    ++frames_;
}

const NullDevice::PassStats& NullDevice::Pass(const std::string& name) const {
    for (const PassStats& p : last_.passes) {
        if (p.name == name) return p;
    }
    throw UsageError("no pass named '" + name + "' in the last frame");
}

} // namespace engine::gfx
