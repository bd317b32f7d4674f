// The headless host: virtual time and a key script, for tests and scripted runs.
//
// Virtual time moves only when the program waits. A key of the script is typed when the
// program next waits for a keystroke with the buffer empty (a patient user); a timed
// token (+MS:) falls due MS milliseconds after the previous token and is done at that
// virtual moment, whatever the program is doing (a key so typed ends a pause). When the
// program waits for a key and the script is used up, the run ends with exit status 3.
#pragma once
#include "pc/host_link.h"
#include "host/key_script.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace host {

constexpr int exit_script_used_up = 3;

struct HeadlessHooks {
    std::function<void()> snap;          // a `snap` token
    std::function<void()> script_end;    // before the run ends with exit_script_used_up
    std::ostream* trace = nullptr;       // trace lines, one a line; null: dropped
    std::FILE* console = stdout;         // the DOS standard output; null: dropped
};

struct SpeakerEvent {
    uint64_t time_us;
    bool on;
    uint32_t hz;
};

class HeadlessHost : public Host {
public:
    HeadlessHost(std::vector<ScriptToken> script, HeadlessHooks hooks);
    ~HeadlessHost() override;

    uint64_t now_us() override { return now_; }
    void wait_until(uint64_t t_us) override;
    void wait_until_key(uint64_t t_us) override;
    void wait_key() override;
    void idle(uint64_t until_us) override;
    void speaker(bool on, uint32_t hz) override;
    void console_out(std::string_view bytes) override;
    void trace(std::string_view line) override;

    const std::vector<SpeakerEvent>& speaker_events() const { return speaker_events_; }
    bool script_used_up() const { return next_ >= script_.size(); }

private:
    const ScriptToken* head() const { return script_used_up() ? nullptr : &script_[next_]; }
    uint64_t due_time(const ScriptToken& t) const { return last_token_us_ + uint64_t{t.ms} * 1000; }
    void perform(const ScriptToken& t);   // types its keys or takes its snap; moves on
    void run_due_until(uint64_t t_us);    // timed tokens that fall due by t_us, each at its time
    [[noreturn]] void end_of_script();

    std::vector<ScriptToken> script_;
    std::size_t next_ = 0;
    HeadlessHooks hooks_;
    uint64_t now_ = 0;
    uint64_t last_token_us_ = 0;          // when the previous token was done
    std::optional<uint64_t> wait_end_us_; // the end of a wait= token once the program waits
    std::optional<uint64_t> polls_since_end_us_; // when the program first polled after the script ended
    bool pending_cr_ = false;             // a CR held back to see whether LF follows
    std::vector<SpeakerEvent> speaker_events_;
};

} // namespace host
