#include "web_bridge.h"

#include <charconv>

#include "bridge.h"
#include "link/command_catalogue.h"
#include "link/command_effects.h"
#include "link/terminal_text.h"
#include "osc_commands.h"
#include "session/take_confirmation.h"
#include "state_json.h"

namespace bridge {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::uint32_t kRefusalLineMs = 1000;

web::WebAnswer Answer(int status, const Json& body) {
    return {status, JsonText(body)};
}

web::WebAnswer Error(int status, const std::string& why) {
    return Answer(status, {{"error", why}});
}

// A command's path as the OSC message that asks the same: /api/pgm/3 is
// /vaz/pgm 3. Words of digits are numbers, the others text.
OscMessage OscFormOfWords(const std::vector<std::string>& words) {
    OscMessage message{std::string(kOscPrefix) + words.front(), {}};
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        if (error == std::errc{} && end == word.data() + word.size() && word.front() != '-') {
            message.arguments.emplace_back(number);
        } else {
            message.arguments.emplace_back(word);
        }
    }
    return message;
}

void Add(std::string& line, std::size_t count, const char* what) {
    if (count == 0) return;
    line += (line.empty() ? "" : ", ") + std::to_string(count) + " " + what;
}

}  // namespace

WebBridge::WebBridge(session::SwitcherSession& session, web::WebOptions options, BridgeLog log)
    : session_(session),
      log_(BoundedLog(std::move(log))),
      server_(std::move(options)),
      received_lines_(kReceivedLinesPerSecond) {
    session_.AddObserver(*this);
}

