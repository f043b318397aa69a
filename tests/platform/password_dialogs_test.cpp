/*
 * Drives the screen saver's password check and change dialogs through simulated keys and clicks on
 * real widgets, then checks what they leave in a registry file in a temporary folder. Each test
 * queues a script with WhenShown before calling the blocking entry point, VerifyScreenSavePwd or
 * PwdChangePasswordA, because that call runs the dialog's modal loop and the script can only run
 * inside it. The fixture's members build in declaration order: the folder, the path in it, the
 * RegistryFile over that path, then the ScreenSaverPassword over the file. Widgets are found by
 * object name, so the tests depend on the dialogs naming their fields, buttons and message label
 * as used here.
 */
#include "platform/password_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "dialogs/message_answerer.h"
#include "platform/password.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

// findChild gives nullptr when no child has that name, which TheFirstPasswordNeedsNoOldOne relies
// on to see that the old-password field is absent.
QLineEdit* Field(QDialog& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }
QPushButton* Button(QDialog& dialog, const char* name) { return dialog.findChild<QPushButton*>(name); }
// The label is dereferenced unchecked, so every dialog whose message is read must have a child
// named messageLabel.
QString Message(QDialog& dialog) { return dialog.findChild<QLabel*>("messageLabel")->text(); }

// For "Grüße", G and r go as key clicks, while ü and ß go as text events with no key code.
void Type(QDialog& dialog, const char* name, const QString& text) {
    QLineEdit* field = Field(dialog, name);
    // ASSERT in a void helper returns from Type only; the calling script goes on to its next step.
    ASSERT_NE(field, nullptr) << name;
    // Clearing first makes each call replace the field's text, so a retry after a refusal never
    // types onto what is left.
    field->clear();
    // QTest's key table knows ASCII only; other characters go as text with no key code.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Where the window system delivers keys: the focused field or button, else the dialog.
QWidget* KeyTarget(QDialog& dialog) { return dialog.focusWidget() ? dialog.focusWidget() : &dialog; }

// While the fields are disabled and nothing holds the focus, the key goes to the dialog itself, as
// a real keyboard would.
void Press(QDialog& dialog, Qt::Key key) { QTest::keyClick(KeyTarget(dialog), key); }

// Runs the script on the modal dialog once its modal loop is up. Whatever the script
// leaves open is cancelled, so a failing script cannot hang the test.
template <typename Dialog>
void WhenShown(std::function<void(Dialog&)> script) {
    // A zero-delay timer fires only once an event loop runs, so queued before the blocking call it
    // runs inside that call's modal loop.
    QTimer::singleShot(0, [script] {
        Dialog* dialog = nullptr;
        // qWaitFor keeps processing events until the lambda returns true or its timeout passes;
        // the lambda stores the cast result in dialog as it checks.
        const auto up = [&] { return (dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) != nullptr; };
        if (!QTest::qWaitFor(up)) {
            ADD_FAILURE() << "no dialog came up";
            // A modal window of another type is closed so the caller's blocking call can return
            // instead of waiting forever.
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        // The QPointer becomes null if the dialog is destroyed during the script, so the check
        // below never touches a dialog that is gone.
        QPointer<Dialog> guard(dialog);
        script(*dialog);
        if (guard && guard->isVisible()) guard->reject();
    });
}

class PasswordDialogs : public ::testing::Test {
protected:
    // Read anew on each call, so a comparison sees the file as it is on disk at that moment.
    std::string FileText() const { return testing::ReadFile(path); }

    testing::TempDir dir;
    std::filesystem::path path = dir / "registry.reg";
    RegistryFile file{path};
    ScreenSaverPassword password{file};
};

// ---- The check dialog

class CheckDialog : public PasswordDialogs {
protected:
    // The saver is shown full-screen and exposed before any test, so the check dialog has a
    // visible window to sit over; storing "secret" gives every check test the same right password.
    CheckDialog() {
        saver.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        saver.showFullScreen();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&saver));
        EXPECT_EQ(password.store("secret"), std::nullopt);
    }

    QWidget saver;
};

