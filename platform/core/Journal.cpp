#include "platform/core/Journal.h"

#include <deque>

namespace tt {
namespace {
// A deque drops its oldest record in constant time, so a full channel costs the same per record.
std::map<std::string, std::deque<nlohmann::ordered_json>, std::less<>>& Channels() {
    static std::map<std::string, std::deque<nlohmann::ordered_json>, std::less<>> channels;
    return channels;
}
}  // namespace

void Journal::Record(std::string_view channel, nlohmann::ordered_json record) {
    auto& records = Channels()[std::string(channel)];
    if (records.size() >= Journal::kMaxRecords) records.pop_front();
    records.push_back(std::move(record));
}

nlohmann::ordered_json Journal::Channel(std::string_view channel) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    auto& channels = Channels();
    if (auto it = channels.find(channel); it != channels.end())
        for (const auto& record : it->second) out.push_back(record);
    return out;
}

size_t Journal::Size(std::string_view channel) {
    auto& channels = Channels();
    auto it = channels.find(channel);
    return it == channels.end() ? 0 : it->second.size();
}

void Journal::Clear() { Channels().clear(); }

}  // namespace tt
