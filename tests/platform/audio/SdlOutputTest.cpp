// The desktop's SDL output module, through SDL's disk driver (it writes what it would play to a file): the
// samples the game hands it are the ones that come out, after the lead of silence it starts with; and
// where there is no output at all, the game goes on silently and says why.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "support/AudioTestSupport.h"

namespace {

using namespace engine::audio;
namespace fs = std::filesystem;

class SdlOutput : public ::testing::Test {
protected:
    void SetUp() override {
        raw_ = fs::temp_directory_path() / ("quill-sdl-disk-" + std::to_string(::getpid()) + ".raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", raw_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        fs::remove(raw_);
    }
    fs::path raw_;
};

TEST_F(SdlOutput, WhatTheGameHandsOverIsWhatComesOut) {
    std::vector<float> mix(2 * 9600);
    for (std::size_t i = 0; i < mix.size() / 2; ++i) {
        mix[2 * i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / kSampleRate));
        mix[2 * i + 1] = -mix[2 * i];
    }
    {
        engine::Log::Capture log;
        std::unique_ptr<AudioDevice> device = OpenSpeakers(QUILL_AUDIO_MODULE_PATH);
        ASSERT_EQ(device->Describe(), "SDL disk") << (log.Lines().empty() ? "" : log.Lines().front());
        device->Write(mix.data(), 9600);
        device->Finish(); // plays out what is queued
    }
    std::ifstream in(raw_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    std::vector<std::int16_t> expected(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        expected[i] = static_cast<std::int16_t>(std::lrint(mix[i] * 32767.0f));
    // The sine starts at zero: find the first frame of the wave, just after the lead of silence.
    std::size_t at = 0;
    while (at < out.size() && out[at] == 0)
        at += 2;
    at = at >= 2 ? at - 2 : 0;
    ASSERT_GE(out.size(), at + expected.size()) << "only " << out.size() / 2 << " frames came out";
    EXPECT_GE(at / 2, 2048u) << "a lead of silence goes first";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin() + static_cast<std::ptrdiff_t>(at)));
}

TEST_F(SdlOutput, WithoutAModuleOrADriverTheGamePlaysSilentlyAndSaysWhy) {
    engine::Log::Capture log;
    EXPECT_EQ(OpenSpeakers("/no/such/libquill_audio_sdl.so")->Describe(), "silent");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("cannot load the audio module /no/such/libquill_audio_sdl.so"),
              std::string::npos);
    EXPECT_NE(log.Lines()[0].find("the game plays silently"), std::string::npos);
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    log.Clear();
    EXPECT_EQ(OpenSpeakers(QUILL_AUDIO_MODULE_PATH)->Describe(), "silent");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("SDL has no audio"), std::string::npos) << log.Lines()[0];
}

TEST(OutputLead, ALateFrameIsPrimedWithSilenceAndARunawayClockDropsABlock) {
    const OutputLead lead(2048, 512, 6848);
    EXPECT_EQ(lead.Next(0, 800).silenceBefore, 2048);
    EXPECT_EQ(lead.Next(300, 800).silenceBefore, 1748);
    EXPECT_EQ(lead.Next(512, 800).silenceBefore, 0);
    EXPECT_FALSE(lead.Next(2048, 800).drop);
    EXPECT_FALSE(lead.Next(6048, 800).drop);
    EXPECT_TRUE(lead.Next(6049, 800).drop);
    EXPECT_THROW(OutputLead(100, 200, 300), std::invalid_argument);
}

} // namespace
