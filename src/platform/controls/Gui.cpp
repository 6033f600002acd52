/*
 * Finds the controls an input event concerns and delivers it, keeping track of hover, focus and
 * capture. route() splits events in two: pointer events go to the capturing control or else down
 * the list from hits_at(), and key events go to the focus owner before they may move the focus.
 * Any listener may free controls or change this state, so controls are kept with lifetime tokens,
 * and new hover or focus is stored before its signals go out. Every path ends in deliver().
 */
#include "platform/controls/Gui.h"

#include <algorithm>

#include "platform/draw/CanvasItem.h"
#include "platform/controls/Control.h"
#include "platform/scene/SceneTree.h"

namespace qm {

namespace {

// Links trees to their Guis for Gui::of(). An entry goes when its Gui is destroyed or its tree's
// root exits, whichever is first.
std::vector<std::pair<const SceneTree*, Gui*>>& registry() {
    static std::vector<std::pair<const SceneTree*, Gui*>> guis;
    return guis;
}

// One control found by the walk, with the layer and clip it inherited. The token lets a delivery
// loop skip a control that an earlier handler freed.
struct Hit {
    Control* control;
    std::weak_ptr<void> alive;
    int layer;
    bool clipped;
    Rect2 clip;
};

// Rectangles that do not overlap give a zero size, never a negative one: spans 0 to 10 and 20 to
// 30 start at 20 with width 0.
Rect2 intersect(Rect2 a, Rect2 b) {
    double x0 = std::max(a.position.x, b.position.x), y0 = std::max(a.position.y, b.position.y);
    double x1 = std::min(a.end().x, b.end().x), y1 = std::min(a.end().y, b.end().y);
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}


// The same walk as the renderer's, so "topmost" means "drawn last".
void collect(Node* n, int layer, bool clipped, Rect2 clip, std::vector<Hit>& out) {
    // A node on its way out (freed at the end of the frame) takes no more clicks.
    if (n->is_queued_for_deletion()) return;
    if (auto* cl = dynamic_cast<CanvasLayer*>(n)) {
        if (!cl->visible()) return;
        layer = cl->layer();
    }
    auto* ci = dynamic_cast<CanvasItem*>(n);
    if (ci && !ci->visible()) return;
    if (auto* c = dynamic_cast<Control*>(n)) {
        // Laying out the parent before the walk goes down means the children are already in place
        // when they are collected and tested.
        c->update_layout();
        out.push_back({c, c->lifetime_token(), layer, clipped, clip});
    }
    if (ci && ci->clips_children()) {
        // The control itself was recorded above with the clip it inherited; its own clip applies
        // only to its descendants. Nested clips shrink to their common part.
        clip = clipped ? intersect(clip, ci->clip_rect()) : ci->clip_rect();
        clipped = true;
    }
    for (Node* k : CanvasItem::children_in_draw_order(n)) collect(k, layer, clipped, clip, out);
}

std::vector<Hit> hits_at(SceneTree& tree, Vec2 at) {
    std::vector<Hit> all;
    collect(tree.root(), 0, false, {}, all);
    // The sort must be stable: within one layer the order of the walk is the draw order, and
    // reading the list backwards then gives the topmost control first.
    std::stable_sort(all.begin(), all.end(), [](const Hit& a, const Hit& b) { return a.layer < b.layer; });
    std::vector<Hit> hits;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Control* c = it->control;
        if (c->mouse_filter() == Control::MouseFilter::Ignore) continue;
        if (it->clipped && !it->clip.has_point(at)) continue;
        if (!c->has_point(at)) continue;
        hits.push_back(*it);
    }
    return hits;
}

// Walks in plain child order, not draw order, so z does not affect Tab. A control that is disabled
// or cannot process is left out, but its children are still visited; a hidden item cuts off its
// whole branch.
void collect_focusable(Node* n, std::vector<Control*>& out) {
    if (n->is_queued_for_deletion()) return;
    if (auto* cl = dynamic_cast<CanvasLayer*>(n); cl && !cl->visible()) return;
    auto* ci = dynamic_cast<CanvasItem*>(n);
    if (ci && !ci->visible()) return;
    if (auto* c = dynamic_cast<Control*>(n)) {
        if (c->focus_mode() == Control::FocusMode::All && !c->is_disabled() && c->can_process()) out.push_back(c);
    }
    for (std::size_t i = 0; i < n->child_count(); ++i) collect_focusable(n->child(i), out);
}

bool is_pointer(const InputEvent& e) {
    return e.kind == InputEvent::Kind::MouseButton || e.kind == InputEvent::Kind::MouseMotion ||
           e.kind == InputEvent::Kind::Wheel;
}

}  // namespace

