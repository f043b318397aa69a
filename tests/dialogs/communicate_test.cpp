/*
 * Tests for the Communicate dialog, which edits the per-partner on/off flags and address names
 * held in a Settings object passed to it. The fixture fills that object with defaults and keeps a
 * copy in `before`, so a test can show that the dialog wrote some fields and left the rest alone.
 * Each dialog loads the partner checkboxes and address boxes from the settings when it is built.
 * OK writes them back and closes the dialog, while Cancel or closing the window writes nothing.
 * Tests that type need the dialog shown and active first, because key events go to the focused
 * box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/settings.h"
#include "dialogs/communicate.h"
#include "support/qt_print.h"

namespace vorlan {
namespace {

class PartnersDialog : public ::testing::Test {
protected:
    // `before` is copied only after SetDefaults, so it is the baseline that each later comparison
    // measures against.
    PartnersDialog() {
        SetDefaults(settings);
        before = settings;
    }

    // Focus and typed keys only reach a box once the window is active. A failed ASSERT here only
    // leaves this helper, and the calling test carries on.
    static void Show(Communicate& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Key presses that carry the text, as an input method delivers any character.
    static void KeyIn(QWidget* box, const QString& text) {
        for (QChar c : text) {
            // A key code of 0 with a text payload is no named key, so the line edit inserts the
            // text instead of acting on a key such as Return.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &release);
        }
    }
    // Selecting everything first means non-empty text replaces what the box held. Empty text sends
    // no events and leaves the box as it was.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        KeyIn(box, text);
    }

    // The dialog under test edits this object, which each test then inspects directly.
    Settings settings;
    Settings before;
};

TEST_F(PartnersDialog, OpensWithEveryPartnerOffByDefault) {
    Communicate dialog(settings);
    EXPECT_EQ(dialog.windowTitle(), "Communication Options");
    EXPECT_EQ(dialog.size(), QSize(306, 283));
    EXPECT_FALSE(dialog.windowIcon().isNull());
    for (int i = 0; i < Communicate::kPartners; ++i) {
        EXPECT_FALSE(dialog.Partner[i]->isChecked()) << i;
        EXPECT_FALSE(dialog.Ip[i]->isEnabled()) << i;
        EXPECT_TRUE(dialog.Ip[i]->text().isEmpty()) << i;
    }
    Show(dialog);
    // The focus starts on OK, yet neither button is the default. Because of this, Enter reaches a
    // button only when that button has the focus, as the last test checks.
    EXPECT_EQ(QApplication::focusWidget(), dialog.OK);
    EXPECT_FALSE(dialog.OK->isDefault());
    EXPECT_FALSE(dialog.Cancel->isDefault());
}

TEST_F(PartnersDialog, ControlsCarryTheirCaptionsTipsAndTabOrder) {
    Communicate dialog(settings);
    EXPECT_EQ(dialog.Label2->text(),
              "Enable each partner with which you want to play and enter his IP address or computer name (in LAN). ");
    EXPECT_EQ(dialog.Label1->text(),
              "NOTICE: If the number of planes you defined in the configuration screen is smaller than the number "
              "of player you will not be able to see them on screen !");
    const char* tips[] = {"First player you play with", "2nd player you play with", "3rd player you play with",
                          "4th player you play with",   "5th player you play with", "6th player you play with",
                          "7th player you play with",   "8th player you play with", "9th player you play with"};
    for (int i = 0; i < Communicate::kPartners; ++i) {
        EXPECT_EQ(dialog.Partner[i]->text(), QStringLiteral("Partner %1").arg(i + 1));
        EXPECT_EQ(dialog.Partner[i]->toolTip(), tips[i]);
        EXPECT_EQ(dialog.Ip[i]->toolTip(), "Enter IP or name here");
    }
    EXPECT_EQ(dialog.OK->toolTip(), "Save Current Setting");
    EXPECT_EQ(dialog.Cancel->toolTip(), "Exit without change");

    // The expected chain is OK, Cancel, then each partner's checkbox followed by its address box.
    // The address boxes stay in the chain even while they are disabled.
    std::vector<QWidget*> order{dialog.OK, dialog.Cancel};
    for (int i = 0; i < Communicate::kPartners; ++i) order.insert(order.end(), {dialog.Partner[i], dialog.Ip[i]});
    for (size_t i = 1; i < order.size(); ++i) {
        QWidget* next = order[i - 1]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i]) << i;
    }
}

TEST_F(PartnersDialog, LoadsEachPartnersFlagAndName) {
    const struct {
        float flag;
        std::string name;
        bool checked;
    } cases[] = {
        {0, "", false},
        {1, "10.0.0.7", true},
        {0, "kept while off", false},
        {1, "", true},
        // Only a hand-edited record holds other values; the saver counts any non-zero as on.
        {2, "lanhost", true},
        {0.4f, "", true},
        {-1, "", true},
    };
    // Only partner 3 changes between cases. A fresh dialog per case makes each one read the
    // settings again.
    for (const auto& c : cases) {
        settings.CommEna[3] = c.flag;
        settings.IPname[3] = c.name;
        Communicate dialog(settings);
        // A name is loaded into the box whatever the flag, and the box is enabled exactly when the
        // checkbox is ticked.
        EXPECT_EQ(dialog.Partner[3]->isChecked(), c.checked) << c.flag;
        EXPECT_EQ(dialog.Ip[3]->isEnabled(), c.checked) << c.flag;
        EXPECT_EQ(dialog.Ip[3]->text().toStdString(), c.name);
    }
}

TEST_F(PartnersDialog, ABoxEnablesItsNameAndKeepsTheNameWhenOff) {
    Communicate dialog(settings);
    Show(dialog);
    dialog.Partner[2]->click();
    EXPECT_TRUE(dialog.Ip[2]->isEnabled());
    Type(dialog.Ip[2], "host-2");
    dialog.Partner[2]->click();
    EXPECT_FALSE(dialog.Ip[2]->isEnabled());
    EXPECT_EQ(dialog.Ip[2]->text(), "host-2");
    // Toggling one partner enables or disables only its own address box.
    for (int i : {0, 1, 3, 8}) EXPECT_FALSE(dialog.Ip[i]->isEnabled()) << i;

    dialog.OK->click();
    EXPECT_EQ(settings.CommEna[2], 0);
    EXPECT_EQ(settings.IPname[2], "host-2");  // stored though the partner is off
}

TEST_F(PartnersDialog, OkStoresFlagsAndNamesExactlyAsShown) {
    const struct {
        int partner;
        bool on;
        QString typed;
        std::string stored;
    } cases[] = {
        {0, true, "192.168.0.10", "192.168.0.10"},
        {1, true, "  spaced name  ", "  spaced name  "},
        {4, true, "", ""},
        {8, true, "last", "last"},
        {5, false, "named but off", "named but off"},
        {6, true, "caf\u00e9", "caf\xe9"},  // the settings keep 8-bit text
    };
    Communicate dialog(settings);
    Show(dialog);
    for (const auto& c : cases) {
        // The box is enabled before typing because a disabled box takes no focus. The final on/off
        // state is set after the text is in.
        dialog.Partner[c.partner]->setChecked(true);
        Type(dialog.Ip[c.partner], c.typed);
        dialog.Partner[c.partner]->setChecked(c.on);
    }
    dialog.OK->click();
    // OK both stores the values and hides the dialog.
    EXPECT_FALSE(dialog.isVisible());
    for (const auto& c : cases) {
        // Stored text is exactly what was typed, with no trimming, so an empty name stays empty.
        EXPECT_EQ(settings.CommEna[c.partner], c.on ? 1 : 0) << c.partner;
        EXPECT_EQ(settings.IPname[c.partner], c.stored) << c.partner;
    }
    EXPECT_EQ(settings.CommEna[-1], before.CommEna[-1]);  // this machine's slot is not shown
    EXPECT_EQ(settings.IPname[-1], before.IPname[-1]);
}

TEST_F(PartnersDialog, OkTurnsAnOddFlagIntoOne) {
    // With no edits at all, OK still rewrites every flag as 0 or 1, so a stored 2 comes back as 1.
    settings.CommEna[7] = 2;
    Communicate dialog(settings);
    dialog.OK->click();
    EXPECT_EQ(settings.CommEna[7], 1);
}

TEST_F(PartnersDialog, ANameIsHeldToTheLongestHostName) {
    // The name is 45 characters over the limit. Loading it cuts it to kMaxNameLength, and OK then
    // stores that shortened form.
    const std::string longName(Communicate::kMaxNameLength + 45, 'n');
    settings.IPname[1] = longName;
    Communicate dialog(settings);
    EXPECT_EQ(dialog.Ip[1]->text().size(), Communicate::kMaxNameLength);

    dialog.Partner[0]->setChecked(true);
    dialog.Ip[0]->setFocus();
    // Typing 10 characters past the limit stops at the limit, just as loading does.
    QTest::keyClicks(dialog.Ip[0], QString(Communicate::kMaxNameLength + 10, 'x'));
    EXPECT_EQ(dialog.Ip[0]->text().size(), Communicate::kMaxNameLength);
    dialog.OK->click();
    EXPECT_EQ(settings.IPname[0], std::string(Communicate::kMaxNameLength, 'x'));
    EXPECT_EQ(settings.IPname[1], longName.substr(0, Communicate::kMaxNameLength));
}

TEST_F(PartnersDialog, ANameRefusesWhatEightBitTextCannotHold) {
    Communicate dialog(settings);
    Show(dialog);
    dialog.Partner[0]->setChecked(true);
    Type(dialog.Ip[0], "ab");
    // Both characters lie outside what 8-bit text can hold. The box refuses them and keeps the
    // "ab" typed before.
    KeyIn(dialog.Ip[0], QString::fromUtf8("\u540d\u0441"));
    EXPECT_EQ(dialog.Ip[0]->text(), "ab");
}

TEST_F(PartnersDialog, CancelOrClosingWritesNothing) {
    const std::function<void(Communicate&)> ends[] = {
        [](Communicate& d) { d.Cancel->click(); },
        [](Communicate& d) { d.close(); },
    };
    // Partner 3 starts on with a name, so turning it off and retyping it in the dialog are real
    // changes that must not reach the settings.
    settings.CommEna[3] = 1;
    settings.IPname[3] = "before";
    before = settings;
    for (const auto& end : ends) {
        Communicate dialog(settings);
        Show(dialog);
        dialog.Partner[0]->click();
        Type(dialog.Ip[0], "new");
        Type(dialog.Ip[3], "after");
        dialog.Partner[3]->click();
        end(dialog);
        EXPECT_FALSE(dialog.isVisible());
        // Each ending must leave the settings equal to the snapshot, across both partners that
        // were changed.
        EXPECT_EQ(settings, before);
    }
}

TEST_F(PartnersDialog, EachOpeningStartsFromTheSettings) {
    {
        Communicate dialog(settings);
        dialog.Partner[1]->setChecked(true);
        dialog.Ip[1]->setText("dropped");
        dialog.Cancel->click();
    }
    // The cancelled dialog's edits lived only in its widgets. The new dialog reads the settings
    // again and shows partner 1 off and unnamed.
    Communicate dialog(settings);
    EXPECT_FALSE(dialog.Partner[1]->isChecked());
    EXPECT_TRUE(dialog.Ip[1]->text().isEmpty());
}

TEST_F(PartnersDialog, ButtonsAnswerEnterOnlyWithTheFocusAndNeverEscape) {
    Communicate dialog(settings);
    Show(dialog);
    dialog.Partner[0]->click();
    Type(dialog.Ip[0], "typed");
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // Return, Enter and Escape in an address box leave the dialog open.
        QTest::keyClick(dialog.Ip[0], key);
        EXPECT_TRUE(dialog.isVisible()) << key;
    }
    dialog.OK->setFocus();
    QTest::keyClick(dialog.OK, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // Only Return pressed on a focused OK accepts the dialog, and it stores the name typed
    // earlier.
    QTest::keyClick(dialog.OK, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(settings.IPname[0], "typed");
}

}  // namespace
}  // namespace vorlan
