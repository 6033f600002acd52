/*
 * Checks how a SceneTree orders callbacks, finds and names nodes, asks for redraws and frees what
 * it holds. Probe nodes write their callbacks into a vector owned by the test, so an order of
 * events can be compared as one list. Freeing and screen changes are deferred: queue_free and
 * change_scene only leave a request, which tree.flush or the end of tree.step carries out. Tests
 * of these look at the state before and after that point.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/draw/CanvasItem.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Timer.h"

using namespace qm;

namespace {
// A node that records its callbacks into a shared log.
class Probe : public Node {
public:
    Probe(std::string name, std::vector<std::string>* log) : Node(std::move(name)), log_(log) {}
    // name() still works here because the Node base is destroyed after this body runs. For the
    // same reason a parent logs its line before its children are destroyed.
    ~Probe() override { log_->push_back("~" + name()); }
    Signal<> poke;

protected:
    void _enter_tree() override { log_->push_back("enter " + name()); }
    void _ready() override { log_->push_back("ready " + name()); }
    void _exit_tree() override { log_->push_back("exit " + name()); }
    void _process(double) override { log_->push_back("process " + name()); }

private:
    std::vector<std::string>* log_;
};
}  // namespace

TEST(SceneTree, EnterRunsParentsFirstAndReadyRunsChildrenFirst) {
    std::vector<std::string> log;  // outlives the tree: Probes log as they die
    SceneTree tree;
    auto a = std::make_unique<Probe>("A", &log);
    // A is still outside the tree, so adding B logs nothing yet. Attaching A to the root starts
    // both passes: enter goes down from A to B, then ready comes back up from B to A.
    a->add_child(std::make_unique<Probe>("B", &log));
    tree.root()->add_child(std::move(a));
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "ready B", "ready A"}));
}

TEST(SceneTree, PathsFindChildrenParentsAndTheRoot) {
    SceneTree tree;
    Node* screen = tree.root()->add<Node>("Game");
    Node* player = screen->add<Node>("StoryPlayer");
    Node* manager = player->add<Node>("StoryManager");
    Node* hud = manager->add<Node>("HUD");
    Node* blocker = player->add<Node>("blocker");

    EXPECT_EQ(screen->get_node("StoryPlayer/StoryManager"), manager);
    // Two steps up lead from HUD through StoryManager to StoryPlayer, whose child is blocker. The
    // path starts at the node that is asked.
    EXPECT_EQ(hud->get_node("../../blocker"), blocker);
    EXPECT_EQ(hud->get_node("/root/Game/StoryPlayer"), player);
    EXPECT_EQ(hud->get_node("."), hud);
    EXPECT_EQ(screen->get_node("StoryPlayer/Missing"), nullptr);
    EXPECT_EQ(hud->get_path(), "/root/Game/StoryPlayer/StoryManager/HUD");
}

TEST(SceneTree, ASiblingNameTakenTwiceGetsANumber) {
    SceneTree tree;
    tree.root()->add<Node>("Card");
    Node* second = tree.root()->add<Node>("Card");
    EXPECT_EQ(second->name(), "Card2");
}

TEST(SceneTree, FreeingDuringASignalTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> log;  // outlives the tree: Probes log as they die
    SceneTree tree;
    auto* a = tree.root()->add<Probe>("A", &log);
    a->add<Probe>("Child", &log);
    int heard = 0;
    // This receiver frees the node that owns the running signal. If A were destroyed at once, poke
    // would go on emitting from a dead object and the second receiver would be lost.
    a->poke.connect([&] {
        a->queue_free();
        ++heard;
    });
    a->poke.connect(a, [&] { ++heard; });  // owned by A, still alive during this emission
    log.clear();
    a->poke.emit();
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(log.empty()) << "nothing may be freed while the signal runs";
    EXPECT_NE(tree.root()->get_node("A"), nullptr);

    tree.flush();
    EXPECT_EQ(tree.root()->get_node("A"), nullptr);
    // Exit runs children first, the reverse of enter. Destruction goes the other way: the ~Probe
    // body of A logs before its Node base releases the children.
    EXPECT_EQ(log, (std::vector<std::string>{"exit Child", "exit A", "~A", "~Child"}));
}

TEST(SceneTree, ANodeQueuedForFreeingEarlierInTheFrameIsNotProcessedAgain) {
    std::vector<std::string> log;  // outlives the tree: Probes log as they die
    SceneTree tree;
    auto* first = tree.root()->add<Probe>("First", &log);
    auto* second = tree.root()->add<Probe>("Second", &log);
    // The timer sits under First, so its turn comes before Second's in the same step. Its 0.001 s
    // run out within the 0.01 s step, which queues Second before it would be processed.
    auto* killer = first->add<Timer>("Killer", 0.001, true);
    killer->timeout.connect([&] { second->queue_free(); });
    killer->start();
    log.clear();
    tree.step(0.01);
    // Second is on its way out: it does not run again, and goes at frame end.
    EXPECT_EQ(std::count(log.begin(), log.end(), "process Second"), 0);
    EXPECT_EQ(tree.root()->get_node("Second"), nullptr);
    log.clear();
    tree.step(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"process First"}));
}

TEST(SceneTree, ScreenChangesApplyAtFrameEndAndUnknownIdsKeepTheScreen) {
    std::vector<std::string> log;  // outlives the tree: Probes log as they die
    SceneTree tree;
    int built = 0;
    // A known id builds a Probe; any other id fills in the error and returns null without raising
    // built.
    tree.set_scene_resolver([&](const std::string& id, std::string* error) -> std::unique_ptr<Node> {
        if (id == "game/Menu" || id == "game/Game") {
            ++built;
            return std::make_unique<Probe>(id == "game/Menu" ? "Menu" : "Game", &log);
        }
        *error = "Unknown scene id \"" + id + "\"";
        return nullptr;
    });
    ASSERT_TRUE(tree.change_scene("game/Menu"));
    EXPECT_EQ(tree.current_scene(), nullptr) << "the change waits for the end of the frame";
    tree.flush();
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "Menu");
    EXPECT_EQ(tree.current_scene_id(), "game/Menu");

    // An unknown id is turned down at the call itself, with the id in the error text, and leaves
    // no change pending for the next flush.
    EXPECT_FALSE(tree.change_scene("game/Nowhere"));
    EXPECT_NE(tree.last_error().find("game/Nowhere"), std::string::npos);
    tree.flush();
    EXPECT_EQ(tree.current_scene_id(), "game/Menu");

    ASSERT_TRUE(tree.change_scene("game/Game"));
    log.clear();
    tree.flush();
    // The old screen exits and is destroyed before the new one enters, so the two are not in the
    // tree together.
    EXPECT_EQ(log, (std::vector<std::string>{"exit Menu", "~Menu", "enter Game", "ready Game"}));

    Node* before = tree.current_scene();
    ASSERT_TRUE(tree.reload_current_scene());
    tree.flush();
    // By now before points to a freed node, so it may be compared but not dereferenced. Menu, Game
    // and the reloaded Game make three builds.
    EXPECT_NE(tree.current_scene(), before);
    EXPECT_EQ(built, 3);
}

TEST(SceneTree, FreeingTheCurrentScreenClearsIt) {
    // A current screen left pointing at a freed node would be read later.
    SceneTree tree;
    tree.set_scene_resolver([](const std::string&, std::string*) { return std::make_unique<Node>("Menu"); });
    ASSERT_TRUE(tree.change_scene("game/Menu"));
    tree.flush();
    ASSERT_NE(tree.current_scene(), nullptr);
    tree.current_scene()->queue_free();
    EXPECT_NE(tree.current_scene(), nullptr) << "gone only at the end of the frame";
    tree.flush();
    EXPECT_EQ(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene_id(), "");
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST(SceneTree, GroupsListMembersInTreeOrder) {
    SceneTree tree;
    Node* a = tree.root()->add<Node>("A");
    Node* b = a->add<Node>("B");
    Node* c = tree.root()->add<Node>("C");
    // C joins the group first, yet B is listed first: the walk visits A, then its child B, then C,
    // whatever the order of joining.
    c->add_to_group("shadows");
    b->add_to_group("shadows");
    auto members = tree.get_nodes_in_group("shadows");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], b);
    EXPECT_EQ(members[1], c);
    b->remove_from_group("shadows");
    EXPECT_EQ(tree.get_nodes_in_group("shadows").size(), 1u);
}

TEST(SceneTree, SettersThatChangeNothingAskForNoRedrawAndChangesDo) {
    // A screen at rest must draw nothing: layout sets the same positions
    // again every frame.
    SceneTree tree;
    auto* layer = tree.root()->add<CanvasLayer>("Layer", 2);
    auto* item = layer->add<CanvasItem>("Item");
    item->set_position({10, 20});
    item->set_modulate(Color(1, 0.5, 0.5));
    tree.take_redraw();
    struct Case {
        const char* what;
        std::function<void()> set;
        bool redraws;
    };
    // The cases share both nodes and run in this order. Scale, z index and visibility are not set
    // above, so their rows compare against the defaults. The real changes come last because they
    // leave a new state behind.
    const Case cases[] = {
        {"the same position", [&] { item->set_position({10, 20}); }, false},
        {"the same tint", [&] { item->set_modulate(Color(1, 0.5, 0.5)); }, false},
        {"the same scale", [&] { item->set_scale({1, 1}); }, false},
        {"the same z index", [&] { item->set_z_index(0); }, false},
        {"the same visibility", [&] { item->set_visible(true); }, false},
        {"a shown layer shown again", [&] { layer->set_visible(true); }, false},
        {"a new position", [&] { item->set_position({11, 20}); }, true},
        {"a new tint", [&] { item->set_self_modulate(Color(0, 0, 0)); }, true},
        {"the layer hidden", [&] { layer->set_visible(false); }, true},
    };
    for (const Case& c : cases) {
        c.set();
        // Taking the request also resets it, so a redraw asked for by one case is not counted for
        // the next.
        EXPECT_EQ(tree.take_redraw(), c.redraws) << c.what;
    }
}
