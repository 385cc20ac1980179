// The render pipeline's data: the shipped file gives the game its blur, and broken entries are content
// errors naming the file and the entry.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/graphics/model/BlitShader.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/SceneFixture.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/serialize/JsonReader.h"
#include "render/KawaseBlur.h"

using namespace engine;

namespace {

// Checks how feature data becomes a running render pass. Most tests load feature entries into the
// fixture's pipeline, either from the shipped asset or from JSON built in the test, and then look
// at the resulting feature list or at the error. Where a frame matters, a camera is added and Step
// runs it, after which the device's recorded blits and the pipeline's published texture are read
// back. One plain test needs no scene and works on the shader registry directly, covering refused
// sources, accepted sources and the replacement of a source under the same name.
class PipelineData : public scene_test::SceneFixture {
protected:
    // Feature entries name their type by string, so the type has to be registered before any test
    // loads data. An unregistered name such as 'Bloom' below is refused as an unknown feature
    // type.
    void SetUp() override { KawaseBlur::Register(); }
};

TEST_F(PipelineData, TheShippedDataGivesTheGameItsBlur) {
    pipeline.LoadAsset(RenderPipeline::DataAsset);
    ASSERT_EQ(pipeline.features().size(), 1u);
    // The cast yields null if the shipped file's feature is of another type, and the assertion
    // after it stops the test before settings is read through that pointer.
    auto* blur = dynamic_cast<KawaseBlur*>(pipeline.features()[0].get());
    ASSERT_NE(blur, nullptr);
    ASSERT_NE(blur->settings.blurMaterial, nullptr);
    EXPECT_EQ(blur->settings.blurMaterial->name, "Materials/KawaseBlur");
    EXPECT_FALSE(blur->settings.copyToFramebuffer);
    EXPECT_EQ(blur->settings.targetName, "_blurTexture");
    // Before the transparent stage, so strokes and the draw panel drawn there are not in the blur.
    EXPECT_EQ(blur->settings.renderPassEvent, RenderPassEvent::AfterOpaque);

    MainCamera({0, 0, -10});
    Create("Prop")->AddComponent<ShapeRenderer>();
    Step();
    // One feature was loaded, so exactly one pass is expected in the frame.
    EXPECT_EQ(pipeline.lastFrame().passesRun, 1u);
    auto published = pipeline.GetGlobalTexture("_blurTexture");
    // The result is dereferenced for its id next, so the test has to stop here if nothing was
    // published under that name.
    ASSERT_TRUE(published);
    // The target is the screen size divided per component in whole numbers: a downsample of 2
    // would give 540 by 960.
    EXPECT_EQ(pipeline.drawList().TargetSize(published->id),
              glm::ivec2(1080, 1920) / blur->settings.downsample);
    // Every step runs the game's own shader from content, with the offset it reads.
    size_t steps = 0;
    // The frame may record blits of other passes, so only those carrying the blur's pass name are
    // counted.
    for (const auto& b : device.LastFrame().blits) {
        if (b.pass != "KawaseBlur") continue;
        ++steps;
        EXPECT_EQ(b.shader, "Shaders/KawaseBlur");
        EXPECT_EQ(b.floats.count("_offset"), 1u);
    }
    // The blur takes at least two steps: a setting of 1 still expects 2 blits, while 3 expects 3.
    EXPECT_EQ(steps, static_cast<size_t>(std::max(blur->settings.blurPasses, 2)));
}

TEST(ContentShader, WhatCannotBeACopysShaderIsRefusedByName) {
    // A valid start without the sampler. Cases that extend it differ from a good shader by a
    // single fault, so the expected reason is the one that should be reported.
    const std::string head = "#version 300 es\nprecision highp float;\nin vec2 vUv;\nout vec4 fragColor;\n";
    // Each row holds the name to register, the source, and a fragment the error must contain. A
    // sampler that appears only inside a comment counts as undeclared, so those rows still expect
    // a complaint about _MainTex.
    const struct {
        const char* name;
        std::string source;
        const char* why;
    } cases[] = {
        {"kawase", head + "uniform sampler2D _MainTex;\nvoid main() {}", "built-in"},
        {"Shaders/Old", "#version 100\nuniform sampler2D _MainTex;\nout vec4 fragColor;", "#version 300 es"},
        {"Shaders/Blind", head + "void main() {}", "_MainTex"},
        {"Shaders/Commented", head + "// uniform sampler2D _MainTex;\nvoid main() {}", "_MainTex"},
        {"Shaders/Greedy",
         head + "uniform sampler2D _MainTex;\nuniform float a;\nuniform float b;\n"
                "uniform float c;\nuniform highp float d;\nvoid main() {}",
         "4 floats"},
        // Uniforms a copy never fills would read as zero, or stop the frame.
        {"Shaders/Tinted", head + "uniform sampler2D _MainTex;\nuniform vec4 _Tint;\nvoid main() {}",
         "\"uniform vec4 _Tint\", which nothing sets"},
        {"Shaders/TwoPictures", head + "uniform sampler2D _MainTex, _Paper;\nvoid main() {}",
         "\"uniform sampler2D _Paper\", which nothing sets"},
        {"Shaders/Weights", head + "uniform sampler2D _MainTex;\nuniform float w[3];\nvoid main() {}",
         "an array or block"},
        {"Shaders/Block",
         head + "uniform sampler2D _MainTex;\nuniform Tints { vec4 a; } tints;\nvoid main() {}",
         "an array or block"},
        {"Shaders/Unclosed", head + "uniform sampler2D _MainTex;\n/* the rest is a comment\nvoid main() {}",
         "never closed"},
        {"Shaders/Hidden", head + "/* uniform sampler2D _MainTex; */\nvoid main() {}", "_MainTex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            gfx::BlitShader::Register(c.name, c.source);
            // Reached only when Register did not throw, which is itself the failure.
            ADD_FAILURE() << "registered";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
        // A refused source must leave nothing findable under its name. The built-in "kawase" is
        // left out, and the short circuit means Find is not called for it. Comparing through
        // std::string matters, as two char pointers would compare addresses.
        EXPECT_FALSE(c.name != std::string("kawase") && gfx::BlitShader::Find(c.name));
    }
    // Long comments and lines cost their length: a 26,000-character comment once overflowed the stack.
    const std::string uses = "uniform sampler2D _MainTex;\nlayout(location = 0) out highp vec4 fragColor;\n";
    // Sources that must register, with the float names expected in order of declaration. The
    // second puts a comment of 1,048,576 asterisks before #version, and its "uniform float a, b"
    // must give two names while the vec2 texel size is accepted but not listed.
    const struct {
        const char* name;
        std::string source;
        std::vector<std::string> floats;
    } good[] = {
        {"Shaders/LongComment",
         "#version 300 es\n// " + std::string(26000, 'x') + "\nprecision highp float;\nin vec2 vUv;\n" +
             uses + "uniform float _amount;\nvoid main() { fragColor = texture(_MainTex, vUv) * _amount; }\n",
         {"_amount"}},
        {"Shaders/LongBlock",
         "/* " + std::string(1 << 20, '*') + " */\n#version 300 es\nprecision highp float;\nin vec2 vUv;\n" +
             uses + "uniform vec2 _MainTex_TexelSize;\nuniform float a, b;\nvoid main() { if (a > b) {} }\n",
         {"a", "b"}},
    };
    for (const auto& g : good) {
        SCOPED_TRACE(g.name);
        const auto id = gfx::BlitShader::Register(g.name, g.source);
        const auto floats = gfx::BlitShader::FloatParams(id);
        // Copied into a vector so that count, order and spelling are compared at once.
        EXPECT_EQ(std::vector<std::string>(floats.begin(), floats.end()), g.floats);
    }

    // Its floats are what it declares, and replacing the source is seen by devices.
    const auto id = gfx::BlitShader::Register("Shaders/TestTint",
                                              head + "uniform sampler2D _MainTex;\n"
                                                     "uniform mediump float _amount;\nvoid main() {}");
    ASSERT_EQ(gfx::BlitShader::FloatParams(id).size(), 1u);
    EXPECT_EQ(gfx::BlitShader::FloatParams(id)[0], "_amount");
    // Taken before the source is replaced, so that the later value has something to be greater
    // than.
    const auto revision = gfx::BlitShader::Revision(id);
    // Registering the same name again must return the same id, so an id that is already held goes
    // on naming the shader.
    EXPECT_EQ(
        gfx::BlitShader::Register("Shaders/TestTint", head + "uniform sampler2D _MainTex;\nvoid main() {}"),
        id);
    EXPECT_GT(gfx::BlitShader::Revision(id), revision);
    // The new source declares no floats, so the list is replaced and not merged with the old one.
    EXPECT_TRUE(gfx::BlitShader::FloatParams(id).empty());
}

TEST_F(PipelineData, BrokenEntriesNameTheFileAndTheEntry) {
    // Fields that are valid by themselves, left without braces so a case can append one bad field
    // and close the object.
    const std::string good =
        R"("renderPassEvent": 300, "blurMaterial": "Materials/KawaseBlur", "blurPasses": 3)";
    const struct {
        std::string features;
        std::string mentions;
    } cases[] = {
        {R"([{"type": "KawaseBlur", "settings": {)" + good + R"(, "downsample": 0}}])", "downsample"},
        {R"([{"type": "KawaseBlur", "settings": {"blurMaterial": "Materials/KawaseBlur", "blurPasses": 0}}])",
         "blurPasses"},
        {R"([{"type": "KawaseBlur", "settings": {"blurPasses": 3}}])", "blurMaterial"},
        {R"([{"type": "KawaseBlur", "settings": {"blurMaterial": "Materials/Nowhere"}}])",
         "Materials/Nowhere"},
        {R"([{"type": "KawaseBlur", "settings": {)" + good + R"(, "blurPass": 2}}])", "blurPass"},
        {R"([{"type": "KawaseBlur", "settings": {)" + good +
             R"(, "copyToFramebuffer": false, "targetName": ""}}])",
         "targetName"},
        {R"([{"type": "KawaseBlur", "settings": {)" + good + R"(}}, {"type": "Bloom"}])",
         "unknown feature type 'Bloom'"},
        {R"([{"type": "KawaseBlur", "settings": {"blurMaterial": "Materials/KawaseBlur", "blurPasses": 1000000}}])",
         "field 'blurPasses': must be 1 to 15, got 1000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.features);
        const auto data = nlohmann::json::parse(R"({"features": )" + c.features + "}");
        try {
            // The path serves only to label errors here; the data comes from the string parsed
            // above.
            pipeline.LoadFeatures(engine::ValueOf(data), "content/Rendering/Broken.json");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("content/Rendering/Broken.json"), std::string::npos) << what;
            // Only row 6, counted from zero, has its fault in the second entry. A row inserted
            // before it shifts that index, and this line must follow.
            EXPECT_NE(what.find(&c == &cases[6] ? "features[1]" : "features[0]"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
        // In the 'Bloom' row the first entry is valid, yet it must not stay behind either. The
        // pipeline is shared by all rows, so a leftover would also spoil the ones after it.
        EXPECT_TRUE(pipeline.features().empty()) << "a broken file adds nothing";
    }
}

TEST_F(PipelineData, AFloatNothingSetsNamesTheMaterialFile) {
    // A blur material whose shader reads a float that neither it nor the blur sets.
    const auto root = dataDir() / "content";
    testing_support::WriteFile(
        root, "Shaders/Dim.frag",
        "#version 300 es\nprecision highp float;\nin vec2 vUv;\nuniform sampler2D _MainTex;\n"
        "uniform float _amount;\nout vec4 fragColor;\n"
        "void main() { fragColor = texture(_MainTex, vUv) * _amount; }\n");
    // WriteFile returns the full path, which the error is later compared with.
    const std::string material =
        testing_support::WriteFile(root, "Materials/Dim.json", R"({"shader": "Shaders/Dim"})");
    // The root must be set before the features load, since the blur's material is looked up by a
    // path under it.
    Resources::SetContentRoot(root.string());
    // Loading stands outside the try block because it must succeed: the unset float is expected to
    // be reported only when a frame runs.
    pipeline.LoadFeatures(
        ValueOf(nlohmann::json::parse(
            R"({"features": [{"type": "KawaseBlur", "settings": {"blurMaterial": "Materials/Dim"}}]})")),
        "Rendering/Test.json");
    MainCamera({0, 0, -10});
    try {
        Step();
        ADD_FAILURE() << "the frame ran";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the material's path, not the feature file's.
        EXPECT_EQ(what.rfind(material, 0), 0u) << what;
        EXPECT_NE(what.find("reads '_amount'"), std::string::npos) << what;
    }
}

} // namespace
