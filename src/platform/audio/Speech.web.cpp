// The browser side of Speech: the page's speech synthesis, which speaks with
// the voices of the player's system. cancel() before every line cuts off the
// one before.
#include <emscripten.h>

#include "platform/audio/Speech.h"

namespace qm {

namespace {

class BrowserBackend : public Speech::Backend {
public:
    void say(const std::string& text) override {
        EM_ASM(
            {
                var s = window.speechSynthesis;
                s.cancel();
                s.speak(new SpeechSynthesisUtterance(UTF8ToString($0)));
            },
            text.c_str());
    }
    void stop() override {
        EM_ASM({ window.speechSynthesis.cancel(); });
    }
    bool speaking() const override {
        return EM_ASM_INT({ return window.speechSynthesis.speaking || window.speechSynthesis.pending ? 1 : 0; }) != 0;
    }
    std::string name() const override { return "browser speech synthesis"; }
};

}  // namespace

std::unique_ptr<Speech::Backend> Speech::open_here(Kind kind, std::string& reason) {
    std::string* why = &reason;
    if (kind != Kind::System) {
        *why = "that voice is a Linux one; the browser speaks with its own";
        return nullptr;
    }
    if (!EM_ASM_INT({ return typeof window != "undefined" && window.speechSynthesis ? 1 : 0; })) {
        *why = "this browser has no speech synthesis";
        return nullptr;
    }
    return std::make_unique<BrowserBackend>();
}

bool Speech::render_espeak(const std::string&, std::vector<short>*, int*, std::string* why) {
    *why = "espeak-ng is a Linux voice of this game";
    return false;
}

}  // namespace qm