WebBridge::~WebBridge() {
    session_.RemoveObserver(*this);
    // What was refused in the last second would otherwise never be told.
    server_.Stop();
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

void WebBridge::Poll() {
    CarryWaiting();
    AnswerCarried();
    LogRefusals(Wait::kForTheLinesPause);
}

void WebBridge::CarryWaiting() {
    for (const web::WebCall& call : server_.TakeCalls()) {
        if (std::optional<web::WebAnswer> answer = Carry(call)) {
            Keep(call, std::move(*answer), Leaves::kAfterTheFrames);
        }
    }
}

void WebBridge::Keep(const web::WebCall& call, web::WebAnswer answer, Leaves leaves) {
    const std::uint32_t now = session_.system().TickMs();
    if (received_lines_.Take(now)) {
        const Json body = Json::parse(answer.json, nullptr, /*allow_exceptions=*/false);
        const std::string outcome = answer.status < 300 ? body.value("request", std::string())
                                                        : body.value("error", std::string());
        log_("web: " + std::to_string(answer.status) + " " + outcome + " from " +
             devlink::TerminalSafe(call.peer));
    }
    if (leaves == Leaves::kNow) {
        server_.Answer(call.id, std::move(answer));
        return;
    }
    carried_.emplace_back(call.id, std::move(answer));
}

void WebBridge::AnswerCarried() {
    for (auto& [id, answer] : carried_) server_.Answer(id, std::move(answer));
    carried_.clear();
}

std::optional<web::WebAnswer> WebBridge::Carry(const web::WebCall& call) {
    const OscAction action = InterpretOscMessage(OscFormOfWords(call.words));
    switch (action.kind) {
        case OscAction::Kind::kRefused:
            return Error(400, action.why);
        case OscAction::Kind::kRelease:
            return Error(400, "0 is a button's release: nothing to do");
        case OscAction::Kind::kSync:
            // Asked within kMinReadIntervalMs of the last, it joins the read to come.
            if (session_.AskSync() == session::SwitcherSession::ReadAsk::kJoined) {
                return Answer(202, {{"request", "SYNC"}, {"joined", true}});
            }
            return Answer(202, {{"request", "SYNC"}});
        case OscAction::Kind::kRequest:
        case OscAction::Kind::kSetState:
            break;
        default:
            return Error(404, "not offered on the web");
    }
    if (!session_.has_switcher()) return Error(503, "no switcher yet");
    const bool is_auto = action.request.code == devlink::CMD_AUTO;
    if (is_auto && AutoRunning()) return Error(409, "an AUTO runs already");
    if (action.kind == OscAction::Kind::kSetState) {
        if (wanting_.size() == kMaxWantedFromWeb) return Error(503, "too many states waiting");
        WantState(call, action);
        return std::nullopt;
    }
    if (session_.SubmitBridgeRequest(action.request) == session::ExchangeQueue::Added::kDropped) {
        return Error(503, "too many commands waiting");
    }
    if (is_auto) {
        auto_since_ms_ = session_.system().TickMs();
        auto_sent_ = false;
    }
    return Answer(202, {{"request", devlink::NameOf(action.request)}});
}

// The record may be seconds old (following off or slow): only a read that
// begins after the request shows whether the key would take the switcher
// there or away.
void WebBridge::WantState(const web::WebCall& call, const OscAction& action) {
    wanted_.Want(*action.toggle, action.wanted_on, session_.system().TickMs(),
                 session_.link_open());
    wanting_.push_back({call, action.toggle, action.wanted_on});
    session_.AskSync();
}

void WebBridge::Decide(const WantedToggles::Decision& decision) {
    const devlink::OperatorRequest key = KeyRequest(*decision.toggle);
    const std::string name = devlink::NameOf(key);
    web::WebAnswer answer;
    // Only a key sent has a frame to go out before its answer; a host that
    // reads between its looks at the web would hold the others back.
    const Leaves leaves =
        decision.verdict == WantedToggles::Verdict::kPress ? Leaves::kAfterTheFrames : Leaves::kNow;
    switch (decision.verdict) {
        case WantedToggles::Verdict::kPress:
            answer = session_.SubmitBridgeRequest(key) == session::ExchangeQueue::Added::kDropped
                         ? Error(503, "too many commands waiting")
                         : Answer(202, {{"request", name}});
            break;
        case WantedToggles::Verdict::kThere:
            answer = Answer(200, {{"request", name}, {"already", true}});
            break;
        case WantedToggles::Verdict::kStale:
        case WantedToggles::Verdict::kUnknown:
            answer = Error(503, WhyDropped(decision.verdict) + ": nothing sent");
            break;
    }
    // A later request for the same toggle took the place of the others.
    const std::string replaced = "replaced by a later " + name + (decision.on ? " 1" : " 0");
    std::erase_if(wanting_, [&](const WantedFromWeb& waiting) {
        if (waiting.toggle != decision.toggle) return false;
        if (waiting.on == decision.on) {
            Keep(waiting.call, answer, leaves);
        } else {
            Keep(waiting.call, Error(409, replaced), Leaves::kNow);
        }
        return true;
    });
}

bool WebBridge::AutoRunning() {
    if (!auto_since_ms_) return false;
    const std::uint32_t age = session_.system().TickMs() - *auto_since_ms_;
    if (age >= session::kAutoConfirmWindowMs || (auto_sent_ && session_.takes_settled())) {
        auto_since_ms_.reset();
        return false;
    }
    return true;
}

void WebBridge::OnRequestSent(const devlink::OperatorRequest& request, bool sent) {
    AnswerCarried();
    if (!sent) return;
    // What a page shows as not confirmed is the last take's news.
    if (!unconfirmed_.empty()) {
        unconfirmed_.clear();
        Publish();
    }
    if (request.code != devlink::CMD_AUTO) return;
    // The panel's AUTO runs as well as one of ours.
    if (!auto_since_ms_) auto_since_ms_ = session_.system().TickMs();
    auto_sent_ = true;
}

void WebBridge::OnRecordRead(const session::RecordRead& read) {
    for (const WantedToggles::Decision& decision :
         wanted_.OnStateRead(read.outcome, read.record, session_.system().TickMs())) {
        Decide(decision);
    }
    if (wanted_.waiting()) session_.AskSync();
    const bool was_online = online_;
    if (read.outcome == devlink::StateRead::kTaken) {
        online_ = true;
        silent_since_ms_.reset();
        const bool first = !read_once_;
        read_once_ = true;
        if (read.changed || first || !was_online) Publish();
    } else if (read.outcome == devlink::StateRead::kNoAnswer) {
        online_ = false;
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
    Publish();
}

void WebBridge::Publish() {
    Json message = {{"type", "state"},
                    {"name", devlink::Utf8FromLatin1(session_.switcher().name)},
                    {"online", online_}};
    message["silent_ms"] =
        silent_since_ms_ ? Json(session_.system().TickMs() - *silent_since_ms_) : Json(nullptr);
    message["unconfirmed"] = unconfirmed_;
    message["state"] = read_once_ ? StateJson(session_.record()) : Json(nullptr);
    server_.PublishState(read_once_ ? JsonText(StateJson(session_.record())) : std::string(),
                         JsonText(message));
}

void WebBridge::LogRefusals(Wait wait) {
    const web::WebRefusals now = server_.TakeRefusals();
    refused_.connections += now.connections;
    refused_.oversize += now.oversize;
    refused_.malformed += now.malformed;
    refused_.origin += now.origin;
    refused_.pin += now.pin;
    refused_.locked_out += now.locked_out;
    if (now.connections != 0) {
        refused_.open_count = now.open_count;
        refused_.busiest_peer = now.busiest_peer;
        refused_.busiest_count = now.busiest_count;
    }
    refused_.flooded += now.flooded;
    refused_.log_lines += now.log_lines;
    for (const std::string& line : server_.TakeLogLines()) {
        if (received_lines_.Take(session_.system().TickMs())) log_(line);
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
    log_("web: " + (line.empty() ? held : "refused " + line + (held.empty() ? "" : "; " + held)));
    refused_ = {};
    last_refusal_line_ms_ = tick;
}

}  // namespace bridge
