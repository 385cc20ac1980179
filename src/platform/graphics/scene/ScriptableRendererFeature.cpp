/*
 * Passes the common feature fields through the archive; overrides must call it to keep them.
 */
#include "platform/graphics/scene/ScriptableRendererFeature.h"

#include "platform/serialize/Archive.h"

namespace engine {

void ScriptableRendererFeature::Serialize(Archive& ar) {
    ar.Field("name", name);
    ar.Field("isActive", isActive);
}

} // namespace engine
