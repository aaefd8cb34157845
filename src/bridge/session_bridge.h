// The bridge on a switcher session: what show control asks for waits in the
// session's one queue, behind the operator, and the bridge's feedback and
// tally follow everything the session announces, whoever pressed it. The
// panel and vaz-ctl serve host it the same way.
#pragma once

#include "bridge.h"
#include "bridge_scenes.h"
#include "session/switcher_session.h"

namespace bridge {

class SessionBridge final : private BridgeHost, private session::SessionObserver {
  public:
    SessionBridge(session::SwitcherSession& session, BridgeOptions options, BridgeLog log);
    ~SessionBridge() override;
    SessionBridge(const SessionBridge&) = delete;
    SessionBridge& operator=(const SessionBridge&) = delete;

    bool Open() { return bridge_.Open(); }
    net::SocketHandle OscSocket() const { return bridge_.OscSocket(); }
    void OnOscReadable() { bridge_.OnOscReadable(); }
    // The bridge's own timing, and once a second a line on what the queue dropped.
    void Tick();
    std::uint32_t MsUntilDue();

    // While the session's takes are confirmed, feedback and tally wait for
    // the read that confirms them, and what is not confirmed is told.
    void SetConfirming(bool confirming) { bridge_.SetFeedbackOnSend(!confirming); }
    void OnUnconfirmed(const devlink::OperatorRequest& request) { bridge_.OnUnconfirmed(request); }
    // vaz-ctl serve is still searching for its switcher.
    void OnSearchUnanswered() { bridge_.OnSearchUnanswered(); }

  private:
    // Without a switcher a request is counted, not sent.
    void SendRequest(const devlink::OperatorRequest& request) override;
    void ReadState() override { session_.AskSync(); }
    // Between exchanges the link's socket is closed.
    bool ExchangeRunning() const override { return session_.link_open(); }
    void Scene(bool save, const std::string& name) override;
    void OnRequestSent(const devlink::OperatorRequest& request, bool sent) override {
        bridge_.OnCommandSent(request, sent);
    }
    void OnRecordRead(const session::RecordRead& read) override;
    // The switcher stopped answering: the doctor's findings, in the log.
    void LogWhySilent();

    session::SwitcherSession& session_;
    BridgeLog log_;
    Bridge bridge_;
    BridgeScenes scenes_;
    session::ExchangeQueue::Dropped dropped_;
    std::size_t not_sent_ = 0;  // for want of a switcher
    std::optional<std::uint32_t> last_drop_line_ms_;
    bool silent_ = false;  // the last read went unanswered
};

}  // namespace bridge