// Hands the event to one control: its gui_input listeners first, then its own
// handler unless a listener kept the event.
void Gui::deliver(Control* c, InputEvent& e) {
    // Taken before the signal, because a listener may free the control and _gui_input must then
    // not run.
    auto alive = c->lifetime_token();
    c->gui_input.emit(e);
    if (alive.expired() || e.handled) return;
    c->_gui_input(e);
}

Control* Gui::Held::get(const SceneTree& tree) const {
    // The token is checked before the pointer is followed, since the control may be gone. A
    // control that moved to another tree counts as lost too.
    if (!ptr_ || alive_.expired() || ptr_->tree() != &tree) return nullptr;
    return ptr_;
}

void Gui::Held::set(Control* c) {
    ptr_ = c;
    alive_ = c ? c->lifetime_token() : std::weak_ptr<void>{};
}

Gui::Gui(SceneTree& tree) : tree_(tree) {
    registry().emplace_back(&tree, this);
    tree.set_gui_router([this](InputEvent& e) { route(e); });
    // The callback holds only a weak flag and the tree's address as a key, not this Gui, so it
    // does not depend on the Gui being alive.
    std::weak_ptr<bool> alive = tree_alive_;
    const SceneTree* key = &tree;
    exit_connection_ = tree.root()->tree_exiting.connect([alive, key] {
        if (auto flag = alive.lock()) *flag = false;
        std::erase_if(registry(), [key](const auto& entry) { return entry.first == key; });
    });
    // A new screen under a pointer that does not move still gets its hover.
    scene_connection_ = tree.scene_changed.connect([this](const std::string&) { refresh_hover(); });
}

Gui::~Gui() {
    std::erase_if(registry(), [this](const auto& entry) { return entry.second == this; });
    // When the tree went first, tree_ refers to a dead object, so nothing may be disconnected
    // through it.
    if (!*tree_alive_) return;
    tree_.set_gui_router(nullptr);
    tree_.scene_changed.disconnect(scene_connection_);
    tree_.root()->tree_exiting.disconnect(exit_connection_);
}

Gui* Gui::of(const SceneTree* tree) {
    auto& r = registry();
    // Searched from the back, so the Gui installed last on a tree is the one found.
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->first == tree) return it->second;
    return nullptr;
}

Control* Gui::focus_owner() const { return focus_.get(tree_); }
Control* Gui::hovered() const { return hover_.get(tree_); }
Control* Gui::captured() const { return capture_.get(tree_); }

std::vector<Control*> Gui::controls_at(SceneTree& tree, Vec2 at) {
    std::vector<Control*> out;
    for (auto& h : hits_at(tree, at)) out.push_back(h.control);
    return out;
}

Control* Gui::control_at(SceneTree& tree, Vec2 at) {
    auto hits = hits_at(tree, at);
    return hits.empty() ? nullptr : hits.front().control;
}

std::vector<Control*> Gui::focus_chain(SceneTree& tree) {
    std::vector<Control*> out;
    collect_focusable(tree.root(), out);
    return out;
}

Vec2 Gui::center_of(const Control* control) { return control ? control->global_rect().center() : Vec2{}; }

void Gui::route(InputEvent& event) {
    if (is_pointer(event)) route_pointer(event);
    else route_key(event);
}

