/*
 * Reads the blur's settings and reports unusable values through the archive under the name of the
 * field at fault, straight after the reads that the check depends on.
 */
#include "render/KawaseBlurSettings.h"

#include "platform/graphics/scene/Material.h"
#include "platform/serialize/Archive.h"

void KawaseBlurSettings::Serialize(engine::Archive& ar) {
    ar.Field("renderPassEvent", renderPassEvent);
    ar.Field("blurMaterial", blurMaterial);
    if (!blurMaterial)
        ar.Fail("blurMaterial", "needs the resource path of the material every blur step copies through");
    ar.Field("blurPasses", blurPasses);
    // Each pass is a full-screen copy every frame; the settings editor offers 2 to 15, the game uses 4.
    constexpr int kMaxBlurPasses = 15;
    // Counts of 1 and 2 both pass and both end in two copies, but with last offsets of 0.5 and
    // 1.5.
    if (blurPasses < 1 || blurPasses > kMaxBlurPasses)
        ar.Fail("blurPasses",
                "must be 1 to " + std::to_string(kMaxBlurPasses) + ", got " + std::to_string(blurPasses));
    ar.Field("downsample", downsample);
    if (downsample < 1) ar.Fail("downsample", "must be at least 1, got " + std::to_string(downsample));
    ar.Field("copyToFramebuffer", copyToFramebuffer);
    ar.Field("targetName", targetName);
    // Needs both fields, so it follows both reads. A name matters just when the result is
    // published; copying back to the camera ignores it.
    if (!copyToFramebuffer && targetName.empty())
        ar.Fail("targetName", "must name the global texture that receives the blur");
}
