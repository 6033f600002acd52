/*
 * Drives the main menu as a player would, mostly through scripts that click nodes by path. The
 * first tests cover how Links builds its addresses from a base and a query; the later ones click
 * the buttons and promotion tiles and compare what reaches the opener. The fixture's opener
 * records addresses in opened_ and starts no browser. The rest check the two states of the menu,
 * launcher and list, and the slides and title animation between them. The list entries are out of
 * sight until Launch is clicked, so scripts that need them click it first.
 */
#include <gtest/gtest.h>

#include "FrontEndGame.h"
#include "game/LoadMenu.h"
#include "game/Menu.h"
#include "game/MenuMain.h"
#include "marketing/Ads.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextureButton.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/Tween.h"

namespace qm {
namespace {

using testing::FrontEndGame;

// Fixed to Linux on purpose: it is compared with a query whose medium is passed in, so it holds on
// every system.
constexpr const char* LINUX_QUERY = "?utm_source=game&utm_medium=Linux&utm_campaign=mainmenu&utm_content=quillmoor";
// The system the game runs on names itself in the links and the version.
#ifdef _WIN32
constexpr const char* SYSTEM = "Windows";
#else
// Used wherever the game fills in the medium by itself, so the same checks pass on both systems.
constexpr const char* SYSTEM = "Linux";
#endif
// The query that the game's own links should end with on the system the tests run on.
const std::string SYSTEM_QUERY =
    std::string("?utm_source=game&utm_medium=") + SYSTEM + "&utm_campaign=mainmenu&utm_content=quillmoor";

class MainMenu : public FrontEndGame {
protected:
    // Opens the menu and lets half a second of its entrance pass. The tree owns the screen, so the
    // pointer is good only until the next restart or change of scene.
    Menu* open_menu() {
        Menu* m = open(std::make_unique<Menu>(), Menu::SCENE_ID);
        run_for(0.5);
        return m;
    }
};

// The values are joined just as they come. The medium "x&y=z" therefore appears with its own
// ampersand, and "#frag" keeps its hash sign.
TEST(LinkQuery, IsBuiltWithoutEncodingAnyValue) {
    EXPECT_EQ(Links::query_string("game", "Linux", "mainmenu", "quillmoor"), LINUX_QUERY);
    EXPECT_EQ(Links::query_string("a b", "x&y=z", "ü?", "#frag"),
              "?utm_source=a b&utm_medium=x&y=z&utm_campaign=ü?&utm_content=#frag");
}

// Three of the links are a base address plus the query. The other two must equal the base exactly,
// so a query added to them would fail here.
TEST_F(MainMenu, LinksCarryTheQueryOnLinuxAndChatAndProfileNone) {
    Links& links = *Links::get();
    const Links::Addresses& built = Links::build_addresses();
    EXPECT_EQ(links.utm_medium, SYSTEM);
    EXPECT_EQ(links.utm_link, Value(SYSTEM_QUERY));
    EXPECT_EQ(links.patreon_link, Value(built.patreon + SYSTEM_QUERY));
    EXPECT_EQ(links.itch_link, Value(built.itch + SYSTEM_QUERY));
    EXPECT_EQ(links.ss_link, Value(built.subscribestar + SYSTEM_QUERY));
    EXPECT_EQ(links.discord_link, built.discord);
    EXPECT_EQ(links.twitter_link, built.twitter);
    // Every default address sits under the reserved example domain.
    for (const std::string& a :
         {built.patreon, built.itch, built.subscribestar, built.discord, built.twitter, built.brisk, built.hollin})
        EXPECT_NE(a.find(".example.org/"), std::string::npos) << a;
}

// Arguments of update_links count for that call and aren't stored. The empty second argument falls
// back to the field, so the link still ends in utm_content=quillmoor, while utm_campaign and
// utm_medium keep their old values. A call without arguments therefore brings the usual links
// back.
TEST_F(MainMenu, ACampaignHoldsForOneBuildOnly) {
    Links& links = *Links::get();
    links.update_links("summer", "", "Steamdeck");
    const std::string base = Links::build_addresses().patreon;
    EXPECT_EQ(links.patreon_link,
              Value(base + "?utm_source=game&utm_medium=Steamdeck&utm_campaign=summer&utm_content=quillmoor"));
    EXPECT_EQ(links.utm_campaign, "mainmenu");
    EXPECT_EQ(links.utm_medium, SYSTEM);
    links.update_links();
    EXPECT_EQ(links.patreon_link, Value(base + SYSTEM_QUERY));
    // A field changed by a caller goes into the next build.
    links.utm_content = "demo";
    links.update_links();
    EXPECT_EQ(links.itch_link,
              Value(Links::build_addresses().itch +
                    "?utm_source=game&utm_medium=" + SYSTEM + "&utm_campaign=mainmenu&utm_content=demo"));
}

// Several buttons share a page: SupportUs goes where LinkPatreon goes, and DownloadPage and
// Moregames both go where LinkItch goes.
TEST_F(MainMenu, EveryLinkButtonOpensItsPageThroughTheOneOpener) {
    open_menu();
    Links& l = *Links::get();
    const std::string p = l.patreon_link.as_string(), i = l.itch_link.as_string(), s = l.ss_link.as_string();
    struct Case {
        const char* script;
        std::string url;
    } cases[] = {
        {"click MenuMain/Links/LinkPatreon", p},         {"click MenuMain/Links/LinkItch", i},
        {"click MenuMain/Links/LinkSubscribestar", s},   {"click MenuMain/Links/LinkDiscord", l.discord_link},
        {"click MenuMain/Links/LinkTwitter", l.twitter_link}, {"click MenuMain/Menu/SupportUs", p},
        {"click MenuMain/DownloadPage", i},              {"click MenuMain/Menu/Moregames", i},
    };
    // The link column comes in with the menu list.
    ASSERT_EQ(run_script("click **/Launch\nwait 1\n"), "");
    for (const Case& c : cases) {
        // Emptied before each click, so a button that opens two pages or none is caught by the
        // size check.
        opened_.clear();
        EXPECT_EQ(run_script(std::string(c.script) + "\n", 1), "") << c.script;
        ASSERT_EQ(opened_.size(), 1u) << c.script;
        EXPECT_EQ(opened_[0], c.url) << c.script;
    }
}

// Each tile has its own page and its own close button. Closing one must hide both of its nodes,
// leave the other tile working and open no page.
TEST_F(MainMenu, PromotionTilesOpenTheirPagesAndCloseOneByOne) {
    Menu* menu = open_menu();
    Ads& ads = *menu->ads();
    EXPECT_EQ(ads.brisk_link, Links::build_addresses().brisk + SYSTEM_QUERY);
    EXPECT_EQ(ads.hollin_link, Links::build_addresses().hollin + SYSTEM_QUERY);
    EXPECT_EQ(ads.anim()->current_animation(), "intro-top");
    // Called directly so that the positions read next are up to date.
    ads.update_layout();
    double hollin_x = ads.hollin()->position().x;
    EXPECT_GT(hollin_x, ads.brisk()->position().x);
    EXPECT_EQ(run_script("click Ads/Brisk\nclick Ads/BriskClose\nwait 0.1\nexpect-hidden Ads/Brisk\n"
                         "expect-hidden Ads/BriskClose\nexpect-visible Ads/HollinClose\n"
                         "click Ads/Hollin\nclick **/LinkItch\n",
                         2),
              "test.qms:8: no visible node on the screen has a path ending in LinkItch\n");  // still out of sight
    // Four clicks found their target, but only those on the two tiles count; the click on
    // BriskClose opened nothing.
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[0], ads.brisk_link);
    EXPECT_EQ(opened_[1], ads.hollin_link);
    // The other tile moves up into the free place, its close button with it.
    ads.update_layout();
    // A smaller x than before shows that the remaining tile took up the free place.
    EXPECT_LT(ads.hollin()->position().x, hollin_x);
    EXPECT_EQ(run_script("click Ads/HollinClose\nwait 0.1\nexpect-hidden Ads/Hollin\n", 1), "");
}

// An empty opener puts the default one back in place of the recorder. It turns down a scheme other
// than the web's and an address with a blank in it. last_opened holds the latest address asked
// for, even when it was refused.
TEST_F(MainMenu, TheDefaultOpenerRefusesAnythingButAPlainWebAddress) {
    Links::set_opener({});
    EXPECT_TRUE(Links::open("https://store.example.org/quillmoor?utm_source=game"));
    EXPECT_FALSE(Links::open("file:///etc/passwd"));
    EXPECT_FALSE(Links::open("https://example.org/a b"));
    EXPECT_FALSE(Links::open("javascript:alert(1)"));
    EXPECT_EQ(Links::last_opened(), "javascript:alert(1)");
}

// The two globals are set before the menu opens, because entering the menu is what clears
// gallery_mode and writes the version label.
TEST_F(MainMenu, EnteringShowsTheVersionResetsGalleryModeAndLaysOutTheLauncher) {
    globals().gallery_mode = true;
    // Intro doesn't run in this test, so the version it would have copied is set by hand.
    globals().version = "v0.1.25a";
    Menu* menu = open_menu();
    EXPECT_FALSE(globals().gallery_mode);
    EXPECT_EQ(menu->menu_main()->version()->text(), std::string("v0.1.25a (") + SYSTEM + ")");
    MenuMain& mm = *menu->menu_main();
    EXPECT_TRUE(mm.launcher_visible);
    EXPECT_FALSE(mm.menu_visible);
    EXPECT_EQ(mm.launch_button()->position().y, MenuMain::LAUNCH_Y);
    EXPECT_EQ(mm.quit_button()->position().y, MenuMain::QUIT_Y);
    // The entries have to wait at their hidden position, since that is where the slide begins.
    // They must be invisible too, so that nothing can be clicked before Launch.
    for (const auto& c : mm.menu()->children()) {
        auto* entry = dynamic_cast<CanvasItem*>(c.get());
        EXPECT_EQ(entry->position().x, MenuMain::ENTRY_HIDDEN_X) << c->name();
        EXPECT_FALSE(entry->is_visible_in_tree()) << c->name();
    }
    for (const auto& c : mm.links()->children())
        EXPECT_EQ(dynamic_cast<CanvasItem*>(c.get())->position().x, MenuMain::LINK_HIDDEN_X) << c->name();
    // The user folder is fresh and nothing has been saved in this run, so there is no game to
    // load.
    EXPECT_EQ(run_script("expect-disabled MenuMain/Menu/LoadGame2\nexpect-enabled **/Launch\n"), "");
}

// Calls launcher_toggle directly and not through the button, which keeps the title out of it and
// leaves only the slides to measure.
TEST_F(MainMenu, SlidesAreStaggeredLastChildFirst) {
    Menu* menu = open_menu();
    MenuMain& mm = *menu->menu_main();
    mm.launcher_toggle(false);
    EXPECT_FALSE(mm.launcher_visible);
    EXPECT_TRUE(mm.menu_visible);
    EXPECT_EQ(menu->title_anim()->current_animation(), "");  // only the Launch button moves the title
    // After 0.1 seconds the last entry is under way while the first is still waiting for its turn
    // at the hidden position.
    run_for(0.1);
    const auto& entries = mm.menu()->children();
    double last = dynamic_cast<CanvasItem*>(entries.back().get())->position().x;
    double first = dynamic_cast<CanvasItem*>(entries.front().get())->position().x;
    EXPECT_LT(last, first);  // the last entry set off first
    EXPECT_EQ(first, MenuMain::ENTRY_HIDDEN_X);
    // The wait grows with the list, by 0.05 seconds for each entry plus 0.3 for the last slide to
    // finish. Ten entries would give 0.8 seconds.
    run_for(0.05 * entries.size() + 0.3);
    for (const auto& c : entries) EXPECT_EQ(dynamic_cast<CanvasItem*>(c.get())->position().x, 0) << c->name();
    for (const auto& c : mm.links()->children()) EXPECT_EQ(dynamic_cast<CanvasItem*>(c.get())->position().x, 0);
    EXPECT_EQ(mm.launch_button()->position().y, MenuMain::LAUNCH_HIDDEN_Y);
    EXPECT_FALSE(mm.start()->is_visible_in_tree());

    // A second request that matches both flags starts no slide.
    mm.launcher_toggle(false);
    // The slides share one tween, so a count of 0 shows that none was started for the launcher,
    // the list or the links.
    EXPECT_EQ(mm.shared_tween()->running_count(), 0u);
}

// One animation serves both ways: Launch plays trans1 forwards and Return plays it backwards.
TEST_F(MainMenu, LaunchAndBackMoveTheTitleBothWays) {
    Menu* menu = open_menu();
    EXPECT_EQ(run_script("click **/Launch\nwait 1\n"), "");
    EXPECT_EQ(menu->title_anim()->current_animation(), "trans1");
    EXPECT_FALSE(menu->title_anim()->playing_backwards());
    EXPECT_EQ(run_script("click MenuMain/Menu/Return\nwait 1\nexpect-visible **/Launch\nexpect-hidden MenuMain/Menu/Start\n"),
              "");
    // The second of waiting may outlast the animation. Either it is still running backwards or it
    // has come to rest at position 0, and both are right.
    EXPECT_TRUE(menu->title_anim()->playing_backwards() || menu->title_anim()->current_position() == 0);
    EXPECT_TRUE(menu->menu_main()->launcher_visible);
}

// Each button only has to ask for its screen; next_scene already holds the target while the fade
// is still to come.
TEST_F(MainMenu, ButtonsLeadToTheirScreens) {
    struct Case {
        const char* button;
        const char* screen;
    } cases[] = {{"Achievements", "game/AchievementsGallery"}, {"Gallery", "ui/gallery"}, {"Prologue", "game/MainIntro"}};
    for (const Case& c : cases) {
        // Each case starts the game anew, since the click before has already sent the menu on its
        // way to another screen.
        restart();
        open_menu();
        EXPECT_EQ(run_script("click **/Launch\nwait 1\nclick MenuMain/Menu/" + std::string(c.button) + "\n"), "");
        EXPECT_EQ(globals().next_scene, Value(c.screen)) << c.button;
    }
    // Quit stands on the launcher, so no click on Launch is needed here. It only puts in a
    // request, which leaves the tree alive to be asked about it.
    restart();
    open_menu();
    EXPECT_EQ(run_script("click **/QuitGame\n", 1), "");
    EXPECT_TRUE(tree().quit_requested());
}

}  // namespace
}  // namespace qm
