// WAV reading: valid files decode, every broken or truncated one is a ContentError, and clips load
// through the asset registry and content fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/audio/WavFile.h"
#include "platform/content/Assets.h"
#include "platform/content/ComponentTypes.h"
#include "platform/core/Scene.h"

namespace tt {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds WAV files as bytes in memory, patches them at known offsets, and checks that ParseWav
// returns the original samples or throws a ContentError with the expected file and reason. The
// patches start from what EncodeWav writes, so their offsets depend on its plain 44-byte header.
// The fixture further down works with real files under a temporary asset root instead. There a
// broken clip is met twice: loaded directly, and through a content field that names it.
AudioClip MakeClip(int channels, int rate, std::vector<int16_t> samples) {
    AudioClip c;
    c.channels = channels;
    c.sampleRate = rate;
    c.samples = std::move(samples);
    return c;
}

// WAV numbers are little-endian, so the low byte goes first: 0xFFFE becomes FE FF. Both bytes must
// already exist, since indexing does not grow the vector.
void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// The low half goes first, so 1000 (0x03E8) becomes E8 03 00 00.
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, static_cast<uint16_t>(v));
    Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}
// Inserts a chunk right after the RIFF/WAVE header (before fmt).
void InsertChunk(Bytes& b, const char* id, Bytes body) {
    Bytes chunk(id, id + 4);
    uint32_t size = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<uint8_t>(size >> (8 * i)));
    chunk.insert(chunk.end(), body.begin(), body.end());
    // RIFF chunks are padded to an even length, and the pad byte is not counted in the size. The
    // three-byte INF body is stored with size 3 but takes 12 bytes in all: 4 for the id, 4 for the
    // size, 3 of body and 1 of padding.
    if (body.size() % 2) chunk.push_back(0);
    // Offset 12 is just past RIFF, the file size and WAVE. The file size field keeps its old
    // value, so it no longer covers the inserted chunk.
    b.insert(b.begin() + 12, chunk.begin(), chunk.end());
}

TEST(AudioWavFile, DecodesMonoAndStereoAndSkipsOtherChunks) {
    AudioClip mono = MakeClip(1, 22050, {0, 1000, -1000, 32767, -32768});
    AudioClip stereo = MakeClip(2, 48000, {1, -1, 2, -2, 3, -3});
    for (const AudioClip* original : {&mono, &stereo}) {
        Bytes bytes = EncodeWav(*original);
        InsertChunk(bytes, "LIST", {'I', 'N', 'F'});  // odd size, so the reader must honour the pad byte
        AudioClip read = ParseWav(bytes, "x.wav");
        EXPECT_EQ(read.channels, original->channels);
        EXPECT_EQ(read.sampleRate, original->sampleRate);
        EXPECT_EQ(read.samples, original->samples);
    }
    // Six interleaved samples in two channels are three frames, and duration counts frames.
    EXPECT_DOUBLE_EQ(stereo.duration(), 3.0 / 48000);
}

TEST(AudioWavFile, AcceptsExtensibleFormatWithPcmSubformat) {
    Bytes b = EncodeWav(MakeClip(1, 8000, {5, 6, 7}));
    // Grow fmt from 16 to 40 bytes: cbSize 22, valid bits, channel mask, sub-format GUID (PCM = 1).
    Bytes extra(24, 0);
    // The count leaves out its own two bytes: 2 for valid bits, 4 for the mask and 16 for the GUID
    // make 22, and with the field itself the 24 added.
    extra[0] = 22;
    extra[2] = 16;
    // The GUID starts at byte 8 of the extension, and its first two bytes are the format code.
    extra[8] = 1;
    // The 16-byte fmt body starts at offset 20, so 36 is its end and the new bytes become its
    // tail. The two offsets patched below lie before this point and do not move.
    b.insert(b.begin() + 36, extra.begin(), extra.end());
    Put32(b, 16, 40);
    // 0xFFFE marks the extensible format, which sends the reader to the sub-format for the real
    // code.
    Put16(b, 20, 0xFFFE);
    EXPECT_EQ(ParseWav(b, "x.wav").samples, (std::vector<int16_t>{5, 6, 7}));
}

