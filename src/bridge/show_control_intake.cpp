/*
 * Turns each ShowRequest into a call on the host, an answer and a log line. Take interprets the
 * words; apart from a button's release, a request then goes one of two ways: Decide settles it at
 * once, or WantState parks it in waiting_ until a read reported through OnStateRead lets Decided
 * answer it. wanted_ holds the toggles still to be settled and waiting_ the callers to be told, so
 * both are filled together. A running AUTO is tracked in auto_since_ms_ and auto_sent_, which
 * Decide sets and OnRequestSent moves on. The session has to report its ended reads, or parked
 * requests stay unanswered.
 */
#include "show_control_intake.h"

#include <algorithm>
#include <utility>

#include "link/command_catalogue.h"
#include "link/command_effects.h"
#include "session/take_confirmation.h"

namespace bridge {
namespace {

using Kind = RequestAction::Kind;

// The status stays at IntakeAnswer's default of 202; a caller that means something else changes it
// afterwards, as Decided does with 200.
IntakeAnswer Taken(std::string request) {
    IntakeAnswer answer;
    answer.request = std::move(request);
    return answer;
}

IntakeAnswer Error(int status, std::string why) {
    IntakeAnswer answer;
    answer.status = status;
    answer.error = std::move(why);
    return answer;
}

// The cue word as the web's answer names it: "CUE GO".
std::string CueRequestName(const RequestAction& action) {
    switch (action.cue) {
        case CueWord::kLoad:
            return "CUE LOAD " + action.cue_list;
        case CueWord::kGo:
            return "CUE GO";
        case CueWord::kSkip:
            return "CUE SKIP";
        case CueWord::kStop:
            return "CUE STOP";
    }
    // Reached only by a value outside CueWord's four words.
    return {};
}

// What it does, as the other transports' log lines say it.
std::string CueDoing(CueWord word) {
    switch (word) {
        case CueWord::kLoad:
            return "loading the cue list";
        case CueWord::kGo:
            return "GO";
        case CueWord::kSkip:
            return "skipping";
        case CueWord::kStop:
            return "stopping the cue list";
    }
    return {};
}

// The start of a decision's log line: a toggle named FTB gives "FTB on wanted: ", and the
// verdict's text follows.
std::string Wanted(const WantedToggles::Decision& decision) {
    return std::string(decision.toggle->name) + (decision.on ? " on" : " off") + " wanted: ";
}

}  // namespace

ShowControlIntake::ShowControlIntake(net::System& system, IntakeHost& host, BridgeLog log)
    : system_(system), host_(host), log_(BoundedLog(std::move(log))) {}

void ShowControlIntake::Take(const ShowRequest& request, Answered answered, const void* owner) {
    const RequestAction action = InterpretRequest(request.word, request.arguments);
    if (action.kind == Kind::kRelease) {
        // Every button's release: not worth a line but where it was asked for.
        const IntakeAnswer release = Error(400, "0 is a button's release: nothing to do");
        if (request.origin == Origin::kWeb) {
            Answer(request, release, answered);
        } else if (answered) {
            // Answered directly, without Answer, so that a release from a surface writes no line
            // and uses none of the lines' budget.
            answered(release);
        }
        return;
    }
    if (action.kind == Kind::kSetState) {
        // Set by WantState once it has moved the callback into waiting_. From then on answered is
        // empty here, and Decided gives the one answer.
        bool waits = false;
        const IntakeAnswer answer = WantState(request, action, answered, owner, waits);
        if (!waits) Answer(request, answer, answered);
        return;
    }
    Answer(request, Decide(request, action), answered);
}

// Settles everything but a wanted state, without waiting for a read. Refusals return before
// LogTaken, because Answer writes the line for those; a request thus gets either a "taken" line or
// an "ignored" one.
IntakeAnswer ShowControlIntake::Decide(const ShowRequest& request, const RequestAction& action) {
    const bool web = request.origin == Origin::kWeb;
    switch (action.kind) {
        case Kind::kRefused:
        case Kind::kRelease:
            return Error(400, action.why);
        case Kind::kSubscribe:
        case Kind::kConfirm:
            return Error(404, web ? "not offered on the web" : "not offered here");
        case Kind::kSync: {
            LogTaken(request, "reading the state");
            IntakeAnswer answer = Taken("SYNC");
            // Asked within the reads' interval of the last, it joins the read to come.
            answer.joined = host_.AskRead();
            return answer;
        }
        case Kind::kScene:
            if (web) return Error(404, "not offered on the web");
            LogTaken(request, action.scene_save ? "saving the scene" : "recalling the scene");
            host_.Scene(action.scene_save, action.scene_name);
            return Taken(std::string(action.scene_save ? "SCENE SAVE " : "SCENE RECALL ") +
                         action.scene_name);
        case Kind::kCue: {
            // A list is loaded by the operator's own surfaces and OSC, as scenes are.
            if (web && action.cue == CueWord::kLoad) return Error(404, "not offered on the web");
            // The host is asked before anything is logged: it may refuse the word, for instance
            // with 409 in the wrong phase of the show, and then only Answer's line is written.
            const CueAnswer cue = host_.Cue(action.cue, action.cue_list);
            if (cue.status >= 300) return Error(cue.status, cue.error);
            LogTaken(request, CueDoing(action.cue));
            return Taken(CueRequestName(action));
        }
        // Only kRequest gets past this switch, as Take has already led kSetState to WantState.
        case Kind::kRequest:
        case Kind::kSetState:
            break;
    }
    if (!host_.HasSwitcher()) {
        ++not_sent_;
        return Error(503, "no switcher yet");
    }
    const bool is_auto = action.request.code == devlink::CMD_AUTO;
    // Checked before Submit, so a second AUTO never reaches the queue while the first one runs.
    // Other commands are let through during an AUTO.
    if (is_auto && AutoRunning()) return Error(409, "an AUTO runs already");
    if (!host_.Submit(action.request, AskerOf(request))) {
        return Error(503, "too many commands waiting");
    }
    // Marked only after Submit has accepted it; an AUTO dropped from a full queue must not block
    // the next. auto_sent_ starts false because TakesSettled says nothing about this AUTO until
    // its frame has left.
    if (is_auto) {
        auto_since_ms_ = system_.TickMs();
        auto_sent_ = false;
    }
    const std::string name = devlink::NameOf(action.request);
    LogTaken(request, "sending " + name);
    IntakeAnswer answer = Taken(name);
    answer.sends = true;
    return answer;
}

// The record may be seconds old (following off or slow): only a read that
// begins after the request shows whether the key would take the switcher
// there or away.
IntakeAnswer ShowControlIntake::WantState(const ShowRequest& request, const RequestAction& action,
                                          Answered& answered, const void* owner, bool& waits) {
    if (!host_.HasSwitcher()) {
        ++not_sent_;
        return Error(503, "no switcher yet");
    }
    // Tested before Want, so a request answered 503 leaves no toggle behind to be pressed. Entries
    // are added one at a time, which is why equality is enough to hold the limit.
    if (waiting_.size() == kMaxWaitingStates) return Error(503, "too many states waiting");
    LogTaken(request, std::string(action.toggle->name) + (action.wanted_on ? " on" : " off") +
                          " wanted, reading the state first");
    // ExchangeRunning is asked before AskRead below, so it speaks of an exchange older than this
    // request, whose result may not be used to decide it.
    wanted_.Want(*action.toggle, action.wanted_on, system_.TickMs(), host_.ExchangeRunning());
    // Parked before AskRead is called, so the request is already in place for whatever read
    // follows. The callback moves in here, and waits tells Take not to answer.
    waiting_.push_back({request, action.toggle, action.wanted_on, std::move(answered), owner});
    waits = true;
    host_.AskRead();
    return {};
}

void ShowControlIntake::OnStateRead(devlink::StateRead outcome,
                                    const devlink::SwitcherAllData& state) {
    for (const WantedToggles::Decision& decision :
         wanted_.OnStateRead(outcome, state, system_.TickMs())) {
        Decided(decision);
    }
    // Some toggles may be left undecided by this read, such as one wanted while it was already
    // under way. They need another read, and nothing else here would ask for it.
    if (wanted_.waiting()) host_.AskRead();
}

// Carries out one verdict and answers all who waited for that toggle. The key only flips the
// state, so it is pressed for kPress alone; a stale or unknown state sends nothing, since a blind
// press could take the switcher the wrong way.
void ShowControlIntake::Decided(const WantedToggles::Decision& decision) {
    const devlink::OperatorRequest key = KeyRequest(*decision.toggle);
    const std::string name = devlink::NameOf(key);
    IntakeAnswer answer = Taken(name);
    switch (decision.verdict) {
        case WantedToggles::Verdict::kPress:
            // LatestAsker searches waiting_, so this has to come before the entries are erased
            // below.
            if (host_.Submit(key, LatestAsker(*decision.toggle))) {
                LogReceived(Wanted(decision) + "sending " + name);
                answer.sends = true;
            } else {
                LogReceived(Wanted(decision) + "dropped, too many commands waiting");
                answer = Error(503, "too many commands waiting");
            }
            break;
        case WantedToggles::Verdict::kThere:
            LogReceived(Wanted(decision) + "the switcher is there already, nothing sent");
            answer.status = 200;
            answer.already = true;
            break;
        case WantedToggles::Verdict::kStale:
        case WantedToggles::Verdict::kUnknown:
            LogReceived(Wanted(decision) + "dropped, " + WhyDropped(decision.verdict));
            answer = Error(503, WhyDropped(decision.verdict) + ": nothing sent");
            break;
    }
    // A later request for the same toggle took the place of the others.
    const IntakeAnswer replaced =
        Error(409, "replaced by a later " + name + (decision.on ? " 1" : " 0"));
    std::vector<Waiting> decided;
    std::erase_if(waiting_, [&](Waiting& waiting) {
        // Toggles are compared by address, so a request and its decision must point to the same
        // StateToggle object.
        if (waiting.toggle != decision.toggle) return false;
        decided.push_back(std::move(waiting));
        return true;
    });
    // Answered once they are off the list: an answer may bring a request.
    // The decision's line above tells what came of them all.
    for (const Waiting& waiting : decided) {
        // Each request is compared with the state that was decided. If on, off and on again waited
        // for one toggle and the decision is on, both "on" requests get the verdict's answer and
        // the "off" gets 409, "replaced by a later" one ending in " 1".
        Answer(waiting.request, waiting.on == decision.on ? answer : replaced, waiting.answered,
               Told::kAlready);
    }
}

// The key is pressed for the latest request that wanted the toggle.
std::string ShowControlIntake::LatestAsker(const StateToggle& toggle) const {
    // Walks backwards because push_back keeps waiting_ in order of arrival: the first match from
    // the end is the latest.
    for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it) {
        if (it->toggle == &toggle) return AskerOf(it->request);
    }
    // Nobody is left when every request for the toggle was withdrawn; the press then goes under
    // this general name.
    return "show control";
}

