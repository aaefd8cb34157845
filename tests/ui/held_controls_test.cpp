// Whether a key or a slider of a dialog is held, as the program asks before
// an exchange the operator did not ask for: from the controls' own presses
// and releases, through every way a hold ends.
#include "held_controls.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "control_factory.h"

namespace {

using vaz::ui::AnyKeyHeld;
using vaz::ui::AnySliderHeld;

// Real controls are pressed and released through QTest or their own setters, and after each step
// the two global questions, AnyKeyHeld and AnySliderHeld, are asked. The fixture builds one key
// and one slider through CreateControl in a shown window and insists that nothing is held at the
// start. Keys and sliders are answered for separately, so the tests also check that holding one
// kind leaves the other answer false.
constexpr QPoint kInside(20, 10);
// Both points are relative to the key, which is 60 wide, so x = 200 falls well past its right
// edge.
constexpr QPoint kOutside(200, 10);

class HeldControlsTest : public testing::Test {
  protected:
    void SetUp() override {
        window_.resize(300, 100);
        key_ = static_cast<QPushButton*>(vaz::ui::CreateControl(
            {1, vaz::res::ControlKind::PushButton, "CUT", {10, 10, 60, 30}}, &window_));
        slider_ = static_cast<QSlider*>(vaz::ui::CreateControl(
            {2, vaz::res::ControlKind::Trackbar, "", {10, 50, 200, 30}}, &window_));
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        // The questions take no window or control, so a hold left over from an earlier test would
        // show here rather than confuse a later check.
        ASSERT_FALSE(AnyKeyHeld());
        ASSERT_FALSE(AnySliderHeld());
    }

    // The window is the parent of both controls and deletes them; the pointers below do not own
    // them.
    QWidget window_;
    QPushButton* key_ = nullptr;
    QSlider* slider_ = nullptr;
};

TEST_F(HeldControlsTest, AKeyIsHeldFromItsPressUntilTheHoldEnds) {
    struct Case {
        const char* how;
        std::function<void(QPushButton*)> press;
        std::function<void(QPushButton*)> end;
    };
    const auto mouse_press = [](QPushButton* key) {
        QTest::mousePress(key, Qt::LeftButton, {}, kInside);
    };
    const Case cases[] = {
        {"let go", mouse_press,
         [](QPushButton* key) { QTest::mouseRelease(key, Qt::LeftButton, {}, kInside); }},
        {"pointer moved off the key", mouse_press,
         [](QPushButton* key) { QTest::mouseMove(key, kOutside); }},
        {"key disabled", mouse_press, [](QPushButton* key) { key->setEnabled(false); }},
        {"space bar let go",
         [](QPushButton* key) {
             key->setFocus();
             QTest::keyPress(key, Qt::Key_Space);
         },
         [](QPushButton* key) { QTest::keyRelease(key, Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The case that disables the key would otherwise leave the next one with a key that takes
        // no input.
        key_->setEnabled(true);
        c.press(key_);
        ASSERT_TRUE(key_->isDown());
        EXPECT_TRUE(AnyKeyHeld());
        c.end(key_);
        EXPECT_FALSE(key_->isDown());
        EXPECT_FALSE(AnyKeyHeld());
        // Moving off or disabling ends the hold without a button release, so one is sent before
        // the next case. It lands outside the key and so cannot count as a click.
        QTest::mouseRelease(key_, Qt::LeftButton, {}, kOutside);
    }
    EXPECT_FALSE(AnySliderHeld()) << "a key is not a slider";
}

TEST_F(HeldControlsTest, AKeyDestroyedWhileHeldIsHeldNoLonger) {
    QTest::mousePress(key_, Qt::LeftButton, {}, kInside);
    ASSERT_TRUE(AnyKeyHeld());
    // Deleting a child takes it out of its parent's list, so the window does not delete it a
    // second time.
    delete key_;
    EXPECT_FALSE(AnyKeyHeld());
}

TEST_F(HeldControlsTest, ASliderIsHeldWhileItsHandleIs) {
    // setSliderDown makes the slider emit its pressed and released signals without a mouse, so the
    // test need not know where the handle is drawn.
    slider_->setSliderDown(true);
    EXPECT_TRUE(AnySliderHeld());
    EXPECT_FALSE(AnyKeyHeld());
    slider_->setSliderDown(false);
    EXPECT_FALSE(AnySliderHeld());
}

TEST_F(HeldControlsTest, AKeyMadeOutsideTheTemplatesCountsOnceWatched) {
    auto other = std::make_unique<QPushButton>("Search again", &window_);
    other->setGeometry(100, 10, 60, 30);
    other->show();
    QTest::mousePress(other.get(), Qt::LeftButton, {}, kInside);
    // This key did not come from CreateControl, so its press goes unnoticed until WatchHold is
    // called on it.
    EXPECT_FALSE(AnyKeyHeld());
    QTest::mouseRelease(other.get(), Qt::LeftButton, {}, kInside);
    vaz::ui::WatchHold(other.get());
    QTest::mousePress(other.get(), Qt::LeftButton, {}, kInside);
    EXPECT_TRUE(AnyKeyHeld());
    QTest::mouseRelease(other.get(), Qt::LeftButton, {}, kInside);
    EXPECT_FALSE(AnyKeyHeld());
}

}  // namespace
