#pragma once
// The makers' pages outside the game, as the main menu's link buttons open
// them: two membership pages and a store front that carry a tracking query
// string telling the page where the visitor came from, and a community chat
// and a social profile that carry none. Created once at program start, when
// the links are built; reachable as /root/Links or Links::get().
//
// Every link the game opens goes through Links::open, which hands it to one
// replaceable opener (the system browser through SDL_OpenURL by default,
// refusing anything that is not a plain web address), so tests can see what
// would have been opened and nothing from data or input can change where a
// link goes: the addresses come from the build only.
#include <functional>
#include <string>

#include "platform/files/Value.h"
#include "platform/scene/Node.h"

namespace qm {

class Links : public Node {
public:
    // The page addresses of this build (set at build time, see CMakeLists.txt).
    struct Addresses {
        std::string patreon, itch, subscribestar, discord, twitter, brisk, hollin;
    };
    static const Addresses& build_addresses();

    Links();
    ~Links() override;
    static Links* get();

    std::string base_patreon_link;
    std::string base_itch_link;
    std::string base_ss_link;
    Value patreon_link;  // none until built
    Value itch_link;
    Value ss_link;
    std::string discord_link;
    std::string twitter_link;
    std::string utm_source = "game";
    std::string utm_medium = "none";
    std::string utm_campaign = "mainmenu";
    std::string utm_content = "quillmoor";
    Value utm_link;

    // Builds utm_link and the three links that carry it. An argument given
    // and not empty stands in for its field in this build only.
    void update_links(const std::string& campaign = "", const std::string& content = "",
                      const std::string& medium = "");

    // The query string, with no encoding of any value.
    static std::string query_string(const std::string& source, const std::string& medium,
                                    const std::string& campaign, const std::string& content);

    // --- opening ---
    using Opener = std::function<bool(const std::string& url)>;
    // Hands a link to the opener in use; false when it was refused or could
    // not be handed on.
    static bool open(const std::string& url);
    // Replaces the opener (tests); an empty one restores the browser.
    static void set_opener(Opener opener);
    // The last link handed to an opener, whatever it did with it.
    static const std::string& last_opened();
    // The default: plain http(s) addresses only, to SDL_OpenURL; a headless
    // run records the link and opens nothing.
    static bool open_in_browser(const std::string& url);
};

}  // namespace qm
