#include "platform/audio/RegisterAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/content/Assets.h"
#include "platform/content/ComponentTypes.h"

namespace tt {

void RegisterAudioTypes() {
    ComponentTypes::Register<AudioSource>("AudioSource");
    Assets::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<const AudioClip> {
        std::string bytes = Assets::ReadText(path);
        auto span = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return std::make_shared<const AudioClip>(ParseWav(span, path));
    });
}

}  // namespace tt
