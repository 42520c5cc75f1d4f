// Links.h -- the game's outside links (store page, publisher pages): a fixed list, opened through the platform.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Every address the game may open. Nothing else can be opened: the list is the whole contract.
enum class LinkId { Store, PublisherSite, PublisherCommunity, PublisherVideos, PublisherPhotos, PublisherNews };

struct LinkEntry {
    LinkId Id;
    /// Stable name for data files and automation ("store").
    const char* Name;
    const char* Url;
};

/// The addresses are placeholders on the project's own domain (grapnel.example) until the real
/// pages exist; only this table changes when they do. Open records every accepted request (for
/// automation and tests) and hands the address to the platform opener, if one is set (the window
/// back end sets one; headless runs only record). Main thread only.
class Links {
public:
    /// Requests kept for TakeOpened; older ones are dropped past this.
    static constexpr size_t RecordCapacity = 64;

    /// The fixed list, in LinkId order.
    static std::span<const LinkEntry> All();
    /// The entry of `id`, nullptr for a value outside the list.
    static const LinkEntry* Find(LinkId id);
    /// The entry called `name`, nullptr when the list has no such name.
    static const LinkEntry* FindByName(std::string_view name);

    /// Opens the address of `id`. A value outside the list is logged and refused (false). True once
    /// recorded and handed on, whatever the opener reports (desktop openers cannot confirm a page).
    static bool Open(LinkId id);
    /// Open by list name; an unknown name is logged and refused.
    static bool OpenByName(std::string_view name);

    /// Receives the address of each accepted request; an empty function opens nothing.
    static void SetOpener(std::function<void(const std::string& url)> opener);
    /// Names of the links opened since the last call, oldest first.
    static std::vector<std::string> TakeOpened();
    /// Forgets the record and the opener.
    static void Reset();
};

}  // namespace Engine
