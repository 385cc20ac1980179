#pragma once
// ScriptableRendererFeature: custom rendering that lives in the render pipeline's data. The pipeline
// calls Create when the feature is added and whenever its data changes (RecreateFeatures), and
// AddRenderPasses once per camera per frame while the feature is active. Settings read from content
// go through Serialize, like a component's fields.
#include <string>

namespace engine {

class Archive;
class ScriptableRenderer;
struct RenderingData;

class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;

    std::string name;
    bool isActive = true;
    void SetActive(bool active) { isActive = active; }

    virtual void Create() = 0;
    virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) = 0;
    virtual void Serialize(Archive& ar);
};

} // namespace engine
