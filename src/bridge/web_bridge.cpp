/*
 * Passes web calls to the show control intake and takes answers, switcher state and refusals back
 * the other way. CarryWaiting fetches the calls, the intake's answer reaches Keep, and Keep either
 * hands it to the server or parks it in carried_ until OnRequestSent or RunDue lets it go. What
 * the session announces updates online_, silent_since_ms_ and unconfirmed_, from which Publish
 * builds the pages' message. RunDue also gathers refusals and log lines.
 */
#include "web_bridge.h"

#include <algorithm>

#include "cue_json.h"
#include "link/operator_commands.h"
#include "link/terminal_text.h"
#include "state_json.h"

namespace bridge {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::uint32_t kRefusalLineMs = 1000;

web::WebAnswer Answer(int status, const Json& body) {
    return {status, JsonText(body)};
}

// A zero count adds nothing, so the line names only what occurred: "2 too large, 1 without the
// PIN".
void Add(std::string& line, std::size_t count, const char* what) {
    if (count == 0) return;
    line += (line.empty() ? "" : ", ") + std::to_string(count) + " " + what;
}

// The server knows no switcher: the words its API offers are the
// operator's command table's, sync and the cue list's.
web::WebOptions OfferingTheCommands(web::WebOptions options) {
    options.offers_command = [](std::string_view word) {
        return word == "sync" || word == "cue" || devlink::FindOperatorCommand(word) != nullptr;
    };
    return options;
}

// The path's words as the intake's: a cue word is two of the path's
// (/api/cue/go), one of the intake's ("cue/go").
ShowRequest RequestOfCall(const web::WebCall& call) {
    std::vector<std::string> words = call.words;
    // The remaining words move up: cue, go, x becomes cue/go, x. A lone cue is passed on as it is.
    if (words.size() >= 2 && words[0] == "cue") {
        words[0] += "/" + words[1];
        words.erase(words.begin() + 1);
    }
    return RequestOfWords(words, devlink::TerminalSafe(call.peer));
}

}  // namespace

WebBridge::WebBridge(SessionIntake& intake, web::WebOptions options, BridgeLog log)
    : session_(intake.session()),
      intake_(intake.intake()),
      log_(BoundedLog(std::move(log))),
      server_(OfferingTheCommands(std::move(options))),
      received_lines_(kReceivedLinesPerSecond),
      cues_(intake.cues()),
      cue_listening_(intake.AddCueListener([this] { Publish(); }, {})) {
    session_.AddObserver(*this);
}

WebBridge::~WebBridge() {
    cue_listening_ = {};
    // The callbacks that Carry gave the intake capture this, so they are withdrawn under the same
    // pointer before the members go.
    intake_.Withdraw(this);
    session_.RemoveObserver(*this);
    // What was refused in the last second would otherwise never be told.
    server_.Stop();
    // Runs after Stop, and without the pause, as no later turn will come to write the line.
    LogRefusals(Wait::kNo);
}

bool WebBridge::Open() {
    if (const auto error = server_.Start()) {
        log_("the web panel cannot listen: " + devlink::TerminalSafe(*error));
        return false;
    }
    log_("web panel on port " + std::to_string(server_.port()) + ": /, /tally, /api/state");
    Publish();
    return true;
}

void WebBridge::CarryWaiting() {
    // Has Keep park the answers given during the loop, even those of calls that send nothing.
    carrying_ = true;
    for (const web::WebCall& call : server_.TakeCalls()) Carry(call);
    carrying_ = false;
    // With answers parked MsUntilDue gives 0, sooner than it may have given before.
    if (!carried_.empty()) timing_.DueSooner();
}

std::optional<std::uint32_t> WebBridge::MsUntilDue() {
    if (!carried_.empty()) return 0;
    const std::uint32_t now = session_.system().TickMs();
    // What is left of ms since a moment: 150 gone of 200 leaves 50. A moment not yet set is due at
    // once, and the unsigned difference holds across the wrap of the tick.
    const auto left = [now](const std::optional<std::uint32_t>& since, std::uint32_t ms) {
        if (!since) return std::uint32_t{0};
        const auto gone = static_cast<std::uint32_t>(now - *since);
        return gone >= ms ? 0 : ms - gone;
    };
    std::uint32_t due = left(last_look_ms_, kWebLogLookMs);
    if (refused_.total() > 0) due = std::min(due, left(last_refusal_line_ms_, kRefusalLineMs));
    return due;
}

void WebBridge::RunDue() {
    last_look_ms_ = session_.system().TickMs();
    AnswerCarried();
    LogRefusals(Wait::kForTheLinesPause);
}

void WebBridge::Carry(const web::WebCall& call) {
    intake_.Take(
        RequestOfCall(call),
        [this, id = call.id](const IntakeAnswer& answer) {
            // Only a key sent has a frame to go out before its answer; a host
            // that reads between its looks at the web would hold the others back.
            Keep(id, answer, carrying_ || answer.sends ? Leaves::kAfterTheFrames : Leaves::kNow);
        },
        this);
}

void WebBridge::Keep(std::uint64_t id, const IntakeAnswer& answer, Leaves leaves) {
    Json body;
    // A status of 300 or more carries only the error. Otherwise the request is named, and joined
    // and already appear only when true.
    if (answer.status >= 300) {
        body = {{"error", answer.error}};
    } else {
        body = {{"request", answer.request}};
        if (answer.joined) body["joined"] = true;
        if (answer.already) body["already"] = true;
    }
    web::WebAnswer encoded = Answer(answer.status, body);
    if (leaves == Leaves::kNow) {
        server_.Answer(id, std::move(encoded));
        return;
    }
    carried_.emplace_back(id, std::move(encoded));
}