TEST_F(CheckDialog, ShowsOverTheSaverWindowAsksAndAcceptsTheRightPassword) {
    WhenShown<PasswordCheckDialog>([this](PasswordCheckDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &saver);
        EXPECT_TRUE(dialog.isModal());
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(dialog.windowTitle().isEmpty());
        // frameGeometry includes the window frame; a Manhattan offset of up to 4 pixels allows for
        // rounding in centring.
        const QPoint offset = dialog.frameGeometry().center() - saver.geometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
        EXPECT_EQ(Field(dialog, "passwordEdit")->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(Button(dialog, "okButton")->isDefault());
        EXPECT_EQ(dialog.focusWidget(), Field(dialog, "passwordEdit"));

        Type(dialog, "passwordEdit", "secret");
        Press(dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    // Returns only once the dialog closes; true here because the script entered the right
    // password.
    EXPECT_TRUE(password.VerifyScreenSavePwd(&saver));
}

TEST_F(CheckDialog, AWrongPasswordShutsInputForAMomentThenTheRightOnePasses) {
    WhenShown<PasswordCheckDialog>([](PasswordCheckDialog& dialog) {
        QLineEdit* field = Field(dialog, "passwordEdit");
        Type(dialog, "passwordEdit", "Secret");
        Press(dialog, Qt::Key_Return);
        ASSERT_TRUE(dialog.isVisible());
        // waiting() reports the pause after a wrong try, during which the field and OK button stay
        // disabled.
        EXPECT_TRUE(dialog.waiting());
        EXPECT_FALSE(field->isEnabled());
        EXPECT_FALSE(Button(dialog, "okButton")->isEnabled());
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_FALSE(Message(dialog).isEmpty());

        // Keys typed while waiting go nowhere: no field or button holds the focus.
        EXPECT_EQ(KeyTarget(dialog), &dialog);
        // Had these keys reached the field, it would not be empty when the pause ends, and the
        // check below would fail.
        QTest::keyClicks(KeyTarget(dialog), "secret ");
        Press(dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());

        // Processing events lets the dialog end its pause; the test fails if the field stays
        // disabled past qWaitFor's timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->isEnabled(); }));
        EXPECT_TRUE(Button(dialog, "okButton")->isEnabled());
        EXPECT_EQ(dialog.focusWidget(), field);
        EXPECT_TRUE(field->text().isEmpty());
        Type(dialog, "passwordEdit", "secret");
        Press(dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(password.VerifyScreenSavePwd(&saver));
}

// Cancelling after a wrong password and asking again gives no fresh try: the new dialog waits
// out the same moment, so guesses come no faster than one a moment.
TEST_F(CheckDialog, TheMomentAfterAWrongPasswordHoldsInTheNextDialog) {
    WhenShown<PasswordCheckDialog>([](PasswordCheckDialog& dialog) {
        Type(dialog, "passwordEdit", "Secret");
        Press(dialog, Qt::Key_Return);
        // The dialog must be in its pause before Escape, so the pause is what the second dialog is
        // checked to inherit.
        ASSERT_TRUE(dialog.waiting());
        Press(dialog, Qt::Key_Escape);
    });
    // False because the first dialog was cancelled.
    EXPECT_FALSE(password.VerifyScreenSavePwd(&saver));

    WhenShown<PasswordCheckDialog>([](PasswordCheckDialog& dialog) {
        QLineEdit* field = Field(dialog, "passwordEdit");
        // The pause is already on as this new dialog shows, so its state outlives the dialog that
        // started it.
        EXPECT_TRUE(dialog.waiting());
        EXPECT_FALSE(field->isEnabled());
        EXPECT_FALSE(Message(dialog).isEmpty());
        QTest::keyClicks(KeyTarget(dialog), "secret");
        Press(dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "the next dialog took a try at once";

        ASSERT_TRUE(QTest::qWaitFor([&] { return field->isEnabled(); }));
        Type(dialog, "passwordEdit", "secret");
        Press(dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(password.VerifyScreenSavePwd(&saver));
}

TEST_F(CheckDialog, CancelAndEscReturnFalse) {
    // Three ways to cancel: Escape, the cancel button, and Escape during the pause after a wrong
    // password; way numbers them 0 to 2 in failure output.
    const std::function<void(PasswordCheckDialog&)> ways[] = {
        [](PasswordCheckDialog& dialog) { Press(dialog, Qt::Key_Escape); },
        [](PasswordCheckDialog& dialog) { QTest::mouseClick(Button(dialog, "cancelButton"), Qt::LeftButton); },
        [](PasswordCheckDialog& dialog) {
            Type(dialog, "passwordEdit", "wrong");
            Press(dialog, Qt::Key_Return);
            ASSERT_TRUE(dialog.waiting());
            Press(dialog, Qt::Key_Escape);
        },
    };
    int way = 0;
    for (const auto& cancel : ways) {
        bool closed = false;
        // Capturing by reference is sound because the script runs inside the blocking call below,
        // while cancel and closed are still alive.
        WhenShown<PasswordCheckDialog>([&](PasswordCheckDialog& dialog) {
            cancel(dialog);
            closed = !dialog.isVisible();
        });
        EXPECT_FALSE(password.VerifyScreenSavePwd(&saver)) << way;
        EXPECT_TRUE(closed) << way;
        ++way;
    }
}

// The gate asks only while the password is on; a hash that is missing, empty or in a
// file that cannot be read must not let anybody through: the dialog shows, no text passes.
TEST_F(CheckDialog, WithoutAReadableHashTheDialogShowsAndNoTextPasses) {
    // The losses run in order on one fixture, so when the file becomes a folder the stored hash is
    // already empty.
    const std::function<void()> losses[] = {
        [&] { ASSERT_EQ(password.store(""), std::nullopt); },
        [&] {
            std::filesystem::remove(path);
            std::filesystem::create_directory(path);  // the registry file became a folder
        },
    };
    int loss = 0;
    for (const auto& lose : losses) {
        lose();
        bool shown = false;
        WhenShown<PasswordCheckDialog>([&](PasswordCheckDialog& dialog) {
            shown = true;
            // An empty text and the stored-before password are both tried, and both must leave the
            // dialog open.
            for (const QString& text : {QString(), QStringLiteral("secret")}) {
                Type(dialog, "passwordEdit", text);
                Press(dialog, Qt::Key_Return);
                EXPECT_TRUE(dialog.isVisible()) << loss << " \"" << text.toStdString() << '"';
                // Waiting out the pause keeps the next try from being swallowed while the field is
                // disabled.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.waiting(); }));
            }
        });
        EXPECT_FALSE(password.VerifyScreenSavePwd(&saver)) << loss;
        EXPECT_TRUE(shown) << loss;
        ++loss;
    }
}

// ---- The change dialog

TEST_F(PasswordDialogs, TheFirstPasswordNeedsNoOldOne) {
    // The same non-ASCII bytes are given to check below, so the dialog must pass on what was typed
    // as these UTF-8 bytes.
    const QString grusse = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE6\x9D\xB1\xE4\xBA\xAC");
    WhenShown<PasswordChangeDialog>([&](PasswordChangeDialog& dialog) {
        // With no password stored, the change dialog has no old-password field at all.
        EXPECT_EQ(Field(dialog, "oldPasswordEdit"), nullptr);
        for (const char* name : {"newPasswordEdit", "confirmPasswordEdit"})
            EXPECT_EQ(Field(dialog, name)->echoMode(), QLineEdit::Password) << name;
        EXPECT_TRUE(Button(dialog, "okButton")->isDefault());
        EXPECT_FALSE(dialog.windowTitle().isEmpty());
        Type(dialog, "newPasswordEdit", grusse);
        Type(dialog, "confirmPasswordEdit", grusse);
        Press(dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    // Runs the change dialog for the screen saver provider; the script above acts inside it.
    password.PwdChangePasswordA(kScreenSaverProvider, nullptr);
    EXPECT_TRUE(password.check("Gr\xC3\xBC\xC3\x9F" "e \xE6\x9D\xB1\xE4\xBA\xAC"));
    EXPECT_NE(FileText().find("\"ScreenSaveUsePassword\"=\"1\""), std::string::npos);
}

// All attempts run in one dialog in order; each refusal must leave the file untouched, show a
// message and move the cursor to an empty field named by retryField.
TEST_F(PasswordDialogs, WrongOldOrMismatchedNewKeepTheDialogOpenUntilAllIsRight) {
    ASSERT_EQ(password.store("old pass"), std::nullopt);
    const struct {
        const char* old;
        const char* fresh;
        const char* confirm;
        bool closes;
        const char* retryField;  // where the cursor goes after a refusal
    } attempts[] = {
        {"Old pass", "new pass", "new pass", false, "oldPasswordEdit"},
        {"old pass", "new pass", "new Pass", false, "newPasswordEdit"},
        {"", "new pass", "new pass", false, "oldPasswordEdit"},
        {"old pass", "new pass", "new pass", true, nullptr},
    };
    const std::string before = FileText();
    WhenShown<PasswordChangeDialog>([&](PasswordChangeDialog& dialog) {
        for (const auto& a : attempts) {
            Type(dialog, "oldPasswordEdit", a.old);
            Type(dialog, "newPasswordEdit", a.fresh);
            Type(dialog, "confirmPasswordEdit", a.confirm);
            QTest::mouseClick(Button(dialog, "okButton"), Qt::LeftButton);
            EXPECT_EQ(dialog.isVisible(), !a.closes) << a.old << " / " << a.confirm;
            // Returning ends the script at the attempt that closes the dialog, so Field is never
            // asked for a null name.
            if (a.closes) return;
            EXPECT_EQ(FileText(), before) << a.old << " / " << a.confirm;
            EXPECT_FALSE(Message(dialog).isEmpty());
            EXPECT_EQ(dialog.focusWidget(), Field(dialog, a.retryField));
            EXPECT_TRUE(Field(dialog, a.retryField)->text().isEmpty());
        }
    });
    password.PwdChangePasswordA(kScreenSaverProvider, nullptr);
    EXPECT_TRUE(password.check("new pass"));
    EXPECT_FALSE(password.check("old pass"));
}

TEST_F(PasswordDialogs, AChangeThatCannotBeSavedSaysWhyAndKeepsTheDialogAndTheOldPassword) {
    ASSERT_EQ(password.store("old pass"), std::nullopt);
    const std::string before = FileText();
    // A folder where the lock file would go makes taking the lock fail, and so saving fails.
    const std::filesystem::path lock = path.string() + ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);  // no writer can take the lock
    std::vector<testing::MessageAnswerer::Message> messages;
    WhenShown<PasswordChangeDialog>([&](PasswordChangeDialog& dialog) {
        Type(dialog, "oldPasswordEdit", "old pass");
        Type(dialog, "newPasswordEdit", "new pass");
        Type(dialog, "confirmPasswordEdit", "new pass");
        {
            // Messages raised while the key is pressed are copied out before the answerer goes out
            // of scope at the closing brace.
            testing::MessageAnswerer answerer;
            Press(dialog, Qt::Key_Return);
            messages = answerer.messages();
        }
        EXPECT_TRUE(dialog.isVisible()) << "the dialog closed as if saved";
        EXPECT_EQ(Field(dialog, "newPasswordEdit")->text(), "new pass") << "what was typed is kept";
    });
    password.PwdChangePasswordA(kScreenSaverProvider, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Vorlan Screen Saver");
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    // The message must carry the registry file's path and the system's error text.
    EXPECT_TRUE(messages[0].text.contains(QString::fromStdString(path.string()))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("Is a directory")) << messages[0].text.toStdString();
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(password.check("old pass"));
}

// Only the old field is filled; the new and confirm fields stay empty, so they match and the empty
// password is taken.
TEST_F(PasswordDialogs, AnEmptyNewPasswordTurnsThePasswordOff) {
    ASSERT_EQ(password.store("old pass"), std::nullopt);
    WhenShown<PasswordChangeDialog>([](PasswordChangeDialog& dialog) {
        Type(dialog, "oldPasswordEdit", "old pass");
        Press(dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    password.PwdChangePasswordA(kScreenSaverProvider, nullptr);
    EXPECT_FALSE(password.hasPassword());
    EXPECT_NE(FileText().find("\"ScreenSaveUsePassword\"=\"0\""), std::string::npos);
}

// The dialog runs once for each way to cancel, and both runs are compared against the same
// snapshot.
TEST_F(PasswordDialogs, CancelChangesNothing) {
    ASSERT_EQ(password.store("old pass"), std::nullopt);
    const std::string before = FileText();
    const std::function<void(PasswordChangeDialog&)> ways[] = {
        [](PasswordChangeDialog& dialog) { Press(dialog, Qt::Key_Escape); },
        [](PasswordChangeDialog& dialog) { QTest::mouseClick(Button(dialog, "cancelButton"), Qt::LeftButton); },
    };
    for (const auto& cancel : ways) {
        WhenShown<PasswordChangeDialog>([&](PasswordChangeDialog& dialog) {
            Type(dialog, "oldPasswordEdit", "old pass");
            Type(dialog, "newPasswordEdit", "new pass");
            Type(dialog, "confirmPasswordEdit", "new pass");
            cancel(dialog);
            EXPECT_FALSE(dialog.isVisible());
        });
        password.PwdChangePasswordA(kScreenSaverProvider, nullptr);
        EXPECT_EQ(FileText(), before);
    }
}

TEST_F(PasswordDialogs, OtherProvidersAreLeftAlone) {
    // None of these is the screen saver provider, so no dialog may appear.
    for (const char* provider : {"", "scrsave", "MSNETWORK"}) {
        bool shown = false;
        QTimer guard;
        // Firing on each pass of the event loop, the timer closes any modal window that appears,
        // so a wrong dialog cannot block the call and is counted.
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                shown = true;
                dialog->close();
            }
        });
        guard.start(0);
        password.PwdChangePasswordA(provider, nullptr);
        EXPECT_FALSE(shown) << provider;
    }
    // The fixture stored nothing here, so the file existing would mean one of these calls wrote to
    // it.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace vorlan
