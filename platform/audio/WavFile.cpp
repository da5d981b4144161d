/*
 * Converts between AudioClip and the bytes of a RIFF/WAVE file. ParseWav moves a ByteReader from
 * chunk to chunk, keeps the format that ReadFormat has checked, and returns at the first data
 * chunk without looking at what follows. Reads through the cursor check the length themselves, but
 * Seek does not, so code that seeks must test the length first. EncodeWav writes the reverse in
 * one fixed layout, and ReadWavFile and WriteWavFile add the disk access.
 */
#include "platform/audio/WavFile.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "platform/content/ContentError.h"

namespace tt {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxSampleRate = 384000;  // anything above is a corrupt header, not a real clip

// A bounds-checked little-endian cursor over the file's bytes.
class ByteReader {
public:
    // Keeps a view of the bytes and a reference to the name, so both must outlive the reader.
    ByteReader(std::span<const uint8_t> bytes, const std::string& file) : bytes_(bytes), file_(file) {}

    size_t remaining() const { return bytes_.size() - pos_; }
    size_t position() const { return pos_; }
    // The position must lie within the file: past the end, remaining() would wrap round to a huge
    // count and Has would accept almost any length.
    void Seek(size_t pos) { pos_ = pos; }
    // Compares with what is left instead of adding n to the position, so a huge declared size
    // cannot overflow the sum.
    bool Has(size_t n) const { return n <= remaining(); }

