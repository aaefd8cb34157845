// The web panel inside the panel, from the show-control settings: on, the
// API answers on the port asked for and a tap is the panel's key; off,
// nothing listens there. The server is real, on 127.0.0.1.
#include "show_control_web.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <future>

#include "bridge/osc_message.h"
#include "net/loopback.h"
#include "panel_fixture.h"
#include "pin_verifier.h"
#include "show_control_settings.h"
#include "web_client.h"

namespace vaz::windows_test {
namespace {

namespace asio = boost::asio;
using testing_support::HttpAnswer;
using testing_support::HttpConnection;
using testing_support::RawRequest;

asio::ip::tcp::endpoint Loopback(std::uint16_t port) {
    return {asio::ip::address_v4::loopback(), port};
}

// A port nobody listens on now, as the system hands them out.
std::uint16_t FreePort() {
    asio::io_context io;
    // Port 0 lets the system choose. The acceptor closes on return, so the port is free again but
    // not reserved: a test should configure the panel with it straight away.
    asio::ip::tcp::acceptor probe(io, Loopback(0));
    return probe.local_endpoint().port();
}

bool Listening(std::uint16_t port) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    boost::system::error_code error;
    // The overload with an error code reports a refused connection as false instead of throwing.
    // The socket closes on return, so the probe leaves no connection open.
    socket.connect(Loopback(port), error);
    return !error;
}

class ShowControlWebTest : public PanelTest {
  protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        // The stored group goes before the base SetUp, so each test starts without the bridge
        // settings of an earlier one.
        QSettings().remove("bridge");
        PanelTest::SetUp();
    }
    void TearDown() override {
        // The base teardown runs first and the group is removed after it, so nothing stored in the
        // meantime stays behind.
        PanelTest::TearDown();
        QSettings().remove("bridge");
    }

    // The settings as the dialog leaves them, and the bridge they ask for.
    bool Configure(std::uint16_t web_port) {
        QSettings settings;
        settings.setValue("bridge/enabled", true);
        // Port 0 turns the web panel off while bridge/enabled stays true. The empty last member
        // means that no PIN is kept.
        StoreWebPanel(settings, {web_port, net::kLoopbackIp, {}});
        return hub->SetShowControl(StoredShowControl());
    }
    void Sync() {
        fake.DeliverTo(0, {0x0A4D0063, 53000}, bridge::kDefaultOscPort,
                       bridge::EncodeOscMessage({"/vaz/sync", {}}));
        hub->show_control()->PollOsc();
        RunQueue();
    }
    // The request on a thread of its own while the panel's event loop runs.
    HttpAnswer Ask(std::uint16_t port, const std::string& method, const std::string& target) {
        // The lambda copies the port and both strings, so the thread holds no references to the
        // arguments.
        auto answer = std::async(std::launch::async, [=] {
            return HttpConnection(port).Exchange(RawRequest(method, target, port));
        });
        // The zero wait only asks whether the answer is there, and each pass gives the event loop
        // up to 5 ms. The loop has no limit of its own: it ends when the exchange returns or
        // throws, and get() rethrows what it threw.
        while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return answer.get();
    }
};

TEST_F(ShowControlWebTest, TheSettingServesTheApiAndOffListensNowhere) {
    OpenPanel(Sources(3, 2));
    const std::uint16_t port = FreePort();
    ASSERT_TRUE(Configure(port));
    EXPECT_EQ(hub->show_control()->web_port(), port);
    Sync();
    const HttpAnswer state = Ask(port, "GET", "/api/state");
    EXPECT_EQ(state.status, 200);
    EXPECT_NE(state.body.find(R"("pgmCh":{"value":3,)"), std::string::npos) << state.body;

    ASSERT_TRUE(Configure(0));
    // The show control itself is still there after port 0; only its web port is gone.
    EXPECT_EQ(hub->show_control()->web_port(), 0);
    EXPECT_FALSE(Listening(port)) << "off: the port is given back";
}

TEST_F(ShowControlWebTest, ATapSendsThePanelsKeyFrame) {
    OpenPanel(Sources(1, 2));
    const std::uint16_t port = FreePort();
    ASSERT_TRUE(Configure(port));
    // Marked after the set-up, so only requests that follow the tap are searched.
    MarkRequests();
    // 202 says accepted, not done: the queue has to run before the key frame and the lamp can be
    // checked. Source 4 gives the frame "80 04" and the red PGM4 key.
    EXPECT_EQ(Ask(port, "POST", "/api/pgm/4").status, 202);
    RunQueue();
    const auto requests = RequestsSinceMark();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "80 04"), requests.end());
    EXPECT_EQ(Image(IDC_BTN_PGM4), IDB_PGM4_RED);
}

TEST(WebPanelSettings, OffUntilAskedAndKeptWithoutThePinItself) {
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings;
    settings.remove("bridge");
    EXPECT_EQ(StoredWebPanel(settings).port, 0) << "off by default";
    StoreWebPanel(settings, {8080, 0x0A000005, MakePinVerifier("4711")});
    // Written out now, because the test reads the file itself further down.
    settings.sync();
    const WebPanelSettings kept = StoredWebPanel(settings);
    EXPECT_EQ(kept.port, 8080);
    EXPECT_EQ(kept.bind, 0x0A000005u);
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("4711")) << "the PIN is nowhere in the settings";
    // The mask keeps only the group and other bits, so an empty result means that neither may read
    // or write the file.
    EXPECT_EQ(QFile::permissions(settings.fileName()) &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions())
        << "a PIN set: the file its owner's alone";

    bridge::BridgeOptions options;
    ApplyWebPanel(kept, options);
    ASSERT_TRUE(options.web_pin);
    EXPECT_TRUE(options.web_pin("4711"));
    EXPECT_FALSE(options.web_pin("4712"));
    // The same options are used again on purpose: an empty verifier must clear the check set
    // before, not leave it standing.
    ApplyWebPanel({8080, 0, {}}, options);
    EXPECT_FALSE(options.web_pin) << "no PIN kept: none asked";
    settings.remove("bridge");
}

}  // namespace
}  // namespace vaz::windows_test
