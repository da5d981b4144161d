#include "platform/core/Journal.h"

namespace tt {
namespace {
constexpr size_t kMaxRecordsPerChannel = 50000;  // bounds memory in long soak runs
std::map<std::string, nlohmann::ordered_json, std::less<>>& Channels() {
    static std::map<std::string, nlohmann::ordered_json, std::less<>> channels;
    return channels;
}
}  // namespace

void Journal::Record(std::string_view channel, nlohmann::ordered_json record) {
    auto& channels = Channels();
    auto it = channels.find(channel);
    if (it == channels.end()) it = channels.emplace(std::string(channel), nlohmann::ordered_json::array()).first;
    if (it->second.size() >= kMaxRecordsPerChannel) it->second.erase(it->second.begin());
    it->second.push_back(std::move(record));
}

const nlohmann::ordered_json& Journal::Channel(std::string_view channel) {
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::array();
    auto& channels = Channels();
    auto it = channels.find(channel);
    return it == channels.end() ? empty : it->second;
}

void Journal::Clear() { Channels().clear(); }

}  // namespace tt
