#include "platform/graphics/null/NullDevice.h"

#include <stdexcept>

#include "platform/graphics/model/DrawListCheck.h"

namespace engine::gfx {

NullDevice::NullDevice(glm::ivec2 screenSize) : screen_(screenSize) {}

TextureId NullDevice::LoadTexture(const Image& image, TextureFilter filter) {
    if (image.Empty()) throw std::invalid_argument("LoadTexture: the image is empty");
    const TextureId id = nextId_++;
    textures_[id] = TextureInfo{image.Width(), image.Height(), filter};
    ++loadedTotal_;
    return id;
}

void NullDevice::UnloadTexture(TextureId id) {
    if (id == 0) return;
    if (textures_.erase(id) == 0) {
        throw std::invalid_argument("UnloadTexture: texture " + std::to_string(id) + " is not loaded");
    }
}

bool NullDevice::HasTexture(TextureId id) const { return id == 0 || textures_.count(id) != 0; }

void NullDevice::Execute(const DrawList& list) {
    DrawListCheck::Validate(list, *this);

    Frame f;
    f.commands.assign(list.Commands().begin(), list.Commands().end());
    f.targetSizes.assign(list.TargetSizes().begin(), list.TargetSizes().end());
    f.vertices = list.Vertices().size();
    f.passes.push_back(PassStats{});
    TargetHandle target = 0;
    for (const DrawCommand& c : list.Commands()) {
        PassStats& p = f.passes.back();
        switch (c.type) {
        case CommandType::Marker: {
            PassStats next;
            next.name = std::string(list.MarkerName(c));
            f.passes.push_back(next);
            break;
        }
        case CommandType::SetTarget:
            ++p.targetChanges;
            target = c.target;
            break;
        case CommandType::Clear: ++p.clears; break;
        case CommandType::SetViewProjection: break;
        case CommandType::Draw:
            ++p.drawCalls;
            p.triangles += c.indexCount / 3;
            ++f.drawCalls;
            f.triangles += c.indexCount / 3;
            break;
        case CommandType::Blit: {
            ++p.blits;
            BlitRecord b;
            b.pass = p.name;
            b.shader = std::string(BlitShader::Name(c.shader));
            b.source = c.texture;
            b.target = target;
            for (const BlitParam& prm : list.Params(c)) b.floats[std::string(list.ParamName(prm))] = prm.value;
            f.blits.push_back(std::move(b));
            break;
        }
        }
    }
    last_ = std::move(f);
    ++frames_;
}

const NullDevice::PassStats& NullDevice::Pass(const std::string& name) const {
    for (const PassStats& p : last_.passes) {
        if (p.name == name) return p;
    }
    throw std::out_of_range("no pass named '" + name + "' in the last frame");
}

} // namespace engine::gfx
