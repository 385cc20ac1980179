/*
 * Writes interleaved samples to a 16-bit WAV file and reads such a file back into memory. The
 * writer puts down a header with zero sizes, appends samples while samples_ counts them, then
 * rewrites the header from that count when it finishes. Float input is converted block by block
 * and passes through the integer Write, so the size limit and the count are kept in one place. A
 * null file_ means closed: Write then throws and Finish does nothing. ReadWav walks the chunks and
 * returns at the first data chunk.
 */
#include "platform/audio/Wav.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/Log.h"

namespace engine::audio {

namespace {

// A WAV's sizes are 32-bit: the data may not pass 4 GB less the header.
constexpr std::int64_t kMaxDataBytes = 0xFFFFFFFFll - 36;

void Put16(unsigned char* at, unsigned v) {
    at[0] = static_cast<unsigned char>(v & 0xFF);
    at[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
// Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void Put32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
std::uint32_t Get32(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
unsigned Get16(const unsigned char* at) {
    return static_cast<unsigned>(at[0]) | static_cast<unsigned>(at[1]) << 8;
}

} // namespace

WavWriter::WavWriter(const std::string& path, int channels, int sampleRate)
    : path_(path), channels_(channels), sampleRate_(sampleRate) {
    if (channels < 1 || channels > 2 || sampleRate < 8000 || sampleRate > 192000)
        throw std::invalid_argument("WavWriter: " + std::to_string(channels) + " channels at " +
                                    std::to_string(sampleRate) + " Hz is not a format it writes");
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw std::runtime_error("cannot write the audio file " + path + ": " + std::strerror(errno));
    buffer_.reserve(4096);
    WriteHeader();
}

// A destructor must not let an exception out, so a failure in Finish ends in the log.
WavWriter::~WavWriter() {
    if (!file_) return;
    try {
        Finish();
    } catch (const std::exception& e) {
        Log::Write(e.what());
    }
}

// The reason is taken first because fclose may change errno. Closing here matters when the
// constructor's own WriteHeader fails, as no destructor runs then; the null file_ keeps a later
// Finish from touching the closed stream.
void WavWriter::Fail(const std::string& what) {
    const std::string reason = std::strerror(errno);
    if (file_) std::fclose(file_);
    file_ = nullptr;
    throw std::runtime_error("cannot write the audio file " + path_ + ": " + what + " (" + reason + ")");
}

void WavWriter::WriteHeader() {
    // samples_ counts single values, not frames, so two bytes each is the whole data size.
    const std::int64_t dataBytes = samples_ * 2;
    unsigned char h[44];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 44 - 8 = 36, plus the data.
    Put32(h + 4, static_cast<std::uint32_t>(36 + dataBytes));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // PCM
    Put16(h + 22, static_cast<unsigned>(channels_));
    Put32(h + 24, static_cast<std::uint32_t>(sampleRate_));
    // Bytes per second, then bytes per frame: stereo at 48000 Hz gives 192000 and 4.
    Put32(h + 28, static_cast<std::uint32_t>(sampleRate_ * channels_ * 2));
    Put16(h + 32, static_cast<unsigned>(channels_ * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, static_cast<std::uint32_t>(dataBytes));
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h)
        Fail("the header was refused");
    // Back to the end, so that samples follow the header instead of overwriting what is there.
    if (std::fseek(file_, 0, SEEK_END) != 0) Fail("cannot seek to its end");
}

void WavWriter::Write(const float* samples, std::size_t count) {
    while (count > 0) {
        const std::size_t n = std::min<std::size_t>(count, 4096);
        buffer_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            float x = samples[i];
            // Written as a negated range test so that NaN, which fails every comparison, is caught
            // too; it counts as clamped and becomes silence.
            if (!(x >= -1.0f && x <= 1.0f)) {
                ++clamped_;
                x = std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f);
            }
            // The scale is symmetric: -1 gives -32767, and -32768 is never produced.
            buffer_[i] = static_cast<std::int16_t>(std::lrint(x * 32767.0f));
        }
        Write(buffer_.data(), n);
        samples += n;
        count -= n;
    }
}

void WavWriter::Write(const std::int16_t* samples, std::size_t count) {
    if (!file_) throw std::runtime_error("the audio file " + path_ + " is closed");
    // Checked before writing, so a refused block leaves the count and the open file as they were,
    // and Finish can still close it with correct sizes.
    if ((samples_ + static_cast<std::int64_t>(count)) * 2 > kMaxDataBytes)
        throw std::runtime_error("the audio file " + path_ + " is full: a WAV holds at most 4 GB");
    // Little-endian on every machine we build for; the samples go out as they are.
    if (std::fwrite(samples, 2, count, file_) != count) Fail("the samples were refused");
    samples_ += static_cast<std::int64_t>(count);
}

void WavWriter::Finish() {
    if (!file_) return;
    WriteHeader();
    // fclose flushes what is still buffered, so a full disk may show only here. The stream is gone
    // even when it fails, hence file_ is cleared before the throw.
    if (std::fclose(file_) != 0) {
        file_ = nullptr;
        throw std::runtime_error("cannot write the audio file " + path_ + ": " + std::strerror(errno));
    }
    file_ = nullptr;
}

WavData ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // Never returns; the WavData return type only lets callers write `return fail(...)`.
    auto fail = [&](const std::string& what) -> WavData { throw std::runtime_error(path + ": " + what); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    WavData wav;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(&bytes[at + 4]);
        const std::size_t body = at + 8;
        // The loop condition guarantees body is within the file, so this subtraction cannot wrap.
        if (size > bytes.size() - body)
            return fail("chunk '" + std::string(bytes.begin() + at, bytes.begin() + at + 4) +
                        "' runs past the end");
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            if (size < 16) return fail("format chunk too short");
            if (Get16(&bytes[body]) != 1) return fail("not PCM");
            wav.channels = static_cast<int>(Get16(&bytes[body + 2]));
            wav.sampleRate = static_cast<int>(Get32(&bytes[body + 4]));
            if (Get16(&bytes[body + 14]) != 16) return fail("not 16 bits a sample");
            if (wav.channels < 1 || wav.channels > 2) return fail("not one or two channels");
            haveFormat = true;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (!haveFormat) return fail("data before the format chunk");
            // An odd last byte is dropped: a size of 7 gives 3 samples.
            wav.samples.resize(size / 2);
            std::memcpy(wav.samples.data(), &bytes[body], wav.samples.size() * 2);
            return wav;
        }
        // Chunks are padded to an even length that the size does not include: a 5-byte body moves
        // on by 6. Unknown chunks are skipped this way.
        at = body + size + (size & 1);
    }
    return fail("no data chunk");
}

} // namespace engine::audio
