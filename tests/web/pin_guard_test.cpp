// The PIN's tries and the session cookies, per address, on a clock the test
// moves: the growing wait, who it holds back and who it never does, the
// bound on what is remembered, and how long a session lasts.
#include "web/pin_guard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "stopped_clock.h"
#include "web/web_server.h"

namespace {

using testing_support::StoppedClock;
using web::PinGuard;
using web::Verdict;
using Kind = web::Verdict::Kind;
using std::chrono::seconds;

constexpr char kPin[] = "4711";
// Two addresses, because tries are counted per address: what one does wrong must not show in the
// answers to the other.
constexpr char kAttacker[] = "10.77.0.9";
constexpr char kOperator[] = "10.77.0.2";

// Hands the guard the stopped clock's time with each call, so waits and lifetimes pass only
// through Advance and can be tested to the exact second.
class PinGuardTest : public testing::Test {
  protected:
    Verdict Login(const std::string& peer, const std::string& pin) {
        return guard_.Login(peer, pin, clock_.Now());
    }
    Verdict Admit(const std::string& peer, const std::string& token) {
        return guard_.Admit(peer, token, clock_.Now());
    }
    // Wrong PINs from peer, each once the last one's wait has passed; the
    // last one's wait is still to come.
    void FailFreely(const std::string& peer, int times) {
        // The first try goes out at once; after that each try waits exactly as long as the verdict
        // before it asked. A try made earlier would come back as kLockedOut and fail the
        // assertion.
        seconds wait{0};
        for (int i = 0; i < times; ++i) {
            clock_.Advance(wait);
            const Verdict verdict = Login(peer, "0000");
            ASSERT_EQ(verdict.kind, Kind::kWrong);
            wait = verdict.wait;
        }
    }