void WebBridge::AnswerCarried() {
    for (auto& [id, answer] : carried_) server_.Answer(id, std::move(answer));
    carried_.clear();
}

void WebBridge::OnRequestSent(const devlink::OperatorRequest& /*request*/, bool sent) {
    // Answers go out whether or not the send worked; only a request that was sent clears the
    // unconfirmed take below.
    AnswerCarried();
    if (!sent) return;
    // What a page shows as not confirmed is the last take's news.
    if (!unconfirmed_.empty()) {
        unconfirmed_.clear();
        Publish();
    }
}

void WebBridge::OnRecordRead(const session::RecordRead& read) {
    const bool was_online = online_;
    if (read.outcome == devlink::StateRead::kTaken) {
        online_ = true;
        silent_since_ms_.reset();
        const bool first = !read_once_;
        read_once_ = true;
        // The first record is published even if it counts as unchanged, since the pages have had
        // null for the state until then. A return from silence is published for the sake of
        // online. An abandoned read reaches neither branch and changes nothing.
        if (read.changed || first || !was_online) Publish();
    } else if (read.outcome == devlink::StateRead::kNoAnswer) {
        online_ = false;
        // Only the first unanswered read sets the time, so the silence is counted from its start,
        // not from the latest attempt.
        if (!silent_since_ms_) silent_since_ms_ = session_.system().TickMs();
        if (was_online) Publish();
    }
}

void WebBridge::OnUnconfirmed(const std::string& text) {
    unconfirmed_ = text;
    Publish();
}

void WebBridge::OnSearchUnanswered() {
    online_ = false;
    if (!silent_since_ms_) silent_since_ms_ = session_.system().TickMs();
    // Published at each call, not just the first, which brings silent_ms up to date on the pages.
    Publish();
}

void WebBridge::Publish() {
    Json message = {{"type", "state"},
                    {"name", devlink::Utf8FromLatin1(session_.switcher().name)},
                    {"online", online_}};
    // An age worked out at the moment of publishing, so it stands still until the next Publish;
    // null when no silence is noted.
    message["silent_ms"] =
        silent_since_ms_ ? Json(session_.system().TickMs() - *silent_since_ms_) : Json(nullptr);
    message["unconfirmed"] = unconfirmed_;
    message["state"] = read_once_ ? StateJson(session_.record()) : Json(nullptr);
    const Json cue = CueJson(cues_);
    message["cue"] = cue;
    // Until a first record is read, the state goes to the server as an empty string, while the
    // pages' message has null.
    server_.PublishState(read_once_ ? JsonText(StateJson(session_.record())) : std::string(),
                         JsonText(message));
    server_.PublishCue(JsonText(cue));
}

// Adds what the server refused since the last call to refused_, then writes it as one line and
// starts again from zero. When the pause holds the line back, the sums stay in refused_ for a
// later call.
void WebBridge::LogRefusals(Wait wait) {
    const web::WebRefusals now = server_.TakeRefusals();
    refused_.connections += now.connections;
    refused_.oversize += now.oversize;
    refused_.malformed += now.malformed;
    refused_.origin += now.origin;
    refused_.pin += now.pin;
    refused_.locked_out += now.locked_out;
    // These describe a moment and are not summed. They are replaced only when connections were
    // refused, so they stay with the count they explain.
    if (now.connections != 0) {
        refused_.open_count = now.open_count;
        refused_.busiest_peer = now.busiest_peer;
        refused_.busiest_count = now.busiest_count;
    }
    refused_.flooded += now.flooded;
    refused_.log_lines += now.log_lines;
    // The lines are written at once, within their own budget and apart from the refusals' pause;
    // those held back are only counted.
    for (const std::string& line : server_.TakeLogLines()) {
        if (received_lines_.Take(session_.system().TickMs())) {
            log_(devlink::TerminalSafe(devlink::Utf8FromLatin1(line)));
        }
    }
    const std::uint32_t tick = session_.system().TickMs();
    refused_.log_lines += received_lines_.TakeHeldBack(tick);
    if (refused_.total() == 0 ||
        (wait == Wait::kForTheLinesPause && last_refusal_line_ms_ &&
         static_cast<std::uint32_t>(tick - *last_refusal_line_ms_) < kRefusalLineMs)) {
        return;
    }
    std::string line;
    Add(line, refused_.connections,
        ("connections (" + std::to_string(refused_.open_count) + " open already, " +
         std::to_string(refused_.busiest_count) + " from " +
         devlink::TerminalSafe(refused_.busiest_peer) + ")")
            .c_str());
    Add(line, refused_.oversize, "too large");
    Add(line, refused_.malformed, "not HTTP or not a WebSocket");
    Add(line, refused_.origin, "from another site or name");
    Add(line, refused_.pin, "without the PIN");
    Add(line, refused_.locked_out, "PIN tries while locked out");
    Add(line, refused_.flooded, "past the rate or the queue");
    std::string held;
    Add(held, refused_.log_lines, "log lines held back");
    // Gives "web: refused 2 too large; 3 log lines held back", or "web: 3 log lines held back"
    // when nothing was refused.
    log_("web: " + (line.empty() ? held : "refused " + line + (held.empty() ? "" : "; " + held)));
    refused_ = {};
    last_refusal_line_ms_ = tick;
}

}  // namespace bridge
