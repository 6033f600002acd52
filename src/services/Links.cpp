/*
 * Builds the addresses behind the link buttons and opens them. The constructor copies the build's
 * addresses into the base fields and calls update_links, which appends one shared query string to
 * three of them. Opening is static and needs no Links object: open records the address, then
 * passes it to the replacement opener if one is set, otherwise to the browser.
 */
#include "services/Links.h"

#include <SDL.h>

#include "diagnostics/Debug.h"
#include "platform/files/OS.h"

#ifndef QM_BUILD_LINK_PATREON
#error "The page addresses are build settings; build through CMakeLists.txt, which defines them."
#endif

namespace qm {

namespace {

Links* instance = nullptr;

// An empty function means that no replacement is set and open uses the browser.
Links::Opener& opener() {
    static Links::Opener fn;
    return fn;
}

std::string& last_link() {
    static std::string link;
    return link;
}

}  // namespace

const Links::Addresses& Links::build_addresses() {
    static const Addresses addresses{QM_BUILD_LINK_PATREON, QM_BUILD_LINK_ITCH,  QM_BUILD_LINK_SUBSCRIBESTAR,
                                     QM_BUILD_LINK_DISCORD, QM_BUILD_LINK_TWITTER, QM_BUILD_LINK_BRISK,
                                     QM_BUILD_LINK_HOLLIN};
    return addresses;
}

Links::Links() : Node("Links") {
    instance = this;
    const Addresses& a = build_addresses();
    base_patreon_link = a.patreon;
    base_itch_link = a.itch;
    base_ss_link = a.subscribestar;
    discord_link = a.discord;
    twitter_link = a.twitter;
    // Built once, at creation: every menu visit of the run sees the same links.
    update_links();
}

Links::~Links() {
    // A newer Links may have taken the pointer over, and then it must stay.
    if (instance == this) instance = nullptr;
}

Links* Links::get() { return instance; }

std::string Links::query_string(const std::string& source, const std::string& medium, const std::string& campaign,
                                const std::string& content) {
    return "?utm_source=" + source + "&utm_medium=" + medium + "&utm_campaign=" + campaign +
           "&utm_content=" + content;
}

void Links::update_links(const std::string& campaign, const std::string& content, const std::string& medium) {
    // Overwritten on every call, so a medium set in the field beforehand is lost; pass it as an
    // argument instead.
    utm_medium = OS::name();
    const std::string& c = campaign.empty() ? utm_campaign : campaign;
    const std::string& t = content.empty() ? utm_content : content;
    const std::string& m = medium.empty() ? utm_medium : medium;
    std::string query = query_string(utm_source, m, c, t);
    utm_link = query;
    patreon_link = base_patreon_link + query;
    itch_link = base_itch_link + query;
    ss_link = base_ss_link + query;
}

bool Links::open(const std::string& url) {
    // Recorded before the opener runs, so refused links show up in last_opened too.
    last_link() = url;
    if (opener()) return opener()(url);
    return open_in_browser(url);
}

void Links::set_opener(Opener fn) { opener() = std::move(fn); }

const std::string& Links::last_opened() { return last_link(); }

bool Links::open_in_browser(const std::string& url) {
    if (!OS::is_safe_link(url)) {
        dprint("The link \"" + url + "\" was not opened: only plain http:// and https:// addresses are.");
        return false;
    }
    // Comes after the address check, so a headless run refuses the same links as a real one.
    if (OS::is_headless()) return true;
    // SDL starts the desktop's opener with the address as one argument, never
    // through a shell.
    if (SDL_OpenURL(url.c_str()) != 0) {
        dprint("The link \"" + url + "\" could not be opened: " + std::string(SDL_GetError()));
        return false;
    }
    return true;
}

}  // namespace qm
