/*
 * Drives the Advance Options dialog, whose five boxes hold the starts of the event runs on a 0..10
 * scale. The first and last boxes are hidden, fixed at 0 and 10, and only boxes 1..3 can be
 * edited. Each check takes one digit strictly between a box's neighbours: a bad text raises one
 * critical message and keeps the focus, while a good one refreshes the percentage labels. The
 * tests go through focus moves, clicks, Enter and Escape, and check that only OK copies the starts
 * into `settings.EventProbs`, never Cancel or closing. Every test starts from default settings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "core/settings.h"
#include "dialogs/advance_dialog.h"
#include "dialogs/message_answerer.h"
#include "support/qt_print.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

using testing::MessageAnswerer;

class AdvanceDialog : public ::testing::Test {
protected:
    // Default starts are {0, 1, 2, 4}, the values most expectations below are worked from.
    AdvanceDialog() { SetDefaults(settings); }

    static std::vector<QString> Meanings(const Advance& dialog) {
        std::vector<QString> texts;
        for (const QLabel* label : dialog.MeanLab) texts.push_back(label->text());
        return texts;
    }
    // All five boxes, the hidden 0 and 10 ones included.
    static std::vector<QString> Texts(const Advance& dialog) {
        std::vector<QString> texts;
        for (const QComboBox* box : dialog.Combo1) texts.push_back(box->currentText());
        return texts;
    }
    static void Show(Advance& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // The form's own focus, which it keeps while a message box is up and after it
    // closes, whether or not the platform gives the form back its activation.
    static bool HasFormFocus(QWidget* widget) { return widget->window()->focusWidget() == widget; }
    // Types over the whole text of the box, as a user who selected it all.
    static void Type(QComboBox* box, const QString& text) {
        // Selecting everything first makes the keys replace the box's text instead of adding to
        // it.
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, text);
    }

    Settings settings;
};

// Each run's width times ten: (1-0), (2-1), (4-2) and (10-4) give 10, 10, 20 and 60 percent.
const std::vector<QString> kDefaultMeanings{"Thunder 1 -  10%", "Thunder 2 -  10%", "Sequence -  20%",
                                            "Direction -  60%"};

TEST_F(AdvanceDialog, OpensWithTheStartsInEffectAndTheirMeanings) {
    Advance dialog(settings);
    EXPECT_EQ(dialog.windowTitle(), "Advance Options");
    EXPECT_EQ(dialog.size(), QSize(345, 204));
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_EQ(Texts(dialog), (std::vector<QString>{"0", "1", "2", "4", "10"}));
    EXPECT_EQ(Meanings(dialog), kDefaultMeanings);
    EXPECT_TRUE(dialog.Combo1[0]->isHidden());
    EXPECT_TRUE(dialog.Combo1[4]->isHidden());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(dialog.Combo1[i]->isHidden()) << i;
        EXPECT_EQ(dialog.Combo1[i]->count(), 10) << i;
        EXPECT_EQ(dialog.Combo1[i]->itemText(9), "9") << i;
    }

    Show(dialog);
    // The first visible box gets the focus. Neither button is the default, so Enter in a box
    // cannot press them.
    EXPECT_EQ(QApplication::focusWidget(), dialog.Combo1[1]);
    EXPECT_FALSE(dialog.OK->isDefault());
    EXPECT_FALSE(dialog.Cancel->isDefault());
}

TEST_F(AdvanceDialog, ControlsCarryTheirCaptionsAndTips) {
    Advance dialog(settings);
    EXPECT_EQ(dialog.Label2->text(),
              "The events are randomly decided from values of 0 to 9, without skips. Thunder 1 is starting from 0. "
              "Direction changes is ending with 9. Please select other values:");
    EXPECT_EQ(dialog.Label1[1]->text(), "Thunder 2 starts from");
    EXPECT_EQ(dialog.Label1[2]->text(), "Sequence starts from ");
    EXPECT_EQ(dialog.Label1[3]->text(), "Direction starts from ");
    EXPECT_EQ(dialog.Combo1[1]->toolTip(), "The end of thunder 1 plus 1");
    EXPECT_EQ(dialog.Combo1[2]->toolTip(), "The end of thunder 2 plus 1");
    EXPECT_EQ(dialog.Combo1[3]->toolTip(), "The end of sequence plus 1");
    EXPECT_EQ(dialog.Combo1[0]->toolTip(), "It is also the end of thunder 1");
    EXPECT_EQ(dialog.Combo1[4]->toolTip(), "It is also the end of thunder 1");
    EXPECT_EQ(dialog.Frame2->title(), "Meanings:");
    EXPECT_EQ(dialog.Frame2->toolTip(), "Probability to each event.");
    EXPECT_EQ(dialog.OK->text(), "OK");
    EXPECT_EQ(dialog.OK->toolTip(), "Save Current Setting");
    EXPECT_EQ(dialog.Cancel->text(), "Cancel");
    EXPECT_EQ(dialog.Cancel->toolTip(), "Exit without change");

    // Tab order runs through the three visible boxes, then OK, then Cancel.
    const std::vector<QWidget*> order{dialog.Combo1[1], dialog.Combo1[2], dialog.Combo1[3], dialog.OK, dialog.Cancel};
    for (size_t i = 1; i < order.size(); ++i) {
        QWidget* next = order[i - 1]->nextInFocusChain();
        // Skips widgets that take no focus, are hidden, or hand their focus on to another widget,
        // to reach the next real stop.
        while (next->focusPolicy() == Qt::NoFocus || !next->isVisibleTo(&dialog) || next->focusProxy())
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i]) << i << " " << next->objectName().toStdString();
    }
}

// Widths are not clamped. With starts {0, 3, 2, 4}, Thunder 2 is (2-3)*10 = -10%; an empty run
// shows as "00%", and with all starts at 0 Direction takes (10-0)*10 = 100%.
TEST_F(AdvanceDialog, MeaningsShowTheWidthOfEachRun) {
    const struct {
        std::array<float, 4> probs;
        std::vector<QString> meanings;
    } cases[] = {
        {{0, 1, 2, 4}, kDefaultMeanings},
        {{0, 1, 1, 4}, {"Thunder 1 -  10%", "Thunder 2 -  00%", "Sequence -  30%", "Direction -  60%"}},
        {{0, 3, 2, 4}, {"Thunder 1 -  30%", "Thunder 2 - -10%", "Sequence -  20%", "Direction -  60%"}},
        {{0, 9, 9, 9}, {"Thunder 1 -  90%", "Thunder 2 -  00%", "Sequence -  00%", "Direction -  10%"}},
        {{0, 0, 0, 0}, {"Thunder 1 -  00%", "Thunder 2 -  00%", "Sequence -  00%", "Direction -  100%"}},
    };
    for (const auto& c : cases) {
        settings.EventProbs = c.probs;
        Advance dialog(settings);
        EXPECT_EQ(Meanings(dialog), c.meanings) << c.probs[1] << c.probs[2] << c.probs[3];
    }
}

// The range in the message is left neighbour plus 1 to right neighbour minus 1. Box 2 in {0, 1, 2,
// 4} takes 2..3, and box 3 takes up to 9 because the hidden last box holds 10. A leading blank,
// two digits, an empty text or a non-digit is refused even when its value would fit.
TEST_F(AdvanceDialog, ABoxTakesOneDigitStrictlyBetweenItsNeighbours) {
    const struct {
        std::array<float, 4> probs;
        int box;
        std::string text;
        bool accepted;
        const char* message;
    } cases[] = {
        {{0, 1, 2, 4}, 2, "2", true, nullptr},
        {{0, 1, 2, 4}, 2, "3", true, nullptr},
        {{0, 1, 2, 4}, 2, "1", false, "Please insert number from 2 to 3."},
        {{0, 1, 2, 4}, 2, "4", false, "Please insert number from 2 to 3."},
        {{0, 1, 2, 4}, 2, "0", false, "Please insert number from 2 to 3."},
        {{0, 1, 2, 4}, 2, "a", false, "Please insert number from 2 to 3."},
        {{0, 1, 2, 4}, 2, "23", false, "Please insert number from 2 to 3."},
        {{0, 1, 2, 4}, 2, "", false, "Please insert number from 2 to 3."},
        {{0, 1, 2, 4}, 2, " 3", false, "Please insert number from 2 to 3."},
        {{0, 1, 2, 4}, 2, "-", false, "Please insert number from 2 to 3."},
        {{0, 1, 8, 9}, 3, "9", true, nullptr},
        {{0, 1, 8, 9}, 3, "8", false, "Please insert number from 9 to 9."},
        {{0, 1, 8, 9}, 3, "10", false, "Please insert number from 9 to 9."},
        {{0, 2, 3, 4}, 1, "1", true, nullptr},
        {{0, 2, 3, 4}, 1, "2", true, nullptr},
        {{0, 2, 3, 4}, 1, "0", false, "Please insert number from 1 to 2."},
        {{0, 1, 2, 4}, 1, "\u00e9", false, "Please insert number from 1 to 1."},
        {{0, 1, 2, 4}, 3, std::string(5000, '7'), false, "Please insert number from 3 to 9."},
        // Neighbours with no room between them leave no digit to take.
        {{0, 1, 2, 2}, 2, "2", false, "Please insert number from 2 to 1."},
        {{0, 3, 2, 4}, 2, "2", false, "Please insert number from 4 to 3."},
    };
    for (const auto& c : cases) {
        settings.EventProbs = c.probs;
        Advance dialog(settings);
        // Cleared labels show whether the check rewrote them: filled again on acceptance, still
        // empty on refusal.
        for (QLabel* label : dialog.MeanLab) label->clear();
        const QString text = QString::fromStdString(c.text);
        dialog.Combo1[c.box]->setCurrentText(text);
        // Collects the messages the dialog shows while it lives, so the test can read them back.
        MessageAnswerer answerer;
        // `InValidData` answers true for a refused text; the text in the box is left as typed
        // either way.
        EXPECT_EQ(dialog.InValidData(c.box), !c.accepted) << c.box << " '" << c.text.substr(0, 8) << "'";
        EXPECT_EQ(dialog.Combo1[c.box]->currentText(), text);  // kept either way
        if (c.accepted) {
            EXPECT_TRUE(answerer.messages().empty());
            EXPECT_FALSE(dialog.MeanLab[0]->text().isEmpty());  // refreshed
            continue;
        }
        ASSERT_EQ(answerer.messages().size(), 1u) << c.text.substr(0, 8);
        const auto& message = answerer.messages()[0];
        EXPECT_EQ(message.text, c.message);
        EXPECT_EQ(message.title, "Vorlan Screen Saver");
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        EXPECT_TRUE(message.onlyOk);
        EXPECT_TRUE(dialog.MeanLab[0]->text().isEmpty());
    }
}

TEST_F(AdvanceDialog, AnAcceptedDigitRefreshesTheMeanings) {
    Advance dialog(settings);
    dialog.Combo1[2]->setCurrentText("3");
    EXPECT_FALSE(dialog.InValidData(2));
    EXPECT_EQ(Meanings(dialog),
              (std::vector<QString>{"Thunder 1 -  10%", "Thunder 2 -  20%", "Sequence -  10%", "Direction -  60%"}));
}

// The hidden end boxes are not valid indices for a check and throw instead.
TEST_F(AdvanceDialog, OnlyTheThreeVisibleBoxesAreChecked) {
    Advance dialog(settings);
    EXPECT_THROW(dialog.InValidData(0), std::out_of_range);
    EXPECT_THROW(dialog.InValidData(4), std::out_of_range);
}

// Box 2 accepts 2..3, so "a" is refused on Tab and again on Backtab, and the focus stays put. Then
// "3" moves on to box 3 and widens Thunder 2 to (3-1)*10 = 20%.
TEST_F(AdvanceDialog, TabFromABadTextShowsTheRangeAndKeepsTheFocus) {
    Advance dialog(settings);
    Show(dialog);
    Type(dialog.Combo1[2], "a");
    MessageAnswerer answerer;
    QTest::keyClick(dialog.Combo1[2], Qt::Key_Tab);
    ASSERT_EQ(answerer.messages().size(), 1u);
    EXPECT_EQ(answerer.messages()[0].text, "Please insert number from 2 to 3.");
    EXPECT_TRUE(HasFormFocus(dialog.Combo1[2]));
    EXPECT_EQ(dialog.Combo1[2]->currentText(), "a");

    QTest::keyClick(dialog.Combo1[2], Qt::Key_Backtab);
    EXPECT_EQ(answerer.messages().size(), 2u);
    EXPECT_TRUE(HasFormFocus(dialog.Combo1[2]));

    Type(dialog.Combo1[2], "3");
    QTest::keyClick(dialog.Combo1[2], Qt::Key_Tab);
    EXPECT_EQ(answerer.messages().size(), 2u);
    EXPECT_TRUE(HasFormFocus(dialog.Combo1[3]));
    EXPECT_EQ(dialog.MeanLab[1]->text(), "Thunder 2 -  20%");
}

// "7" is outside box 2's 2..3. Pressing either button runs the box check first, so the dialog
// stays open and nothing is written.
TEST_F(AdvanceDialog, ClickingAButtonChecksTheBoxFirst) {
    QPushButton* Advance::*const buttons[] = {&Advance::OK, &Advance::Cancel};
    for (QPushButton* Advance::*button : buttons) {
        Advance dialog(settings);
        Show(dialog);
        Type(dialog.Combo1[2], "7");
        MessageAnswerer answerer;
        QTest::mouseClick(dialog.*button, Qt::LeftButton);
        EXPECT_EQ(answerer.messages().size(), 1u);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(HasFormFocus(dialog.Combo1[2]));
    }
    EXPECT_EQ(settings.EventProbs, (std::array<float, 4>{0, 1, 2, 4}));
}

// Box 1 sits between 0 and 2, so only 1 is allowed and "5" is refused.
TEST_F(AdvanceDialog, ClickingAnotherBoxChecksTheBoxFirst) {
    Advance dialog(settings);
    Show(dialog);
    Type(dialog.Combo1[1], "5");
    MessageAnswerer answerer;
    QTest::mouseClick(dialog.Combo1[3]->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(answerer.messages().size(), 1u);
    EXPECT_EQ(answerer.messages()[0].text, "Please insert number from 1 to 1.");
    EXPECT_TRUE(HasFormFocus(dialog.Combo1[1]));

    // A press inside the box that has the focus checks nothing.
    QTest::mouseClick(dialog.Combo1[1]->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(answerer.messages().size(), 1u);
}

// After "3" in box 2, OK stores {0, 1, 3, 4} with no message, and Sequence shrinks to (4-3)*10 =
// 10%.
TEST_F(AdvanceDialog, AClickOnAnotherControlAfterAGoodTextMovesTheFocus) {
    Advance dialog(settings);
    Show(dialog);
    Type(dialog.Combo1[2], "3");
    MessageAnswerer answerer;
    QTest::mouseClick(dialog.Combo1[3]->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(HasFormFocus(dialog.Combo1[3]));
    EXPECT_EQ(dialog.MeanLab[2]->text(), "Sequence -  10%");
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_TRUE(answerer.messages().empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(settings.EventProbs, (std::array<float, 4>{0, 1, 3, 4}));
}

// A wheel over a box without the focus must not step its value, or OK would store a start nobody
// chose.
TEST_F(AdvanceDialog, TheWheelLeavesABoxWithoutTheFocusAlone) {
    Advance dialog(settings);
    Show(dialog);
    QWheelEvent wheel(QPointF(5, 5), dialog.Combo1[3]->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(dialog.Combo1[3], &wheel);
    EXPECT_EQ(dialog.Combo1[3]->currentText(), "4");
    dialog.OK->click();
    EXPECT_EQ(settings.EventProbs, (std::array<float, 4>{0, 1, 2, 4}));
}

TEST_F(AdvanceDialog, OkAfterAGoodTextStoresTheThreeStartsInMemory) {
    Advance dialog(settings);
    Show(dialog);
    Type(dialog.Combo1[2], "3");
    MessageAnswerer answerer;
    dialog.OK->click();
    EXPECT_TRUE(answerer.messages().empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(settings.EventProbs, (std::array<float, 4>{0, 1, 3, 4}));
}

// Box 2's "1" would fail a check (2..3 is allowed), but a box that never had the focus is not
// checked, so OK stores it unchanged.
TEST_F(AdvanceDialog, OkTakesTextsThatNeverHadTheFocusAsTheyStand) {
    settings.EventProbs = {0, 1, 1, 4};
    Advance dialog(settings);
    dialog.OK->click();
    EXPECT_EQ(settings.EventProbs, (std::array<float, 4>{0, 1, 1, 4}));
}

// Even a change that passed its check on Tab is dropped when the dialog ends any way but OK.
TEST_F(AdvanceDialog, CancelOrClosingWritesNothing) {
    const std::function<void(Advance&)> ends[] = {
        [](Advance& d) { d.Cancel->click(); },
        [](Advance& d) { d.close(); },
    };
    for (const auto& end : ends) {
        Advance dialog(settings);
        Show(dialog);
        Type(dialog.Combo1[3], "6");
        QTest::keyClick(dialog.Combo1[3], Qt::Key_Tab);
        end(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(settings.EventProbs, (std::array<float, 4>{0, 1, 2, 4}));
    }
}

// Enter acts like Tab from a good text; from the last box it moves the focus to OK without
// pressing it. The list keeps its ten items, so the editable box adds no entry for the text, and
// settings stay at the defaults because OK is never pressed.
TEST_F(AdvanceDialog, EnterMovesOnFromAGoodText) {
    const struct {
        int box;
        const char* text;
        QWidget* (*next)(Advance&);
    } cases[] = {
        {1, "1", [](Advance& d) -> QWidget* { return d.Combo1[2]; }},
        {2, "3", [](Advance& d) -> QWidget* { return d.Combo1[3]; }},
        {3, "5", [](Advance& d) -> QWidget* { return d.OK; }},
    };
    for (const auto& c : cases) {
        Advance dialog(settings);
        Show(dialog);
        Type(dialog.Combo1[c.box], c.text);
        MessageAnswerer answerer;
        QTest::keyClick(dialog.Combo1[c.box], Qt::Key_Return);
        EXPECT_TRUE(answerer.messages().empty());
        EXPECT_EQ(QApplication::focusWidget(), c.next(dialog)) << c.box;
        EXPECT_TRUE(dialog.isVisible());               // OK takes the focus without being pressed
        EXPECT_EQ(dialog.Combo1[c.box]->count(), 10);  // nothing is added to the list
    }
    EXPECT_EQ(settings.EventProbs, (std::array<float, 4>{0, 1, 2, 4}));
}

// Starts stored out of order once left no value acceptable in any box.
TEST_F(AdvanceDialog, StartsStoredOutOfOrderOpenInOrderAndAcceptAValue) {
    // The stored digits 5, 3, 1 open as 1, 3, 5. Box 2 then sits between 1 and 5 and accepts "2",
    // and OK stores {0, 1, 2, 5}.
    const testing::TempDir dir;
    RegistryFile file(dir / "registry.reg");
    Registry registry(file);
    registry.SetRegValue(HKEY_CURRENT_USER, kSettingsKey, "EventProbs", "531");
    LoadSettings(settings, registry);

    Advance dialog(settings);
    Show(dialog);
    EXPECT_EQ(Texts(dialog), (std::vector<QString>{"0", "1", "3", "5", "10"}));
    Type(dialog.Combo1[2], "2");
    MessageAnswerer answerer;
    QTest::keyClick(dialog.Combo1[2], Qt::Key_Return);
    EXPECT_TRUE(answerer.messages().empty());
    EXPECT_EQ(QApplication::focusWidget(), dialog.Combo1[3]);
    // Clicking OK's centre sends a real press and release rather than calling click().
    QTest::mouseClick(dialog.OK, Qt::LeftButton, {}, dialog.OK->rect().center());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(settings.EventProbs, (std::array<float, 4>{0, 1, 2, 5}));
}

// The keypad Enter checks too: box 3 lies between 2 and 10, so it takes 3..9 and "2" is refused.
TEST_F(AdvanceDialog, EnterOnABadTextShowsTheRangeAndStays) {
    Advance dialog(settings);
    Show(dialog);
    Type(dialog.Combo1[3], "2");
    MessageAnswerer answerer;
    QTest::keyClick(dialog.Combo1[3], Qt::Key_Enter);
    ASSERT_EQ(answerer.messages().size(), 1u);
    EXPECT_EQ(answerer.messages()[0].text, "Please insert number from 3 to 9.");
    EXPECT_TRUE(HasFormFocus(dialog.Combo1[3]));
    EXPECT_TRUE(dialog.isVisible());
}

// Escape puts back the start that was in effect when the dialog opened ("2"), not the last
// accepted "3". The meanings keep showing the last check until the next one recomputes them from
// "2".
TEST_F(AdvanceDialog, EscapePutsBackTheStartInEffectAndLeavesTheMeanings) {
    Advance dialog(settings);
    Show(dialog);
    Type(dialog.Combo1[2], "3");
    QTest::keyClick(dialog.Combo1[2], Qt::Key_Tab);
    const auto validated = Meanings(dialog);
    EXPECT_NE(validated, kDefaultMeanings);

    Type(dialog.Combo1[2], "x");
    QTest::keyClick(dialog.Combo1[2], Qt::Key_Escape);
    EXPECT_EQ(dialog.Combo1[2]->currentText(), "2");
    EXPECT_EQ(Meanings(dialog), validated);  // until the next check
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClick(dialog.Combo1[2], Qt::Key_Tab);
    EXPECT_EQ(Meanings(dialog), kDefaultMeanings);
}

// Neither button answers Escape, and each answers Enter only while it has the focus.
TEST_F(AdvanceDialog, ButtonsAnswerEnterOnlyWithTheFocusAndNeverEscape) {
    {
        Advance dialog(settings);
        Show(dialog);
        dialog.OK->setFocus();
        QTest::keyClick(dialog.OK, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(dialog.OK, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        // Box 1's changed text "1" lies in its range 1..2, yet Cancel still writes nothing.
        settings.EventProbs = {0, 2, 3, 5};
        Advance dialog(settings);
        Show(dialog);
        dialog.Combo1[1]->setCurrentText("1");
        dialog.Cancel->setFocus();
        QTest::keyClick(dialog.Cancel, Qt::Key_Enter);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(settings.EventProbs, (std::array<float, 4>{0, 2, 3, 5}));
    }
}

}  // namespace
}  // namespace vorlan
