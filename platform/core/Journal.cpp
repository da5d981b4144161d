/*
 * Stores records in a bounded queue per named channel and hands them out as JSON arrays. Record
 * stamps each entry with the current game time and frame, but keeps the stamp beside the record.
 * Channel can therefore return records as they were given, while TimedChannel adds the stamp to
 * copies.
 */
#include "platform/core/Journal.h"

#include <deque>

#include "platform/core/Time.h"

namespace tt {
namespace {

struct Entry {
    nlohmann::ordered_json record;
    double time;    // Time::time when it was made
    int64_t frame;  // Time::frameCount then
};

// A deque drops its oldest record in constant time, so a full channel costs the same per record.
std::map<std::string, std::deque<Entry>, std::less<>>& Channels() {
    static std::map<std::string, std::deque<Entry>, std::less<>> channels;
    return channels;
}

}  // namespace

void Journal::Record(std::string_view channel, nlohmann::ordered_json record) {
    auto& records = Channels()[std::string(channel)];
    // Dropping before adding keeps the size at the bound: record 50001 pushes out the first.
    if (records.size() >= Journal::kMaxRecords) records.pop_front();
    records.push_back({std::move(record), Time::time, Time::frameCount});
}

nlohmann::ordered_json Journal::Channel(std::string_view channel) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    auto& channels = Channels();
    // find, unlike the indexing in Record, does not create a channel, so asking about an unknown
    // name leaves no trace.
    if (auto it = channels.find(channel); it != channels.end())
        for (const Entry& entry : it->second) out.push_back(entry.record);
    return out;
}

nlohmann::ordered_json Journal::TimedChannel(std::string_view channel) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    auto& channels = Channels();
    if (auto it = channels.find(channel); it != channels.end())
        for (const Entry& entry : it->second) {
            nlohmann::ordered_json record = entry.record;
            // The record must be a JSON object or null for this to work; a "time" or "frame" of
            // its own is replaced in the copy.
            record["time"] = entry.time;
            record["frame"] = entry.frame;
            out.push_back(std::move(record));
        }
    return out;
}

size_t Journal::Size(std::string_view channel) {
    auto& channels = Channels();
    auto it = channels.find(channel);
    return it == channels.end() ? 0 : it->second.size();
}

void Journal::Clear() { Channels().clear(); }

}  // namespace tt
