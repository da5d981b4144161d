// Ogg Vorbis clips (the web build's): the shipped encoding decodes to the clip it was made from,
// every broken or cut file is a ContentError, and a clip that content names as .wav loads from
// the .ogg beside it when only that is there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/audio/OggFile.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/audio/WavFile.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"

namespace tt {
namespace {

// The "Click" clip as the web build ships it: 35 ms of mono at 32 kHz.
const char* kFixture = TT_SOURCE_DIR "/tests/fixtures/audio/click.ogg";

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioOggFile, DecodesTheShippedClip) {
    std::vector<uint8_t> bytes = ReadBytes(kFixture);
    ASSERT_TRUE(LooksLikeOgg(bytes));
    AudioClip clip = ParseOgg(bytes, "click.ogg");
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.sampleRate, 32000);
    EXPECT_NEAR(clip.duration(), 0.035, 0.005);
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << "the click is audible";
}

TEST(AudioOggFile, BrokenAndCutFilesAreContentErrors) {
    std::vector<uint8_t> bytes = ReadBytes(kFixture);
    std::vector<uint8_t> wav = EncodeWav(AudioClip{8000, 1, {1, 2, 3}});
    EXPECT_FALSE(LooksLikeOgg(wav));
    EXPECT_THROW(ParseOgg(wav, "x.ogg"), ContentError);
    for (size_t length : {size_t{0}, size_t{3}, size_t{4}, size_t{58}, bytes.size() / 4, bytes.size() / 2}) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(ParseOgg(cut, "cut.ogg"), ContentError) << length << " bytes";
    }
    std::vector<uint8_t> scrambled = bytes;
    for (size_t i = 60; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5a;
    EXPECT_THROW(ParseOgg(scrambled, "scrambled.ogg"), ContentError);
}

TEST(AudioOggFile, AClipNamedAsWavLoadsFromItsOggWhenOnlyThatIsThere) {
    auto root = std::filesystem::temp_directory_path() / ("tt_ogg_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "sounds");
    std::filesystem::copy_file(kFixture, root / "sounds/click.ogg");
    std::filesystem::copy_file(kFixture, root / "sounds/both.ogg");
    WriteWavFile((root / "sounds/both.wav").string(), AudioClip{1000, 1, {1, 2, 3}});
    Assets::SetRoot(root);
    Assets::ClearCache();
    RegisterAudioTypes();
    AssetRef<AudioClip> click = Assets::Load<AudioClip>("sounds/click.wav");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->sampleRate, 32000);
    AssetRef<AudioClip> both = Assets::Load<AudioClip>("sounds/both.wav");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->frames(), 3u) << "a .wav that is there is read";
    EXPECT_THROW(Assets::Load<AudioClip>("sounds/neither.wav"), ContentError);
    Assets::ClearCache();
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tt