TEST(AudioWavFile, RejectsBadHeaders) {
    // Offsets into the canonical 44-byte header: 0 RIFF, 8 WAVE, 12 "fmt ", 16 fmt size, 20 format,
    // 22 channels, 24 rate, 32 block align, 34 bits, 36 "data", 40 data size.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* reason;  // part of the error text
    };
    // Renaming a chunk to junk makes the reader skip it, so without fmt the data chunk is met
    // first. A mono 16-bit frame is 2 bytes, so a data size of 3 ends in the middle of one. The
    // fmt size of 0x7FFFFFF0 is close to the signed 32-bit limit, where adding an offset in that
    // type could overflow.
    const Case cases[] = {
        {"not RIFF", [](Bytes& b) { b[0] = 'X'; }, "no RIFF header"},
        {"not WAVE", [](Bytes& b) { b[8] = 'A'; }, "not WAVE"},
        {"compressed", [](Bytes& b) { Put16(b, 20, 2); }, "not PCM"},
        {"8-bit", [](Bytes& b) { Put16(b, 34, 8); }, "8-bit"},
        {"3 channels", [](Bytes& b) { Put16(b, 22, 3); }, "3 channels"},
        {"zero rate", [](Bytes& b) { Put32(b, 24, 0); }, "sample rate"},
        {"wrong block align", [](Bytes& b) { Put16(b, 32, 3); }, "block align"},
        {"short fmt", [](Bytes& b) { Put32(b, 16, 8); }, "fmt chunk is 8 bytes"},
        {"fmt past the end", [](Bytes& b) { Put32(b, 16, 0x7FFFFFF0); }, "truncated"},
        {"no fmt", [](Bytes& b) { b[12] = 'j'; b[13] = 'u'; b[14] = 'n'; b[15] = 'k'; }, "data chunk comes before"},
        {"no data", [](Bytes& b) { b[36] = 'j'; b[37] = 'u'; b[38] = 'n'; b[39] = 'k'; }, "no data chunk"},
        {"data past the end", [](Bytes& b) { Put32(b, 40, 1000); }, "truncated"},
        {"half a frame", [](Bytes& b) { Put32(b, 40, 3); }, "whole number of frames"},
        {"empty data", [](Bytes& b) { Put32(b, 40, 0); }, "no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file for each case, so the damage does not add up. Its data is 8 bytes long,
        // which puts a size of 1000 past the end.
        Bytes b = EncodeWav(MakeClip(1, 8000, {1, 2, 3, 4}));
        c.damage(b);
        try {
            ParseWav(b, "sounds/broken.wav");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "sounds/broken.wav");
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
    }
}

TEST(AudioWavFile, EveryTruncationIsAContentError) {
    // 44 bytes of header and 12 of data make 56, so the cuts run from 0 to 55 bytes. From 44 on
    // the header is whole and the data is shorter than its declared size, which must fail even
    // when the cut falls between frames.
    Bytes full = EncodeWav(MakeClip(2, 8000, {1, 2, 3, 4, 5, 6}));
    for (size_t length = 0; length < full.size(); ++length) {
        Bytes cut(full.begin(), full.begin() + static_cast<long>(length));
        EXPECT_THROW(ParseWav(cut, "cut.wav"), ContentError) << length << " bytes";
    }
}

class AudioClipAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        root_ = std::filesystem::temp_directory_path() / ("tt_audio_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "sounds");
        Assets::SetRoot(root_);
        // The cache is shared by the whole process, so a clip kept from another root must not
        // answer for a path in this one.
        Assets::ClearCache();
        RegisterAudioTypes();
        WriteWavFile((root_ / "sounds/ok.wav").string(), MakeClip(1, 1000, {1, 2, 3}));
        std::ofstream(root_ / "sounds/broken.wav") << "RIFF\x10\0\0\0WAVEfmt ";
    }
    void TearDown() override {
        Assets::ClearCache();
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path root_;  // a private asset root for this test
};

TEST_F(AudioClipAssets, LoadsThroughTheRegistryAndNamesBrokenFiles) {
    AssetRef<AudioClip> clip = Assets::Load<AudioClip>("sounds/ok.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 3u);
    try {
        Assets::Load<AudioClip>("sounds/broken.wav");
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        // The error carries the path as it was asked for, not the full path under the temporary
        // root.
        EXPECT_EQ(e.file(), "sounds/broken.wav");
    }
    EXPECT_THROW(Assets::Load<AudioClip>("sounds/missing.wav"), ContentError);
}

// A content entry for an AudioSource sets its fields by name and resolves its clip.
TEST_F(AudioClipAssets, AudioSourceFieldsReadFromContent) {
    // The smallest context the reader accepts: a file name for errors and no objects to find. That
    // is enough because the entries below hold no object references.
    struct Context : LoadContext {
        std::string name = "scenes/test.json";
        const std::string& file() const override { return name; }
        GameObject* ResolveObject(std::string_view) override { return nullptr; }
    } ctx;
    const ComponentType* type = ComponentTypes::Find("AudioSource");
    ASSERT_NE(type, nullptr);
    Scene scene("test", 0);
    // The component exists with its defaults before ReadFields writes into it.
    auto* source = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    Json j = Json::parse(R"({"clip":"sounds/ok.wav","volume":0.5,"pitch":1.5,"loop":true,"playOnAwake":true,"label":"Click"})");
    ReadFields(*type->fields, j, source, ctx);
    EXPECT_EQ(source->clip.path, "sounds/ok.wav");
    EXPECT_TRUE(source->clip);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_FLOAT_EQ(source->pitch, 1.5f);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->playOnAwake);
    EXPECT_EQ(source->label, "Click");

    Json broken = Json::parse(R"({"clip":"sounds/broken.wav"})");
    try {
        ReadFields(*type->fields, broken, source, ctx);
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        // A direct load blames the WAV file; read through a field, the same broken clip is an
        // error of the content file, at the key that names it.
        EXPECT_EQ(e.file(), "scenes/test.json");
        EXPECT_EQ(e.jsonPath(), "/clip");
    }
}

}  // namespace
}  // namespace tt
