#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

/// The bytes of a PCM WAV file whose header says `rate` Hz, `channels` channels and `bits` bits
/// per sample (8 or 16), holding `samples` (interleaved; 8-bit files keep each value's low byte).
/// The header is written as given, so tests can build files with extreme or broken values.
inline std::string WavBytes(int rate, int channels, const std::vector<int16_t>& samples, int bits = 16) {
    auto put16 = [](std::string& out, uint32_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    auto put32 = [&](std::string& out, uint32_t v) {
        put16(out, v & 0xffff);
        put16(out, v >> 16);
    };
    const uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
    const uint32_t data = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    std::string out = "RIFF";
    put32(out, 36 + data);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint32_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate) * static_cast<uint32_t>(channels) * bytesPerSample);
    put16(out, static_cast<uint32_t>(channels) * bytesPerSample);
    put16(out, static_cast<uint32_t>(bits));
    out += "data";
    put32(out, data);
    for (int16_t s : samples) {
        if (bits == 8)
            out.push_back(static_cast<char>(s & 0xff));
        else
            put16(out, static_cast<uint16_t>(s));
    }
    return out;
}

}  // namespace testsupport
