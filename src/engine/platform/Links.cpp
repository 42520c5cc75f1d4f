// Links.cpp -- the link table, refusals, the record and the hand-off to the platform opener.
#include "engine/platform/Links.h"

#include "engine/log/Log.h"

namespace Engine {

namespace {

// Opens web addresses from a fixed table, looked up by id or by name. Both ways in resolve to a
// table entry first, refuse when there is none, and otherwise share OpenEntry, which records the
// name, logs it and then calls the opener. The record and the opener sit in one static state that
// TakeOpened drains and Reset replaces.
constexpr LinkEntry Table[] = {
    {LinkId::Store, "store", "https://grapnel.example/store"},
    {LinkId::PublisherSite, "publisher_site", "https://grapnel.example/publisher"},
    {LinkId::PublisherCommunity, "publisher_community", "https://grapnel.example/community"},
    {LinkId::PublisherVideos, "publisher_videos", "https://grapnel.example/videos"},
    {LinkId::PublisherPhotos, "publisher_photos", "https://grapnel.example/photos"},
    {LinkId::PublisherNews, "publisher_news", "https://grapnel.example/news"},
};

struct LinksState {
    std::function<void(const std::string&)> opener;
    std::vector<std::string> opened;
};

LinksState& State() {
    static LinksState state;
    return state;
}

bool OpenEntry(const LinkEntry& entry) {
    LinksState& state = State();
    // At 64 names the oldest goes before the new one is added, so the record stays bounded and in
    // order.
    if (state.opened.size() >= Links::RecordCapacity) state.opened.erase(state.opened.begin());
    state.opened.emplace_back(entry.Name);
    Log::Info(std::string("opening link '") + entry.Name + "': " + entry.Url);
    // Calling an empty std::function throws, so a run without an opener stops at the record.
    if (state.opener) state.opener(entry.Url);
    return true;
}

}  // namespace

std::span<const LinkEntry> Links::All() { return Table; }

const LinkEntry* Links::Find(LinkId id) {
    for (const LinkEntry& entry : Table)
        if (entry.Id == id) return &entry;
    // A found entry points into the static table, so callers may keep the pointer.
    return nullptr;
}

const LinkEntry* Links::FindByName(std::string_view name) {
    for (const LinkEntry& entry : Table)
        if (name == entry.Name) return &entry;
    return nullptr;
}

bool Links::Open(LinkId id) {
    const LinkEntry* entry = Find(id);
    if (!entry) {
        Log::Error("Links::Open: link id " + std::to_string(static_cast<int>(id)) + " is not in the game's link list");
        return false;
    }
    return OpenEntry(*entry);
}

bool Links::OpenByName(std::string_view name) {
    const LinkEntry* entry = FindByName(name);
    if (!entry) {
        Log::Error("Links::OpenByName: '" + std::string(name) + "' is not in the game's link list");
        return false;
    }
    return OpenEntry(*entry);
}

void Links::SetOpener(std::function<void(const std::string& url)> opener) { State().opener = std::move(opener); }

std::vector<std::string> Links::TakeOpened() {
    std::vector<std::string> taken;
    // The swap hands the names over without copying and leaves the record empty.
    taken.swap(State().opened);
    return taken;
}

void Links::Reset() { State() = LinksState{}; }

}  // namespace Engine
