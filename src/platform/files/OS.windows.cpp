// The Windows side of OS: links through the shell, figures from the process
// and the C runtime's heap.
#include <windows.h>
#include <malloc.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <string>

#include "platform/files/OS.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

std::uint64_t& heap_peak() {
    static std::uint64_t peak = 0;
    return peak;
}

double filetime_seconds(const FILETIME& t) {
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    return static_cast<double>(v.QuadPart) * 1e-7;
}

}  // namespace

bool OS::open_in_browser(const std::string& url, std::string* error) {
    std::wstring wide = utf8_to_wide(url);
    if (wide.empty()) {
        *error = "the address is not valid UTF-8";
        return false;
    }
    // The shell starts the user's browser; the address is one argument and
    // never reaches a command line.
    auto rc = reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (rc <= 32) {
        *error = "the shell could not start a browser (code " + std::to_string(rc) + ")";
        return false;
    }
    return true;
}

std::uint64_t OS::current_rss_bytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.WorkingSetSize;
}

std::uint64_t OS::peak_rss_bytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

OS::ResidentMemory OS::resident_memory() {
    ResidentMemory figures;
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return figures;
    figures.current = counters.WorkingSetSize;
    figures.peak = std::max<std::uint64_t>(counters.PeakWorkingSetSize, figures.current);
    return figures;
}

void OS::return_large_blocks_promptly() {}

std::uint64_t OS::static_memory_bytes() {
    // The C runtime's heap, walked block by block: the busy ones are what
    // malloc has handed out.
    HANDLE heap = reinterpret_cast<HANDLE>(::_get_heap_handle());
    if (!heap || !::HeapLock(heap)) return 0;
    std::uint64_t used = 0;
    PROCESS_HEAP_ENTRY entry{};
    while (::HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += entry.cbData;
    ::HeapUnlock(heap);
    if (used > heap_peak()) heap_peak() = used;
    return used;
}

std::uint64_t OS::static_memory_peak_bytes() {
    static_memory_bytes();
    return heap_peak();
}

double OS::process_cpu_seconds() {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    return filetime_seconds(kernel) + filetime_seconds(user);
}

}  // namespace qm