void ShowControlIntake::Withdraw(const void* owner) {
    // Drops the callbacks only. The toggle stays in wanted_, so the state may still be read and
    // the key pressed. Requests taken without an owner hold a null pointer, and withdrawing null
    // would remove all of those.
    std::erase_if(waiting_, [owner](const Waiting& waiting) { return waiting.owner == owner; });
}

// Also clears a finished AUTO as it looks, which is why it isn't const. The time window ends an
// AUTO whose sending or confirmation is never reported; otherwise it ends once its frame was sent
// and no take waits.
bool ShowControlIntake::AutoRunning() {
    if (!auto_since_ms_) return false;
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100
    // gives an age of 512 ms.
    const std::uint32_t age = system_.TickMs() - *auto_since_ms_;
    if (age >= session::kAutoConfirmWindowMs || (auto_sent_ && host_.TakesSettled())) {
        auto_since_ms_.reset();
        return false;
    }
    return true;
}

void ShowControlIntake::OnRequestSent(const devlink::OperatorRequest& request, bool sent) {
    if (!sent || request.code != devlink::CMD_AUTO) return;
    // The panel's AUTO runs as well as one of ours.
    if (!auto_since_ms_) auto_since_ms_ = system_.TickMs();
    auto_sent_ = true;
}

void ShowControlIntake::Answer(const ShowRequest& request, const IntakeAnswer& answer,
                               const Answered& answered, Told told) {
    // The web's lines name the answer; the others' what was done (LogTaken)
    // or why nothing was.
    if (request.origin == Origin::kWeb) {
        LogReceived("web: " + std::to_string(answer.status) + " " +
                    (answer.status < 300 ? answer.request : answer.error) + " from " +
                    request.from);
    } else if (answer.status >= 300 && told == Told::kNot) {
        LogReceived(request.from + ": ignored " + request.shown + ": " + answer.error);
    }
    if (answered) answered(answer);
}

void ShowControlIntake::LogTaken(const ShowRequest& request, const std::string& what) {
    if (request.origin != Origin::kWeb)
        LogReceived(request.from + ": " + request.shown + ": " + what);
}

void ShowControlIntake::LogReceived(const std::string& line) {
    // The budget is charged before the line is written; a line over it is dropped here and shows
    // up only in TakeHeldBack's count.
    if (received_lines_.Take(system_.TickMs())) log_(line);
}

std::size_t ShowControlIntake::TakeHeldBack() {
    return received_lines_.TakeHeldBack(system_.TickMs());
}

std::size_t ShowControlIntake::TakeNotSent() {
    return std::exchange(not_sent_, 0);
}

}  // namespace bridge
