// The password as a person sets and changes it with the keyboard alone: the real program,
// its keys typed into whatever has the focus, Tab from field to field and Return at the end.
#include <gtest/gtest.h>

#include <QProcess>

#include "accessibility_bus.h"
#include "lock_probes.h"
#include "platform/password.h"
#include "saver_session.h"

namespace vorlan {
namespace {

using testing::AccessibilityBus;
using testing::kSecret;
using testing::SaverSession;

const QString kChangeDialog = QStringLiteral("^Change Screen Saver Password$");
constexpr char kRenewed[] = "Renewed7";

// Starts the change dialog and, once it has the keyboard, types each field's text with Tab
// between them and Return after the last.
QProcess& ChangeByKeyboard(SaverSession& session, const QStringList& fields,
                           const QProcessEnvironment& extra = QProcessEnvironment()) {
    QProcess& change = session.Start({"/a"}, extra);
    const auto dialog = session.x.waitForWindow(kChangeDialog);
    EXPECT_TRUE(dialog) << "no change dialog came up";
    EXPECT_TRUE(dialog && session.x.waitForFocus(*dialog)) << "the change dialog did not get the keyboard";
    for (qsizetype field = 0; field < fields.size(); ++field) {
        if (field > 0) session.x.run("xdotool", {"key", "Tab"});
        session.x.run("xdotool", {"type", "--delay", "20", fields[field]});
    }
    session.x.run("xdotool", {"key", "Return"});
    return change;
}

TEST(KeyboardProgram, APasswordIsSetAndChangedWithTabBetweenTheFields) {
    SaverSession session;
    ScreenSaverPassword password(session.file);

    EXPECT_TRUE(session.EndedWithStatus0(ChangeByKeyboard(session, {kSecret, kSecret})));
    EXPECT_EQ(session.Stored(kUsePasswordValue, kPasswordKey), "1");
    EXPECT_TRUE(password.check(kSecret));

    EXPECT_TRUE(session.EndedWithStatus0(ChangeByKeyboard(session, {kSecret, kRenewed, kRenewed})));
    EXPECT_EQ(session.Stored(kUsePasswordValue, kPasswordKey), "1");
    EXPECT_TRUE(password.check(kRenewed)) << "the new password does not work";
    EXPECT_FALSE(password.check(kSecret)) << "the old password still works";
}

// Return after the first new field presses OK, with the second one still empty.
TEST(KeyboardProgram, ReturnAfterOneNewFieldSaysTheyDoNotMatchAndKeepsThePassword) {
    SaverSession session;
    const AccessibilityBus reader(session.x);
    ASSERT_TRUE(reader.running()) << "no accessibility bus";
    testing::SetPassword(session);
    ScreenSaverPassword password(session.file);

    QProcess& change = ChangeByKeyboard(session, {kSecret, kRenewed}, reader.environment());
    EXPECT_TRUE(reader.waitForText("The new passwords do not match."));
    EXPECT_EQ(session.Stored(kUsePasswordValue, kPasswordKey), "1");
    EXPECT_TRUE(password.check(kSecret));

    const auto dialog = session.x.waitForWindow(kChangeDialog, 1000);
    ASSERT_TRUE(dialog && change.state() == QProcess::Running) << "the dialog closed";
    ASSERT_TRUE(session.x.waitForFocus(*dialog));
    session.x.run("xdotool", {"key", "Escape"});
    EXPECT_TRUE(session.EndedWithStatus0(change));
    EXPECT_EQ(session.Stored(kUsePasswordValue, kPasswordKey), "1");
    EXPECT_TRUE(password.check(kSecret));
    EXPECT_FALSE(password.check(kRenewed));
}

}  // namespace
}  // namespace vorlan
