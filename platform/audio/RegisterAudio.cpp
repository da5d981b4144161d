#include "platform/audio/RegisterAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/OggFile.h"
#include "platform/audio/WavFile.h"
#include "platform/content/Assets.h"
#include "platform/content/ComponentTypes.h"

#include <filesystem>

namespace tt {

void RegisterAudioTypes() {
    ComponentTypes::Register<AudioSource>("AudioSource");
    // Content names clips as .wav; a build that ships them as Ogg Vorbis (the web build) has the
    // .ogg of the same name in place of the .wav.
    Assets::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<const AudioClip> {
        std::string file = path;
        if (file.ends_with(".wav") && !std::filesystem::exists(Assets::PathOf(file))) {
            std::string ogg = file.substr(0, file.size() - 4) + ".ogg";
            if (std::filesystem::exists(Assets::PathOf(ogg))) file = ogg;
        }
        std::string bytes = Assets::ReadText(file);
        auto span = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (LooksLikeOgg(span)) return std::make_shared<const AudioClip>(ParseOgg(span, file));
        return std::make_shared<const AudioClip>(ParseWav(span, path));
    });
}

}  // namespace tt
