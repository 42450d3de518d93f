/*
 * Collects log messages into one text shared by all instances and shows it in an editable area.
 * Enabling subscribes a log handler and a draw callback, and stopping removes both. The handler
 * may run on another thread, so the shared text is reached through a mutex, and the drawing side
 * works on a copy.
 */
#include "behaviours/DebugDisplay.h"

#include <mutex>

#include "engine/math/Rect.h"
#include "engine/render/ImGuiPass.h"
#include "engine/ui/Screen.h"

namespace arena {

namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers must hold LogMutex while they use the returned reference.
std::string& SharedLog() {
    static std::string log;
    return log;
}

// the byte length of the first `maxCharacters` UTF-8 code points of `text`
std::size_t PrefixBytes(const std::string& text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // a continuation byte belongs to the character before it
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // This is the first byte of the character past the limit, so the cut never splits one: a
        // two-byte character followed by "a", limited to 1, gives 2.
        if (characters == maxCharacters) return i;
        ++characters;
    }
    return text.size();
}

}  // namespace

// The copy is made before the lock is released.
std::string DebugDisplay::myLog() {
    std::lock_guard lock(LogMutex());
    return SharedLog();
}

void DebugDisplay::set_myLog(std::string value) {
    std::lock_guard lock(LogMutex());
    SharedLog() = std::move(value);
}

std::string DebugDisplay::Prepended(const std::string& previous, const std::string& message, const std::string& trace,
                                    std::size_t maxCharacters) {
    std::string text;
    text.reserve(message.size() + trace.size() + 2 + previous.size());
    text.append(message).append("\n").append(trace).append("\n").append(previous);
    // Can only shrink the text, since PrefixBytes never exceeds its size.
    text.resize(PrefixBytes(text, maxCharacters));
    return text;
}

void DebugDisplay::Log(const std::string& logString, const std::string& stackTrace, engine::LogType) {
    // One lock covers reading, extending and storing, so no message from another thread is lost in
    // between. It uses SharedLog directly because myLog would lock the same non-recursive mutex
    // again.
    std::lock_guard lock(LogMutex());
    output = logString;
    stack = stackTrace;
    SharedLog() = Prepended(SharedLog(), logString, stackTrace);
}

void DebugDisplay::OnEnable() {
    logSubscription_ = engine::Log::SubscribeWithStack(
        [this](engine::LogType type, const std::string& message, const std::string& trace) {
            Log(message, trace, type);
        });
    // The callback captures nothing, as the text is shared; each enabled instance adds its own.
    drawId_ = engine::ImGuiPass::AddDraw([] {
        const float width = static_cast<float>(engine::Screen::width());
        const float height = static_cast<float>(engine::Screen::height());
        std::string text = myLog();
        // only an edit is written back, so a message logged by another thread meanwhile stays
        if (engine::ImGuiPass::TextArea("DebugDisplay", engine::Rect{10, 10, width - 20, height / 2}, text))
            set_myLog(std::move(text));
    });
}

void DebugDisplay::OnDisable() { Stop(); }

void DebugDisplay::OnDestroy() { Stop(); }

// Reached from both disabling and destruction; the zeroed ids make the second call do nothing.
void DebugDisplay::Stop() {
    if (logSubscription_) engine::Log::UnsubscribeWithStack(logSubscription_);
    if (drawId_) engine::ImGuiPass::RemoveDraw(drawId_);
    logSubscription_ = drawId_ = 0;
}

}  // namespace arena
