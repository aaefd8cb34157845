// Message boxes go to the installed handler with text, caption and buttons,
// and the handler's answer comes back.
#include "message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "resource.h"

namespace {

// A handler that records each request stands in for a box on screen, and two calls go through it,
// one by AfxMessageBox and one by MessageBoxEx. It answers by button type, so each caller must get
// its own answer back.
TEST(MessageBox, RequestsReachTheHandlerAndItsAnswerComesBack) {
    std::vector<MessageBoxRequest> seen;
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        seen.push_back(r);
        return r.type == MB_OKCANCEL ? IDCANCEL : IDOK;
    });
    QApplication::setApplicationName(QStringLiteral("VA_ZERIDIVE"));
    // No caption is passed, so the request is expected to carry the application name set above.
    EXPECT_EQ(AfxMessageBox(QStringLiteral("IP修改成功")), IDOK);
    EXPECT_EQ(MessageBoxEx(nullptr, QStringLiteral("Please choose a device"), QStringLiteral("Err"),
                           MB_OKCANCEL, 0x0409),
              IDCANCEL);
    // The handler refers to the local vector, so it must be replaced before the test returns.
    SetMessageBoxHandler(previous);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, QStringLiteral("IP修改成功"));
    EXPECT_EQ(seen[0].caption, QStringLiteral("VA_ZERIDIVE"));
    EXPECT_EQ(seen[0].type, MB_OK);
    EXPECT_EQ(seen[1].text, QStringLiteral("Please choose a device"));
    EXPECT_EQ(seen[1].caption, QStringLiteral("Err"));
    EXPECT_EQ(seen[1].owner, nullptr);
}

}  // namespace
