#pragma once
// RenderTargetIdentifier: names a target inside a frame: the camera's colour target, or a
// temporary target by the property id it was requested under (Shader::PropertyToID).
namespace engine {

struct RenderTargetIdentifier {
    enum class Kind { None, CameraTarget, Temporary };
    Kind kind = Kind::None;
    int id = 0;

    RenderTargetIdentifier() = default;
    // A temporary target requested with GetTemporaryRT(nameId, ...).
    explicit RenderTargetIdentifier(int nameId) : kind(Kind::Temporary), id(nameId) {}
    static RenderTargetIdentifier CameraTarget() {
        RenderTargetIdentifier r;
        r.kind = Kind::CameraTarget;
        return r;
    }
    friend bool operator==(const RenderTargetIdentifier&, const RenderTargetIdentifier&) = default;
};

} // namespace engine
