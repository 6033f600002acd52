#pragma once
// Typed signals: a named event that a node raises and any number of receivers
// listen to. Receivers run in connection order. A receiver connected with an
// owner is skipped once the owner is gone, so a freed node never hears from a
// signal again. Connecting or disconnecting during an emission is safe: the
// emission works on the list as it stood when it began.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qm {

// Something that can own connections: it hands out a token whose lifetime is
// its own. Node derives from it.
class SignalOwner {
public:
    SignalOwner() : lifetime_(std::make_shared<char>(0)) {}
    SignalOwner(const SignalOwner&) = delete;
    SignalOwner& operator=(const SignalOwner&) = delete;
    virtual ~SignalOwner() = default;
    std::weak_ptr<void> lifetime_token() const { return lifetime_; }

private:
    std::shared_ptr<char> lifetime_;
};

using ConnectionId = std::uint64_t;

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { *alive_ = false; }

    // A connection that lives until disconnected or until the signal goes.
    ConnectionId connect(Handler handler) { return add(std::move(handler), {}, false); }

    // A connection that also ends when `owner` is destroyed.
    ConnectionId connect(const SignalOwner* owner, Handler handler) {
        return add(std::move(handler), owner->lifetime_token(), true);
    }

    // A connection that runs once and then disconnects itself.
    ConnectionId connect_once(const SignalOwner* owner, Handler handler) {
        auto id = add(std::move(handler), owner ? owner->lifetime_token() : std::weak_ptr<void>{}, owner != nullptr);
        slots_.back()->once = true;
        return id;
    }

    void disconnect(ConnectionId id) {
        for (auto& slot : slots_)
            if (slot->id == id) slot->connected = false;
        compact();
    }

    void disconnect_all() {
        for (auto& slot : slots_) slot->connected = false;
        slots_.clear();
    }

    bool is_connected(ConnectionId id) const {
        for (auto& slot : slots_)
            if (slot->id == id && slot->connected && !slot_dead(*slot)) return true;
        return false;
    }

    std::size_t connection_count() const {
        std::size_t n = 0;
        for (auto& slot : slots_)
            if (slot->connected && !slot_dead(*slot)) ++n;
        return n;
    }

    void emit(Args... args) {
        // Work on a snapshot: receivers may connect, disconnect, free their
        // owners or even destroy the emitter while we are in the loop.
        auto alive = alive_;
        auto snapshot = slots_;
        for (auto& slot : snapshot) {
            if (!slot->connected || slot_dead(*slot)) continue;
            if (slot->once) slot->connected = false;
            slot->handler(args...);
            if (!*alive) return;
        }
        compact();
    }

private:
    struct Slot {
        ConnectionId id = 0;
        Handler handler;
        std::weak_ptr<void> owner;
        bool has_owner = false;
        bool connected = true;
        bool once = false;
    };

    static bool slot_dead(const Slot& slot) { return slot.has_owner && slot.owner.expired(); }

    ConnectionId add(Handler handler, std::weak_ptr<void> owner, bool has_owner) {
        auto slot = std::make_shared<Slot>();
        slot->id = ++next_id_;
        slot->handler = std::move(handler);
        slot->owner = std::move(owner);
        slot->has_owner = has_owner;
        slots_.push_back(slot);
        return slot->id;
    }

    void compact() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->connected || slot_dead(*s); });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ConnectionId next_id_ = 0;
};

}  // namespace qm