void Gui::set_hover(Control* c) {
    Control* old = hover_.get(tree_);
    if (old == c) return;
    // Stored before the signals, so a listener that asks for the hovered control gets the new one.
    // If a mouse_exited listener moves the hover again, the check further down skips the outdated
    // mouse_entered.
    hover_.set(c);
    if (old) {
        auto alive = old->lifetime_token();
        old->hovered_ = false;
        old->mouse_exited.emit();
        if (!alive.expired()) old->_state_changed();
    }
    if (c && hover_.get(tree_) == c) {
        auto alive = c->lifetime_token();
        c->hovered_ = true;
        c->mouse_entered.emit();
        if (!alive.expired()) c->_state_changed();
    }
}

void Gui::track_buttons(const InputEvent& e) {
    // Only buttons 1 to 31 fit as bits of the mask; button 1 sets the value 2, button 3 the value
    // 8.
    if (e.kind != InputEvent::Kind::MouseButton || e.button <= 0 || e.button > 31) return;
    unsigned bit = 1u << static_cast<unsigned>(e.button);
    if (e.pressed) buttons_down_ |= bit;
    else buttons_down_ &= ~bit;
}

void Gui::refresh_hover() {
    if (!pointer_known_) return;
    if (Control* cap = capture_.get(tree_)) {
        // While a button is held, only the capturing control can be hovered; others under the
        // pointer stay unlit.
        set_hover(cap->is_visible_in_tree() && cap->has_point(pointer_) ? cap : nullptr);
        return;
    }
    auto hits = hits_at(tree_, pointer_);
    set_hover(!hits.empty() && hits.front().control->can_process() ? hits.front().control : nullptr);
}

void Gui::route_pointer(InputEvent& e) {
    pointer_ = e.position;
    pointer_known_ = true;
    // A press of a button we think is already down means its release was
    // lost (the window lost the pointer); start over instead of staying stuck.
    if (e.kind == InputEvent::Kind::MouseButton && e.pressed && e.button > 0 && e.button <= 31 &&
        (buttons_down_ & (1u << static_cast<unsigned>(e.button)))) {
        buttons_down_ = 0;
        capture_.clear();
    }
    track_buttons(e);

    // The wheel skips capture, so a list can still scroll while a button is held.
    if (e.kind != InputEvent::Kind::Wheel) {
        if (Control* cap = capture_.get(tree_)) {
            set_hover(cap->is_visible_in_tree() && cap->has_point(e.position) ? cap : nullptr);
            if (cap->can_process()) deliver(cap, e);
            // Consumed even if the capturing control cannot process right now, so a drag never
            // leaks to the controls below.
            e.handled = true;
            // Checked after delivery, so the control still hears the release that ends its
            // capture. With left and right both down, releasing left leaves a bit set and the
            // capture goes on.
            if (buttons_down_ == 0) {
                capture_.clear();
                refresh_hover();
            }
            return;
        }
        capture_.clear();
    }

    auto hits = hits_at(tree_, e.position);
    set_hover(!hits.empty() && hits.front().control->can_process() ? hits.front().control : nullptr);

    if (e.kind == InputEvent::Kind::Wheel) {
        for (auto& h : hits) {
            if (h.alive.expired()) continue;
            Control* c = h.control;
            bool stop = c->mouse_filter() == Control::MouseFilter::Stop;
            if (c->can_process()) deliver(c, e);
            if (e.handled) return;
            if (!stop) continue;
            // A Stop control that ignores the wheel hands it to its parents.
            for (Node* p = c->parent(); p && !e.handled; p = p->parent()) {
                auto* pc = dynamic_cast<Control*>(p);
                if (!pc || pc->mouse_filter() == Control::MouseFilter::Ignore || !pc->can_process()) continue;
                if (!pc->is_visible_in_tree()) continue;
                deliver(pc, e);
            }
            // The wheel ends at the first Stop control, whether or not it or a parent used it;
            // controls lying behind are not scrolled.
            e.handled = true;
            return;
        }
        return;
    }

    bool left_down = e.kind == InputEvent::Kind::MouseButton && e.pressed && e.button == SDL_BUTTON_LEFT;
    if (left_down) {
        // Looks down through Pass controls for one that can take focus, but no further than the
        // first Stop control. A click that finds none drops the current focus.
        Control* target = nullptr;
        for (auto& h : hits) {
            Control* c = h.control;
            if (c->can_process() && c->focus_mode() != Control::FocusMode::None && !c->is_disabled()) {
                target = c;
                break;
            }
            if (c->mouse_filter() == Control::MouseFilter::Stop) break;
        }
        if (target) set_focus(target, false);
        else release_focus();
    }

    bool press = e.kind == InputEvent::Kind::MouseButton && e.pressed;
    for (auto& h : hits) {
        if (h.alive.expired()) continue;
        Control* c = h.control;
        bool stop = c->mouse_filter() == Control::MouseFilter::Stop;
        if (c->can_process()) {
            deliver(c, e);
            // Decided after delivery, when it is known whether the control kept the press. A Pass
            // control that leaves it unhandled does not capture, so one further down still can. A
            // capture already in place is not replaced.
            if (press && !capture_.get(tree_) && !h.alive.expired() && (stop || e.handled)) capture_.set(c);
        }
        // Applies even when the control could not process and heard nothing, so it still shields
        // what lies below.
        if (stop) e.handled = true;
        if (e.handled) break;
    }
}