    StoppedClock clock_;
    PinGuard guard_{web::SamePin(kPin)};
};

TEST_F(PinGuardTest, EachWrongPinPastTheFreeOnesDoublesTheWaitUpToItsCap) {
    // One short of kFreePinTries, because the wrong PIN that reaches that number already brings
    // the first wait of a second.
    for (int i = 0; i < web::kFreePinTries - 1; ++i) {
        EXPECT_EQ(Login(kAttacker, "0000").wait, seconds(0)) << "a free try " << i;
    }
    // Doubling from 1 s gives 256 s at the ninth wait; the next would be 512 s and is held at 300
    // s, where it stays.
    const std::vector<seconds> waits = {seconds(1),   seconds(2),   seconds(4),  seconds(8),
                                        seconds(16),  seconds(32),  seconds(64), seconds(128),
                                        seconds(256), seconds(300), seconds(300)};
    for (const seconds wait : waits) {
        SCOPED_TRACE(wait.count());
        const Verdict wrong = Login(kAttacker, "0000");
        ASSERT_EQ(wrong.kind, Kind::kWrong);
        EXPECT_EQ(wrong.wait, wait);
        // Even the right PIN is not checked before the wait is over.
        clock_.Advance(wait - std::chrono::milliseconds(500));
        // The early try is not counted either: half a second later the next wrong PIN gets the
        // next wait in the list, not the one after it.
        const Verdict early = Login(kAttacker, kPin);
        EXPECT_EQ(early.kind, Kind::kLockedOut);
        EXPECT_EQ(early.wait, seconds(1)) << "what is left, rounded up";
        clock_.Advance(std::chrono::milliseconds(500));
    }
}

TEST_F(PinGuardTest, ARightPinFromAnAddressThatIsNotFailingIsNeverHeldBack) {
    // The try numbered kFreePinTries brings 1 s, and the three after it 2, 4 and 8 s, so the
    // failing address is left with 8 s to wait.
    FailFreely(kAttacker, web::kFreePinTries + 3);
    EXPECT_EQ(Login(kAttacker, kPin).kind, Kind::kLockedOut);
    const Verdict right = Login(kOperator, kPin);
    EXPECT_EQ(right.kind, Kind::kRight);
    EXPECT_EQ(Admit(kOperator, right.token).kind, Kind::kRight);
}

TEST_F(PinGuardTest, TheRightPinAfterTheWaitClearsTheAddressesTries) {
    FailFreely(kOperator, web::kFreePinTries);
    clock_.Advance(web::kFirstTryDelay);
    EXPECT_EQ(Login(kOperator, kPin).kind, Kind::kRight);
    // Had the count been kept, this wrong PIN would bring the second wait, 2 s, in place of none.
    EXPECT_EQ(Login(kOperator, "0000").wait, seconds(0)) << "free again";
}

TEST_F(PinGuardTest, FillingTheTableWithOtherAddressesDoesNotBuyAnAttackersWaitOff) {
    FailFreely(kAttacker, web::kFreePinTries + 5);
    clock_.Advance(seconds(32));  // its wait is over: it may be forgotten now
    // As many other addresses as the table holds, each failing once: the
    // ones with the fewest wrong tries make room first.
    for (std::size_t i = 0; i < web::kMaxFailingAddresses; ++i) {
        // Spreads the index over the last two octets so that no address comes twice: 300 becomes
        // 10.78.1.44.
        const std::string other =
            "10.78." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        EXPECT_EQ(Login(other, "0000").kind, Kind::kWrong);
    }
    // The five tries past the first wait had brought it to 32 s, so 64 s shows the count went on.
    // A forgotten address would have got 0 s.
    EXPECT_EQ(Login(kAttacker, "0000").wait, seconds(64)) << "its count is kept";
}

// With the table full of addresses that all wait, no wait is forgotten:
// the addresses it has no room for share one count of wrong tries.
TEST_F(PinGuardTest, AFullTableForgetsNoWaitAndTheAddressesPastItShareOne) {
    const auto other = [](std::size_t i) {
        return "10.78." + std::to_string(i / 256) + "." + std::to_string(i % 256);
    };
    for (std::size_t i = 0; i < web::kMaxFailingAddresses; ++i) {
        // Without moving the clock, every address is brought to its first wait, so none of the
        // table's entries may make room.
        for (int wrong = 0; wrong < web::kFreePinTries; ++wrong) Login(other(i), "0000");
    }
    // The waits between these tries are all zero, so the clock still stands where it did and the
    // table's addresses are still waiting below.
    FailFreely(kAttacker, web::kFreePinTries);
    EXPECT_EQ(Login(other(0), kPin).kind, Kind::kLockedOut) << "still waits";
    EXPECT_EQ(Login(kAttacker, kPin).kind, Kind::kLockedOut);
    EXPECT_EQ(Login(kOperator, kPin).kind, Kind::kLockedOut)
        << "the price of a table full of waits: the addresses past it wait with the last";
    clock_.Advance(web::kFirstTryDelay);
    EXPECT_EQ(Login(kOperator, kPin).kind, Kind::kRight);
}

TEST_F(PinGuardTest, ACookieGuessedAgainAndAgainIsLockedOut) {
    // Cookies have a bound of their own, kFreeCookieTries, and the guess that reaches it is still
    // answered as wrong but brings the first wait.
    for (int i = 0; i < web::kFreeCookieTries - 1; ++i) {
        EXPECT_EQ(Admit(kAttacker, "0123456789abcdef0123456789abcdef").kind, Kind::kWrong);
    }
    const Verdict last = Admit(kAttacker, "00000000000000000000000000000000");
    EXPECT_EQ(last.kind, Kind::kWrong);
    EXPECT_EQ(last.wait, seconds(1));
    EXPECT_EQ(Admit(kAttacker, "x").kind, Kind::kLockedOut);
    EXPECT_EQ(Admit(kOperator, "x").kind, Kind::kWrong) << "another address is not held back";
    EXPECT_EQ(Admit(kAttacker, "").kind, Kind::kMissing) << "no cookie is no guess";
}

TEST_F(PinGuardTest, ASessionLapsesTwelveHoursAfterItsLogin) {
    const std::string token = Login(kOperator, kPin).token;
    clock_.Advance(web::kSessionLifetime - seconds(1));
    EXPECT_EQ(Admit(kOperator, token).kind, Kind::kRight);
    clock_.Advance(seconds(1));
    // At exactly kSessionLifetime the session is over. The answer is kMissing and not kWrong, so a
    // page with a lapsed cookie is asked to log in and not counted as guessing.
    EXPECT_EQ(Admit(kOperator, token).kind, Kind::kMissing);
}

TEST_F(PinGuardTest, ANewPinEndsEverySessionAndAPageStillHoldingOneIsNotAGuesser) {
    const std::string first = Login(kOperator, kPin).token;
    const std::string second = Login(kAttacker, kPin).token;
    guard_.SetPin(web::SamePin("9999"));
    // Twice the free tries: if an ended session's cookie counted as a wrong guess, the later
    // rounds would answer kLockedOut.
    for (int i = 0; i < 2 * web::kFreeCookieTries; ++i) {
        EXPECT_EQ(Admit(kOperator, first).kind, Kind::kMissing);
    }
    EXPECT_EQ(Admit(kAttacker, second).kind, Kind::kMissing);
    EXPECT_EQ(Login(kOperator, kPin).kind, Kind::kWrong) << "the old PIN";
    EXPECT_EQ(Login(kOperator, "9999").kind, Kind::kRight);
}

TEST_F(PinGuardTest, SessionCookiesAre128RandomBitsInHexAndTheOldestGivesWay) {
    std::vector<std::string> tokens;
    // Runs once more than kMaxPinSessions, so the last login pushes out exactly one session, the
    // first.
    for (std::size_t i = 0; i <= web::kMaxPinSessions; ++i) {
        const Verdict right = Login(kOperator, kPin);
        ASSERT_EQ(right.kind, Kind::kRight);
        // 32 hex digits of 4 bits each make the 128 bits.
        ASSERT_EQ(right.token.size(), 32U);
        EXPECT_EQ(right.token.find_first_not_of("0123456789abcdef"), std::string::npos)
            << right.token;
        tokens.push_back(right.token);
    }
    EXPECT_EQ(std::set<std::string>(tokens.begin(), tokens.end()).size(), tokens.size());
    EXPECT_EQ(Admit(kOperator, tokens.front()).kind, Kind::kMissing);
    EXPECT_EQ(Admit(kOperator, tokens[1]).kind, Kind::kRight);
    EXPECT_EQ(Admit(kOperator, tokens.back()).kind, Kind::kRight);
}

// An empty PinCheck stands for no PIN set: even an empty cookie and an empty PIN are answered
// kRight.
TEST(PinGuard, WithoutAPinEveryoneIsLetIn) {
    PinGuard guard{web::PinCheck{}};
    EXPECT_EQ(guard.Admit(kAttacker, "", {}).kind, Kind::kRight);
    EXPECT_EQ(guard.Login(kAttacker, "", {}).kind, Kind::kRight);
}

}  // namespace
