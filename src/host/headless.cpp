#include "host/headless.h"

#include "pc/keyboard.h"
#include "pc/machine.h"

#include <string>

namespace host {

namespace {
// A run that beeps without end must not fill the memory with its record.
constexpr std::size_t max_speaker_events = 1'000'000;
} // namespace

HeadlessHost::HeadlessHost(std::vector<ScriptToken> script, HeadlessHooks hooks)
    : script_(std::move(script)), hooks_(std::move(hooks)) {}

HeadlessHost::~HeadlessHost() {
    if (pending_cr_ && hooks_.console) std::fputc('\r', hooks_.console);
}

void HeadlessHost::perform(const ScriptToken& t) {
    ++next_;
    last_token_us_ = now_;
    wait_end_us_.reset();
    if (t.kind == ScriptToken::Kind::snap) {
        if (hooks_.snap) hooks_.snap();
        return;
    }
    // Keys typed into a full buffer are lost, as on the PC.
    for (BiosKey k : t.keys) pc::keyboard_push(k.character, k.scan);
}

namespace {
constexpr uint64_t patience_after_script_us = 60'000'000;
} // namespace

void HeadlessHost::run_due_until(uint64_t t_us) {
    while (const ScriptToken* t = head()) {
        if (!t->timed || due_time(*t) > t_us) return;
        if (due_time(*t) > now_) now_ = due_time(*t);
        perform(*t);
    }
}

void HeadlessHost::end_of_script() {
    if (hooks_.script_end) hooks_.script_end();
    pc::machine_exit(exit_script_used_up);
}

void HeadlessHost::wait_until(uint64_t t_us) {
    run_due_until(t_us);
    if (t_us > now_) now_ = t_us;
}

// A pause that a key ends: only timed tokens fall due in it (a plain key waits for the
// program to ask for input); the first that types a key ends it at that moment.
void HeadlessHost::wait_until_key(uint64_t t_us) {
    while (const ScriptToken* t = head()) {
        if (!t->timed || due_time(*t) > t_us) break;
        if (due_time(*t) > now_) now_ = due_time(*t);
        perform(*t);
        if (pc::keyboard_pending() != 0) return;
    }
    if (t_us > now_) now_ = t_us;
}

// The program blocks on a keystroke (the buffer is empty): time passes until the next
// token that types a key, doing the waits and snaps before it.
void HeadlessHost::wait_key() {
    while (true) {
        const ScriptToken* t = head();
        if (!t) end_of_script();
        if (t->kind == ScriptToken::Kind::wait) {
            if (!wait_end_us_) wait_end_us_ = now_ + uint64_t{t->ms} * 1000;
            if (*wait_end_us_ > now_) now_ = *wait_end_us_;
        } else if (t->timed && due_time(*t) > now_) {
            now_ = due_time(*t);
        }
        perform(*t);
        if (t->kind == ScriptToken::Kind::keys && pc::keyboard_pending() != 0) return;
    }
}

// The program polls in a loop: a patient user types the next key now; otherwise time
// moves on to `until_us` or to the next timed token, whichever comes first.
void HeadlessHost::idle(uint64_t until_us) {
    while (const ScriptToken* t = head()) {
        if (t->timed) {
            if (due_time(*t) > until_us) break;
            if (due_time(*t) > now_) now_ = due_time(*t);
            perform(*t);
            return;
        }
        switch (t->kind) {
        case ScriptToken::Kind::wait:
            if (!wait_end_us_) wait_end_us_ = now_ + uint64_t{t->ms} * 1000;
            if (*wait_end_us_ > until_us) {
                if (until_us > now_) now_ = until_us;
                return;
            }
            if (*wait_end_us_ > now_) now_ = *wait_end_us_;
            perform(*t);
            break;
        case ScriptToken::Kind::snap: perform(*t); break;
        case ScriptToken::Kind::keys: perform(*t); return;
        }
    }
    // With the script used up, a timed wait (the closing screen's, a page shown for a
    // few seconds) still runs out on its own; a program that keeps polling for a minute
    // waits for a key that no one will type, and the run ends.
    if (script_used_up()) {
        if (!polls_since_end_us_) polls_since_end_us_ = now_;
        if (now_ - *polls_since_end_us_ >= patience_after_script_us) end_of_script();
    }
    if (until_us > now_) now_ = until_us;
}

void HeadlessHost::speaker(bool on, uint32_t hz) {
    if (speaker_events_.size() < max_speaker_events) speaker_events_.push_back({now_, on, hz});
}

// DOS text ends lines with CR LF; a Linux terminal or file wants LF alone.
void HeadlessHost::console_out(std::string_view bytes) {
    if (!hooks_.console) return;
    std::string out;
    out.reserve(bytes.size() + 1);
    for (char c : bytes) {
        if (pending_cr_) {
            pending_cr_ = false;
            if (c != '\n') out.push_back('\r');
        }
        if (c == '\r') pending_cr_ = true;
        else out.push_back(c);
    }
    std::fwrite(out.data(), 1, out.size(), hooks_.console);
    std::fflush(hooks_.console);
}

void HeadlessHost::trace(std::string_view line) {
    if (hooks_.trace) *hooks_.trace << line << '\n';
}

} // namespace host
