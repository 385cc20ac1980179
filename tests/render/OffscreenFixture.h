#pragma once
// A runtime rendering through the GLES backend offscreen, with the interface at the pipeline's UI stage,
// and the shipped content registered. Skips when no GL context can be made.
#include <memory>

#include <gtest/gtest.h>

#include "app/Boot.h"
#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/host/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"
#include "support/RuntimeFixture.h"

namespace render_test {

class OffscreenFixture : public testing_support::RuntimeFixture {
protected:
    void Open(int w, int h) {
        width = w;
        height = h;
        try {
            engine::gfx::HostOptions o;
            o.width = w;
            o.height = h;
            host = std::make_unique<engine::gfx::GlesHost>(o);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL context: " << e.what();
        }
        device = std::make_unique<engine::gfx::GlesDevice>(*host);
        ui = std::make_unique<engine::UiRenderer>(*device);
        engine::Screen::width = w;
        engine::Screen::height = h;
        Boot::RegisterTypes();
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        Boot::Prepare(rt(), config);
        auto& pipeline = engine::RenderPipeline::Install(rt(), *device);
        // The game's renderer features, as the game's hosts load them.
        if (loadPipelineData) pipeline.LoadAsset(engine::RenderPipeline::DataAsset);
        ui->Attach(pipeline, rt());
        Boot::ListScenes(rt());
    }
    // Reads the last frame back; the pixel queries below look at this capture.
    void Capture() { frame = device->ReadPixels(); }
    void SaveCapture(const std::string& path) { frame.SavePng(path); }
    // Pixel in screen pixels from the bottom left.
    glm::ivec3 PixelAt(int x, int y) const {
        engine::gfx::Color32 c = frame.At(x, height - 1 - y); // rows top-down
        return {c.r, c.g, c.b};
    }
    // Pixel at fractions of the screen from the bottom left.
    glm::ivec3 Pixel(float fx, float fy) const {
        return PixelAt(static_cast<int>(fx * static_cast<float>(width - 1)),
                       static_cast<int>(fy * static_cast<float>(height - 1)));
    }
    static bool Near(glm::ivec3 a, glm::ivec3 b, int tol = 12) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    static glm::ivec3 Rgb(float r, float g, float b) {
        return {static_cast<int>(r * 255.0f + 0.5f), static_cast<int>(g * 255.0f + 0.5f),
                static_cast<int>(b * 255.0f + 0.5f)};
    }

    // The runtime's pipeline gives its textures back to the device when it goes, so the runtime must go
    // before the device (members are destroyed before the base fixture that owns the runtime).
    void TearDown() override { EndRuntime(); }

    bool loadPipelineData = true; // off for tests that set up their own features
    int width = 0, height = 0;
    engine::gfx::Image frame;
    std::unique_ptr<engine::gfx::GlesHost> host;
    std::unique_ptr<engine::gfx::GlesDevice> device;
    std::unique_ptr<engine::UiRenderer> ui;
};

} // namespace render_test
