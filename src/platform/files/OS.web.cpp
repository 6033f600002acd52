// The browser side of OS: links open in a new tab; memory is the one
// WebAssembly heap, which only ever grows.
#include <emscripten.h>
#include <emscripten/heap.h>
#include <malloc.h>

#include <string>

#include "platform/files/OS.h"

namespace qm {

namespace {

std::uint64_t& heap_peak() {
    static std::uint64_t peak = 0;
    return peak;
}

}  // namespace

bool OS::open_in_browser(const std::string& url, std::string* error) {
    // "noopener": the page opened cannot reach back into the game's page.
    // With it the browser returns no window even when the tab opened, so
    // only an error thrown by the browser counts as a failure.
    int ok = EM_ASM_INT(
        {
            try {
                window.open(UTF8ToString($0), "_blank", "noopener");
                return 1;
            } catch (e) {
                return 0;
            }
        },
        url.c_str());
    if (!ok) {
        *error = "the browser refused to open a new tab";
        return false;
    }
    return true;
}

std::uint64_t OS::current_rss_bytes() { return emscripten_get_heap_size(); }

std::uint64_t OS::peak_rss_bytes() { return emscripten_get_heap_size(); }

OS::ResidentMemory OS::resident_memory() {
    ResidentMemory figures;
    figures.current = figures.peak = emscripten_get_heap_size();
    return figures;
}

void OS::return_large_blocks_promptly() {}

std::uint64_t OS::static_memory_bytes() {
    struct mallinfo info = ::mallinfo();
    std::uint64_t used = static_cast<std::uint64_t>(info.uordblks) + static_cast<std::uint64_t>(info.hblkhd);
    if (used > heap_peak()) heap_peak() = used;
    return used;
}

std::uint64_t OS::static_memory_peak_bytes() {
    static_memory_bytes();
    return heap_peak();
}

double OS::process_cpu_seconds() { return emscripten_get_now() / 1000.0; }

}  // namespace qm