    uint16_t U16(const char* what) {
        Need(2, what);
        // The low byte comes first: 0x44 0xAC gives 0xAC44, which is 44100.
        uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t U32(const char* what) {
        Need(4, what);
        // Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more
        // would not fit a signed int once shifted by 24.
        uint32_t v = static_cast<uint32_t>(bytes_[pos_]) | (static_cast<uint32_t>(bytes_[pos_ + 1]) << 8) |
                     (static_cast<uint32_t>(bytes_[pos_ + 2]) << 16) | (static_cast<uint32_t>(bytes_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    // The result points into the file's bytes and has no terminating zero.
    std::string_view Tag(const char* what) {
        Need(4, what);
        std::string_view v(reinterpret_cast<const char*>(bytes_.data() + pos_), 4);
        pos_ += 4;
        return v;
    }
    void Need(size_t n, const char* what) const {
        if (!Has(n)) Fail(std::string("file ends inside ") + what + " (truncated?)");
    }
    [[noreturn]] void Fail(const std::string& reason) const { throw ContentError(file_, "", "bad WAV file: " + reason); }

private:
    std::span<const uint8_t> bytes_;
    const std::string& file_;
    size_t pos_ = 0;
};

struct Format {
    uint16_t channels = 0;       // 1 or 2 once validated
    uint32_t sampleRate = 0;     // frames per second
    uint16_t blockAlign = 0;     // bytes per frame
    uint16_t bitsPerSample = 0;  // 16 once validated
};

// Expects the cursor just after the chunk's size field and leaves it at the end of the chunk. It
// returns only a format that passed every check, so ParseWav can use the fields as they are.
Format ReadFormat(ByteReader& in, uint32_t chunkSize) {
    if (chunkSize < 16) in.Fail("fmt chunk is " + std::to_string(chunkSize) + " bytes, expected at least 16");
    // Checking the whole chunk at once also makes `end` a valid target for the Seek below.
    in.Need(chunkSize, "the fmt chunk");
    size_t end = in.position() + chunkSize;
    Format f;
    uint16_t tag = in.U16("the fmt chunk");
    f.channels = in.U16("the fmt chunk");
    f.sampleRate = in.U32("the fmt chunk");
    in.U32("the fmt chunk");  // byte rate: derived, not trusted
    f.blockAlign = in.U16("the fmt chunk");
    f.bitsPerSample = in.U16("the fmt chunk");
    if (tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID whose first two bytes are the tag.
        if (chunkSize < 40) in.Fail("extensible fmt chunk is too short");
        // These reads skip 2 + 2 + 4 bytes from offset 16, so the tag comes from offset 24. The
        // 16-byte GUID starts there, which gives the minimum of 40.
        in.U16("the fmt chunk");
        in.U16("the fmt chunk");
        in.U32("the fmt chunk");
        tag = in.U16("the fmt chunk");
    }
    if (tag != kFormatPcm) in.Fail("format " + std::to_string(tag) + " is not PCM (only 16-bit PCM is supported)");
    if (f.bitsPerSample != 16) in.Fail(std::to_string(f.bitsPerSample) + "-bit samples; expected 16-bit");
    if (f.channels != 1 && f.channels != 2) in.Fail(std::to_string(f.channels) + " channels; expected 1 or 2");
    if (f.sampleRate == 0 || f.sampleRate > kMaxSampleRate)
        in.Fail("sample rate " + std::to_string(f.sampleRate) + " is out of range");
    // Mono needs 2 and stereo 4. ParseWav divides by this value, so the check also rules out a
    // zero divisor.
    if (f.blockAlign != f.channels * 2)
        in.Fail("block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
                " channels of 16 bits");
    // Passes over bytes not read above, such as the last 2 of an 18-byte chunk.
    in.Seek(end);
    return f;
}

}  // namespace

AudioClip ParseWav(std::span<const uint8_t> bytes, const std::string& file) {
    ByteReader in(bytes, file);
    if (in.Tag("the RIFF header") != "RIFF") in.Fail("no RIFF header");
    in.U32("the RIFF header");  // the declared RIFF size is often wrong in the wild; chunks are checked instead
    if (in.Tag("the RIFF header") != "WAVE") in.Fail("RIFF file is not WAVE");

    bool haveFormat = false;
    Format format;
    while (in.remaining() > 0) {
        std::string_view id = in.Tag("a chunk header");
        uint32_t size = in.U32("a chunk header");
        if (id == "fmt ") {
            format = ReadFormat(in, size);
            haveFormat = true;
        } else if (id == "data") {
            // The frame size used below comes from the fmt chunk, so that chunk has to be read
            // first.
            if (!haveFormat) in.Fail("data chunk comes before the fmt chunk");
            if (!in.Has(size))
                in.Fail("data chunk declares " + std::to_string(size) + " bytes but only " +
                        std::to_string(in.remaining()) + " follow (truncated?)");
            // A frame is 2 or 4 bytes, so a size that passes is even and the division by 2 below
            // loses nothing.
            if (size % format.blockAlign != 0) in.Fail("data chunk size is not a whole number of frames");
            if (size == 0) in.Fail("data chunk holds no samples");
            AudioClip clip;
            clip.sampleRate = static_cast<int>(format.sampleRate);
            clip.channels = format.channels;
            clip.samples.resize(size / 2);
            const uint8_t* data = bytes.data() + in.position();
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(clip.samples.data(), data, size);  // the file's byte order already
            } else {
                for (size_t i = 0; i < clip.samples.size(); ++i)
                    clip.samples[i] = static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
            }
            return clip;
        } else {
            if (!in.Has(size)) in.Fail("chunk \"" + std::string(id) + "\" runs past the end of the file (truncated?)");
            in.Seek(in.position() + size);
        }
        // The pad byte is not counted in the size: a 5-byte chunk takes 6 bytes. A file that ends
        // without its last pad byte is accepted.
        if (size % 2 == 1 && in.remaining() > 0) in.Seek(in.position() + 1);  // chunks are padded to even sizes
    }
    // Reached when the chunks run out before any data chunk. Fail does not return, so no clip is
    // needed here.
    in.Fail(haveFormat ? "no data chunk" : "no fmt chunk");
}

AudioClip ReadWavFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw ContentError(path, "", "cannot open the sound file");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return ParseWav(bytes, path);
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(clip.channels);
    // The helpers below write at pos without a bounds check, so the header fields must add up to
    // exactly 44 bytes.
    std::vector<uint8_t> out(44 + dataBytes);
    size_t pos = 0;
    auto u16 = [&](uint32_t v) {
        out[pos++] = static_cast<uint8_t>(v & 0xFF);
        out[pos++] = static_cast<uint8_t>((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        // The low half goes first, which makes the four bytes little-endian.
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[pos++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    // Leaves out the 8 bytes of the RIFF tag and of this field: 1000 stereo frames are 4000 data
    // bytes, so 4036 is written in a file of 4044.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(kFormatPcm);
    u16(channels);
    u32(static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    u32(static_cast<uint32_t>(clip.sampleRate) * channels * 2);
    u16(channels * 2);
    u16(16);
    tag("data");
    u32(dataBytes);
    // The cast keeps the bit pattern: -2 becomes 0xFFFE and is written as FE FF.
    for (int16_t s : clip.samples) u16(static_cast<uint16_t>(s));
    return out;
}

void WriteWavFile(const std::string& path, const AudioClip& clip) {
    // Encoding comes before the file is opened, so an exception in it leaves an existing file
    // untouched.
    std::vector<uint8_t> bytes = EncodeWav(clip);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write " + path);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace tt
