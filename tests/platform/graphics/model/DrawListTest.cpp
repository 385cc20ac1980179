/*
 * Covers what a DrawList records and what NullDevice reports about it, with no graphics context.
 * Shapes and list calls append commands, geometry and parameters; the tests either inspect those
 * directly or pass the list to the device and read its frame statistics. Mistakes visible from the
 * list alone throw while recording, whereas a texture handle the device no longer holds is found
 * in Execute. Handle 0 stands for the screen among targets and stays valid among textures.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ContentError.h"
#include "platform/graphics/model/DrawList.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/graphics/null/NullDevice.h"

using namespace engine::gfx;

namespace {
const glm::mat4 kIdentity(1.0f);
const Color32 kRed{255, 0, 0, 255};
} // namespace

TEST(DrawList, ConsecutiveGeometryWithOneMaterialIsOneDraw) {
    DrawList list;
    Shapes::AddRect(list, kIdentity, Rect{0, 0, 10, 10}, kRed);
    Shapes::AddRect(list, kIdentity, Rect{20, 0, 10, 10}, kRed);
    // Changing the material adds no command by itself; it makes the next geometry start a new
    // draw.
    list.SetMaterial(TextureRef::White(), BlendMode::Additive);
    Shapes::AddRect(list, kIdentity, Rect{40, 0, 10, 10}, kRed);

    ASSERT_EQ(list.Commands().size(), 2u);
    // A rect is two triangles, or 6 indices, so the merged pair has 12 and the third rect starts
    // at index 12. The 18 indices in all make 6 triangles.
    EXPECT_EQ(list.Commands()[0].indexCount, 12u);
    EXPECT_EQ(list.Commands()[0].blend, BlendMode::Alpha);
    EXPECT_EQ(list.Commands()[1].blend, BlendMode::Additive);
    EXPECT_EQ(list.Commands()[1].firstIndex, 12u);
    EXPECT_EQ(list.TriangleCount(), 6u);
}

TEST(DrawList, ClearKeepsCapacityAndResetsState) {
    DrawList list;
    auto frame = [&] {
        list.Clear();
        TargetHandle t = list.RequestTarget(64, 64);
        list.SetTarget(t);
        list.ClearColor({0, 0, 0, 1});
        // Enough geometry to make the buffers grow well past a small starting size, so a second
        // identical frame shows whether they are kept.
        for (int i = 0; i < 3000; ++i)
            Shapes::AddRect(list, kIdentity, Rect{float(i), 0, 1, 1}, kRed);
        list.SetTarget(0);
        list.Marker("blur");
        list.Blit(TextureRef::Target(t), "kawase", {{"_offset", 1.5f}});
    };
    frame();
    const std::size_t capacity = list.CapacityBytes();
    frame();
    // Equal capacity means that Clear kept the storage and the second frame needed no more.
    EXPECT_EQ(list.CapacityBytes(), capacity);
    list.Clear();
    EXPECT_TRUE(list.Commands().empty());
    EXPECT_TRUE(list.Vertices().empty());
    EXPECT_EQ(list.CurrentTarget(), 0u);
    EXPECT_GE(list.CapacityBytes(), capacity);
}

TEST(DrawList, RecordsStateCommandsInOrder) {
    DrawList list;
    const glm::mat4 vp = glm::ortho(0.0f, 100.0f, 0.0f, 200.0f);
    TargetHandle t = list.RequestTarget(50, 25);
    list.Marker("start");
    list.SetTarget(t);
    list.ClearColor({0.1f, 0.2f, 0.3f, 1.0f});
    list.SetViewProjection(vp);
    list.SetTarget(0);
    list.Blit(TextureRef::Target(t), "copy");

    auto c = list.Commands();
    // Requesting a target records no command, so the six are the marker, target, clear, matrix,
    // target and blit, at indices 0 to 5.
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].type, CommandType::Marker);
    // The name, like the matrix below, is looked up through the list with the command as the key.
    EXPECT_EQ(list.MarkerName(c[0]), "start");
    EXPECT_EQ(c[1].type, CommandType::SetTarget);
    EXPECT_EQ(c[1].target, t);
    EXPECT_EQ(c[2].color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(list.Matrix(c[3]), vp);
    EXPECT_EQ(c[5].type, CommandType::Blit);
    EXPECT_EQ(c[5].shader, BlitShaderId::Copy);
    EXPECT_EQ(list.TargetSize(t), glm::ivec2(50, 25));
}

TEST(DrawList, BlitKeepsItsFloatParameters) {
    DrawList list;
    TargetHandle a = list.RequestTarget(8, 8);
    list.Blit(TextureRef::Target(a), "kawase", {{"_offset", 2.5f}});
    const DrawCommand& c = list.Commands().back();
    EXPECT_EQ(c.shader, BlitShaderId::Kawase);
    ASSERT_EQ(list.Params(c).size(), 1u);
    // A parameter can be reached by position through Params or by name through Param; both must
    // lead to the same entry.
    EXPECT_EQ(list.ParamName(list.Params(c)[0]), "_offset");
    EXPECT_FLOAT_EQ(list.Param(c, "_offset"), 2.5f);
}

TEST(DrawList, RejectsListsThatCannotRun) {
    struct Case {
        const char* what;
        std::function<void(DrawList&)> build;
    };
    // Each entry makes one mistake, and the throw is expected while the list is being recorded,
    // before a device is involved. Between them the parameter cases require kawase to get exactly
    // its _offset and copy to get none.
    const std::vector<Case> cases = {
        {"unknown shader", [](DrawList& l) { l.Blit(TextureRef::White(), "blurry"); }},
        {"misspelt parameter",
         [](DrawList& l) {
             // Lacks the leading underscore of the name the shader reads.
             l.Blit(TextureRef::White(), "kawase", {{"offset", 1}});
         }},
        {"missing parameter", [](DrawList& l) { l.Blit(TextureRef::White(), "kawase"); }},
        {"parameter the copy does not read",
         [](DrawList& l) {
             l.Blit(TextureRef::White(), "copy", {{"_offset", 1}});
         }},
        {"target never requested", [](DrawList& l) { l.SetTarget(3); }},
        {"zero-sized target", [](DrawList& l) { l.RequestTarget(0, 10); }},
        {"copy of the target onto itself",
         [](DrawList& l) {
             auto t = l.RequestTarget(4, 4);
             l.SetTarget(t);
             l.Blit(TextureRef::Target(t), "copy");
         }},
        {"draw sampling the current target",
         [](DrawList& l) {
             // The same rule as for blits, reached through a material: geometry may not sample the
             // target it is drawn into.
             auto t = l.RequestTarget(4, 4);
             l.SetTarget(t);
             l.SetMaterial(TextureRef::Target(t), BlendMode::Alpha);
             Shapes::AddRect(l, glm::mat4(1.0f), Rect{0, 0, 1, 1}, Color32{});
         }},
        {"sampling the screen", [](DrawList& l) { l.Blit(TextureRef::Target(0), "copy"); }},
    };
    for (const Case& c : cases) {
        // A new list for each case, so the targets and state of one cannot affect the next.
        DrawList list;
        EXPECT_THROW(c.build(list), engine::UsageError) << c.what;
    }
}

TEST(NullDevice, ReportsPassesAndCopies) {
    NullDevice device;
    DrawList list;
    Shapes::AddRect(list, kIdentity, Rect{0, 0, 10, 10}, kRed);
    list.Marker("opaque");
    Shapes::AddEllipse(list, kIdentity, {5, 5}, {3, 3}, 16, kRed);
    list.Marker("KawaseBlur");
    TargetHandle a = list.RequestTarget(540, 960), b = list.RequestTarget(540, 960);
    list.SetTarget(a);
    // Texture 0 needs no loading, so it can serve as a source here.
    list.Blit(TextureRef::Texture(0), "kawase", {{"_offset", 1.5f}});
    list.SetTarget(b);
    list.Blit(TextureRef::Target(a), "kawase", {{"_offset", 0.5f}});
    device.Execute(list);

    const auto& f = device.LastFrame();
    // Two markers give three passes, because the rect recorded before the first marker forms one
    // of its own.
    ASSERT_EQ(f.passes.size(), 3u);
    EXPECT_EQ(device.Pass("").triangles, 2u);
    // An ellipse of 16 segments is 16 triangles.
    EXPECT_EQ(device.Pass("opaque").triangles, 16u);
    EXPECT_EQ(device.Pass("opaque").drawCalls, 1u);
    EXPECT_EQ(device.Pass("KawaseBlur").blits, 2u);
    EXPECT_EQ(device.Pass("KawaseBlur").targetChanges, 2u);
    ASSERT_EQ(f.blits.size(), 2u);
    EXPECT_FLOAT_EQ(f.blits[0].floats.at("_offset"), 1.5f);
    EXPECT_FLOAT_EQ(f.blits[1].floats.at("_offset"), 0.5f);
    EXPECT_EQ(f.blits[1].source, TextureRef::Target(a));
    EXPECT_EQ(f.blits[1].target, b);
    // The sizes are listed in order of request from index 0, while handles start above 0 because 0
    // is the screen.
    EXPECT_EQ(f.targetSizes[0], glm::ivec2(540, 960));
    // An unknown pass name is an error, so a misspelt one cannot be read as a pass with zero
    // draws.
    EXPECT_THROW(device.Pass("missing"), engine::UsageError);
}

TEST(NullDevice, TextureHandlesAreOwnedAndNeverReused) {
    NullDevice device;
    Image img(4, 2);
    TextureId a = device.LoadTexture(img);
    device.UnloadTexture(a);
    TextureId b = device.LoadTexture(img, TextureFilter::Nearest);
    EXPECT_NE(a, 0u);
    // The freed handle is not given out again, so an old copy of it cannot quietly name a newer
    // texture.
    EXPECT_NE(a, b);
    EXPECT_FALSE(device.HasTexture(a));
    EXPECT_TRUE(device.HasTexture(0));
    EXPECT_EQ(device.Textures().at(b).width, 4);
    // Counts loads over the device's life: one of the two was unloaded and still counts.
    EXPECT_EQ(device.TexturesLoaded(), 2u);
    EXPECT_THROW(device.UnloadTexture(a), engine::UsageError);
    EXPECT_NO_THROW(device.UnloadTexture(0));
    EXPECT_THROW(device.LoadTexture(Image()), engine::UsageError);

    DrawList list;
    list.SetMaterial(TextureRef::Texture(a), BlendMode::Alpha);
    Shapes::AddRect(list, kIdentity, Rect{0, 0, 1, 1}, kRed);
    // Recording the stale handle succeeds, as the list knows nothing of the device's textures;
    // Execute is where it is caught.
    EXPECT_THROW(device.Execute(list), engine::UsageError);
}
