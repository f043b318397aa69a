// Every dialog of the program as a person meets it with the keyboard alone: Tab walks its
// controls in the order they are read, fields top to bottom before the buttons, and comes
// back round to where it started; Shift+Tab walks the same way back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/settings.h"
#include "dialogs/about_ss.h"
#include "dialogs/advance_dialog.h"
#include "dialogs/communicate.h"
#include "dialogs/ssconfig.h"
#include "platform/password.h"
#include "platform/password_dialogs.h"
#include "platform/write_failure_box.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"
#include "shell/statistics_report.h"
#include "support/qt_print.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

// What a person can tell a control by: its name, or a nameless button's caption.
QString NameOf(const QWidget* widget) {
    if (!widget) return QStringLiteral("(nothing)");
    if (!widget->objectName().isEmpty()) return widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return QString::fromLatin1(widget->metaObject()->className());
}

// The controls the focus visits, from the one it is on, pressing the key once per control
// and once more to come back round.
QStringList Walk(Qt::Key key, int controls) {
    QStringList visited{NameOf(QApplication::focusWidget())};
    for (int press = 0; press < controls; ++press) {
        QTest::keyClick(QApplication::focusWidget(), key);
        visited << NameOf(QApplication::focusWidget());
    }
    return visited;
}

class FocusOrder : public ::testing::Test {
protected:
    FocusOrder() { SetDefaults(settings); }

    // Runs `show` (which returns once its dialog has closed) and walks the dialog it opens.
    QStringList WalkOf(const std::function<void()>& show, Qt::Key key, int controls) {
        QStringList visited;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = nullptr;
            if (!QTest::qWaitFor([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }) ||
                !QTest::qWaitForWindowActive(dialog)) {
                ADD_FAILURE() << "no dialog came up";
                if (dialog) dialog->close();
                return;
            }
            QPointer<QWidget> guard(dialog);
            visited = Walk(key, controls);
            if (guard) guard->close();
        });
        show();
        return visited;
    }

    testing::TempDir dir;
    RegistryFile file{dir / "registry.reg"};
    Registry registry{file};
    ScreenSaverPassword password{file};
    Settings settings;
};

TEST_F(FocusOrder, TabAndShiftTabWalkEveryDialogInItsReadingOrder) {
    const QStringList passwordButtons{"okButton", "cancelButton"};
    QStringList settingsOrder{"OK"};
    for (const char* bar : {"CEventTime", "CPlaneDistance", "CPlaneSpd", "CPlaneNum", "CStep", "CSDis", "CSPr", "CSHS",
                            "CAG2AApro", "CHPn", "CHVl", "CDVl"})
        settingsOrder << bar;
    settingsOrder << "CBkWavEna" << "CThWavEna" << "CDispStat" << "CEnaTh"  // the left column
                  << "CEnaShoot" << "CUponContact" << "CExWavEna"          // the right one
                  << "Aboutshow" << "AdvOpt" << "CommOpt" << "Default" << "Cancel" << "Apply";
    // Apply is off, and Tab passes it, until something changes.
    QStringList unchangedSettingsOrder = settingsOrder;
    unchangedSettingsOrder.removeLast();
    QStringList partnersOrder{"OK", "Cancel"};
    for (int partner = 0; partner < Communicate::kPartners; ++partner)
        partnersOrder << QStringLiteral("Partner_%1").arg(partner) << QStringLiteral("Ip_%1").arg(partner);

    const struct {
        const char* dialog;
        std::function<void()> show;
        QStringList order;  // from the control the dialog opens with
    } dialogs[] = {
        {"password check",
         [&] {
             ASSERT_EQ(password.store("secret"), std::nullopt);
             PasswordCheckDialog(password, nullptr).exec();
         },
         QStringList{"passwordEdit"} + passwordButtons},
        {"first password",
         [&] {
             ASSERT_EQ(password.store(""), std::nullopt);
             PasswordChangeDialog(password, nullptr).exec();
         },
         QStringList{"newPasswordEdit", "confirmPasswordEdit"} + passwordButtons},
        {"password change",
         [&] {
             ASSERT_EQ(password.store("secret"), std::nullopt);
             PasswordChangeDialog(password, nullptr).exec();
         },
         QStringList{"oldPasswordEdit", "newPasswordEdit", "confirmPasswordEdit"} + passwordButtons},
        {"end-of-session report", [] { ShowStatisticsReport("This Session was 00:00:01"); }, {"OK"}},
        {"write failure", [] { ShowWriteFailure(nullptr, "Nothing was saved.", {"/nowhere", "Read-only"}); },
         {"OK"}},
        {"settings", [&] { SSconfig(settings, registry).exec(); }, unchangedSettingsOrder},
        {"settings after Defaults",
         [&] {
             SSconfig dialog(settings, registry);
             dialog.Default_Click();
             dialog.exec();
         },
         settingsOrder},
        {"advanced options", [&] { Advance(settings).exec(); }, {"Combo1_1", "Combo1_2", "Combo1_3", "OK", "Cancel"}},
        {"partners",
         [&] {
             // Every partner on, so that each address box takes the focus too.
             for (int partner = 0; partner < Communicate::kPartners; ++partner) settings.CommEna[partner] = 1;
             Communicate(settings).exec();
         },
         partnersOrder},
        {"About", [] { AboutSS().exec(); }, {"OK"}},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.dialog);
        const auto controls = static_cast<int>(d.order.size());
        EXPECT_EQ(WalkOf(d.show, Qt::Key_Tab, controls), d.order + QStringList{d.order.front()});

        QStringList back{d.order.front()};
        for (int k = controls - 1; k > 0; --k) back << d.order[k];
        back << d.order.front();
        EXPECT_EQ(WalkOf(d.show, Qt::Key_Backtab, controls), back);
    }
}

}  // namespace
}  // namespace vorlan