void Gui::route_key(InputEvent& e) {
    if (Control* f = focus_.get(tree_)) {
        // A focused control that is merely paused keeps its focus and hears nothing; one that is
        // hidden loses it.
        if (f->is_visible_in_tree() && f->can_process()) deliver(f, e);
        else if (!f->is_visible_in_tree()) release_focus(f);
    }
    if (e.handled || !e.pressed) return;
    if (e.kind == InputEvent::Kind::PadButton) {
        // The D-pad (and the stick, which arrives as the D-pad) walks the
        // focus chain the way Tab and Shift+Tab do.
        int direction = 0;
        if (e.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN || e.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) direction = 1;
        if (e.button == SDL_CONTROLLER_BUTTON_DPAD_UP || e.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) direction = -1;
        if (direction && move_focus(direction)) e.handled = true;
        return;
    }
    if (e.kind != InputEvent::Kind::Key || e.key != SDLK_TAB) return;
    if (move_focus((e.mods & KMOD_SHIFT) ? -1 : 1)) e.handled = true;
}

void Gui::set_focus(Control* c, bool visible) {
    Control* old = focus_.get(tree_);
    // Set even when the owner stays the same: clicking a control reached by Tab hides its ring,
    // and _state_changed() lets its looks follow.
    focus_visible_ = visible;
    if (old == c) {
        if (c) c->_state_changed();
        return;
    }
    focus_.set(c);
    if (old) {
        auto alive = old->lifetime_token();
        old->focus_exited.emit();
        if (!alive.expired()) old->_state_changed();
    }
    // A focus_exited listener may have moved the focus elsewhere; then c must not announce a focus
    // it no longer has.
    if (c && focus_.get(tree_) == c) {
        auto alive = c->lifetime_token();
        c->focus_entered.emit();
        if (!alive.expired()) c->_state_changed();
        if (!alive.expired() && visible) Control::focus_announced().emit(c);
    }
}

void Gui::release_focus(Control* control) {
    Control* cur = focus_.get(tree_);
    if (!cur) {
        focus_.clear();
        return;
    }
    if (control && control != cur) return;
    set_focus(nullptr, false);
}

bool Gui::move_focus(int direction) {
    auto chain = focus_chain(tree_);
    if (chain.empty()) return false;
    Control* cur = focus_.get(tree_);
    auto it = std::find(chain.begin(), chain.end(), cur);
    std::size_t n = chain.size();
    std::size_t next;
    // Without a current position in the chain, as with no focus or a click-only control, forward
    // starts at the first control and backward at the last.
    if (it == chain.end()) next = direction > 0 ? 0 : n - 1;
    else next = (static_cast<std::size_t>(it - chain.begin()) + (direction > 0 ? 1 : n - 1)) % n;
    set_focus(chain[next], true);
    return true;
}

bool Gui::focus_next() { return move_focus(1); }
bool Gui::focus_previous() { return move_focus(-1); }

}  // namespace qm
