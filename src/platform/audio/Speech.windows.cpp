// The Windows side of Speech: SAPI's voice, the one Narrator and other
// screen readers offer. A purge-before-speak request cuts off the line
// before; the voice speaks on a thread of SAPI's own.
#include <windows.h>

#include <sapi.h>

#include "platform/audio/Speech.h"

namespace qm {

namespace {

// Converts in two passes: the first call, given no buffer, returns the length in UTF-16 units and
// the second fills the string. The size is passed explicitly, so no terminator is counted. Empty
// text gives n = 0 and an empty string.
std::wstring wide(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

class SapiBackend : public Speech::Backend {
public:
    SapiBackend(ISpVoice* voice, bool owns_com) : voice_(voice), owns_com_(owns_com) {}
    // The voice is a COM object, so it is released before COM is closed. CoUninitialize acts on
    // the calling thread, which has to be the one that opened the backend.
    ~SapiBackend() override {
        voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        voice_->Release();
        if (owns_com_) CoUninitialize();
    }
    void say(const std::string& text) override {
        std::wstring w = wide(text);
        // Async returns before the line is spoken; the not-XML flag has a "<" in the text read as
        // text, not as markup.
        voice_->Speak(w.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
    }
    void stop() override { voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr); }
    bool speaking() const override {
        SPVOICESTATUS status{};
        // A failed status query counts as silence.
        if (FAILED(voice_->GetStatus(&status, nullptr))) return false;
        return status.dwRunningState == SPRS_IS_SPEAKING;
    }
    std::string name() const override { return "SAPI"; }

private:
    ISpVoice* voice_;
    bool owns_com_;
};

}  // namespace

std::unique_ptr<Speech::Backend> Speech::open_here(Kind kind, std::string& reason) {
    std::string* why = &reason;
    if (kind != Kind::System) {
        *why = "that voice is a Linux one; Windows speaks through SAPI";
        return nullptr;
    }
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE, COM already set up on this thread, also succeeds and needs its own CoUninitialize.
    // A failure such as RPC_E_CHANGED_MODE must not be balanced.
    bool owns_com = SUCCEEDED(init);
    ISpVoice* voice = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                reinterpret_cast<void**>(&voice))) ||
        !voice) {
        if (owns_com) CoUninitialize();
        *why = "no SAPI voice is installed";
        return nullptr;
    }
    // The backend takes over both the voice reference and the duty to close COM.
    return std::make_unique<SapiBackend>(voice, owns_com);
}

bool Speech::render_espeak(const std::string&, std::vector<short>*, int*, std::string* why) {
    *why = "espeak-ng is a Linux voice of this game";
    return false;
}

}  // namespace qm
