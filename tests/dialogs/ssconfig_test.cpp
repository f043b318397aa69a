/*
 * Tests of the settings dialog against a registry file in a temporary directory. The fixture loads
 * Settings from that registry; each test builds an SSconfig over those settings and the registry,
 * drives its bars, boxes and buttons, then checks either the Settings object in memory or the
 * values read back from the registry. Apply changes only the Settings object, OK also writes the
 * registry, and Cancel writes nothing, so whether the file exists tells whether anything was
 * saved. Tests that press keys or rely on focus first show the dialog and wait until it is active.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/settings.h"
#include "dialogs/message_answerer.h"
#include "dialogs/setting_bar.h"
#include "dialogs/ssconfig.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

using testing::MessageAnswerer;

// Each test gets its own temporary registry file, so no test sees another's saves.
class SettingsDialog : public ::testing::Test {
protected:
    SettingsDialog() { LoadSettings(settings, registry); }

    // True once something has written the registry file; tests that expect nothing saved check
    // that it never came into being.
    bool Saved() const { return std::filesystem::exists(file.path()); }
    // Reads one value under the settings key as text, or "<missing>" when the name is absent;
    // numbers come back with the leading space they are stored with, as in " 120".
    std::string Stored(const std::string& name) {
        return registry.GetRegValue(HKEY_CURRENT_USER, kSettingsKey, name, "<missing>").text();
    }
    // The values in bars() order, the same order as valueLabels and the expected vectors below.
    std::vector<int> BarValues(const SSconfig& dialog) {
        std::vector<int> values;
        for (const SettingBar* bar : dialog.bars()) values.push_back(bar->Value());
        return values;
    }

    // Declaration order matters: file is built from dir and registry from file, and the
    // constructor's LoadSettings runs only after all four members exist.
    testing::TempDir dir;
    RegistryFile file{dir / "registry.reg"};
    Registry registry{file};
    Settings settings;
};

TEST_F(SettingsDialog, OpensWithTheDefaultsShown) {
    SSconfig dialog(settings, registry);
    EXPECT_EQ(dialog.windowTitle(), "Vorlan Screen Saver");
    EXPECT_EQ(dialog.size(), QSize(626, 323));
    // Twelve values, one for each bar; the labels below show the same values with a leading space.
    EXPECT_EQ(BarValues(dialog), (std::vector<int>{6, 25, 10, 4, 4, 20, 10, 7, 20, 200, 10, 10}));
    const char* labels[] = {" 6", " 25", " 10", " 4", " 4", " 20", " 10", " 7", " 20", " 200", " 10", " 10"};
    for (int k = 0; k < SSconfig::kBars; ++k) EXPECT_EQ(dialog.valueLabels[k]->text(), labels[k]) << k;

    EXPECT_FALSE(dialog.CBkWavEna->isChecked());
    for (QCheckBox* box : {dialog.CThWavEna, dialog.CDispStat, dialog.CEnaTh, dialog.CEnaShoot,
                           dialog.CUponContact, dialog.CExWavEna})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) EXPECT_TRUE(box->isEnabled());
    // Nothing has changed yet, so Apply starts disabled.
    EXPECT_FALSE(dialog.Apply->isEnabled());

    // Focus and the default button are checked only once the dialog is shown and active, because
    // focus is given then.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.OK);
    EXPECT_TRUE(dialog.OK->isDefault());
}

TEST_F(SettingsDialog, LoadingRoundsEachSettingOntoItsBar) {
    // Halves round to even (6500 ms gives 6, 7500 ms gives 8, 2.5 gives 2, 3.5 gives 4), the speed
    // bar runs opposite to TimeInt (1.5 gives 10, 10 gives 1), and the jet count bar is PlaneNum
    // plus one.
    const struct {
        std::function<void(Settings&)> set;
        // A pointer to member, so a case names its bar before any dialog exists; .* resolves it on
        // each fresh dialog.
        SettingBar* SSconfig::*bar;
        int value;
    } cases[] = {
        {[](Settings& s) { s.EventInt = 6500; }, &SSconfig::CEventTime, 6},
        {[](Settings& s) { s.EventInt = 7500; }, &SSconfig::CEventTime, 8},
        {[](Settings& s) { s.PlaneDist = 2.5f; }, &SSconfig::CPlaneDistance, 2},
        {[](Settings& s) { s.TimeInt = 1.5f; }, &SSconfig::CPlaneSpd, 10},
        {[](Settings& s) { s.TimeInt = 10; }, &SSconfig::CPlaneSpd, 1},
        {[](Settings& s) { s.PlaneNum = -1; }, &SSconfig::CPlaneNum, 0},
        {[](Settings& s) { s.PlaneNum = 8; }, &SSconfig::CPlaneNum, 9},
        {[](Settings& s) { s.HitValue = 3.5f; }, &SSconfig::CHVl, 4},
        {[](Settings& s) { s.HitPenalty = 250; }, &SSconfig::CHPn, 250},
    };
    for (const auto& c : cases) {
        // A copy, so each case leaves the fixture's settings untouched.
        Settings s = settings;
        c.set(s);
        SSconfig dialog(s, registry);
        EXPECT_EQ((dialog.*c.bar)->Value(), c.value) << (dialog.*c.bar)->objectName().toStdString();
        // Loading a value does not count as a change.
        EXPECT_FALSE(dialog.Apply->isEnabled());
    }
}

TEST_F(SettingsDialog, ApplyMapsEachBarOntoItsSetting) {
    // The inverse of loading: bar 0 gives PlaneNum -1, speed bar 10 gives TimeInt 1 and 1 gives
    // 10, the event bar counts seconds (20 gives 20000 ms), and the other bars pass their values
    // straight through.
    const struct {
        SettingBar* SSconfig::*bar;
        int value;
        std::function<bool(const Settings&)> holds;
    } cases[] = {
        {&SSconfig::CPlaneNum, 0, [](const Settings& s) { return s.PlaneNum == -1; }},
        {&SSconfig::CPlaneNum, 9, [](const Settings& s) { return s.PlaneNum == 8; }},
        {&SSconfig::CPlaneSpd, 10, [](const Settings& s) { return s.TimeInt == 1; }},
        {&SSconfig::CPlaneSpd, 1, [](const Settings& s) { return s.TimeInt == 10; }},
        {&SSconfig::CEventTime, 20, [](const Settings& s) { return s.EventInt == 20000; }},
        {&SSconfig::CEventTime, 1, [](const Settings& s) { return s.EventInt == 1000; }},
        {&SSconfig::CSDis, 35, [](const Settings& s) { return s.ShootLength == 35; }},
        {&SSconfig::CSPr, 100, [](const Settings& s) { return s.ShootProb == 100; }},
        {&SSconfig::CAG2AApro, 0, [](const Settings& s) { return s.AG2AApro == 0; }},
        {&SSconfig::CDVl, 77, [](const Settings& s) { return s.KillValue == 77; }},
        {&SSconfig::CStep, 15, [](const Settings& s) { return s.Step == 15; }},
    };
    for (const auto& c : cases) {
        Settings s = settings;
        // Apply_Click writes into s, the settings this dialog was built over.
        SSconfig dialog(s, registry);
        (dialog.*c.bar)->SetValue(c.value);
        dialog.Apply_Click();
        EXPECT_TRUE(c.holds(s)) << (dialog.*c.bar)->objectName().toStdString() << " at " << c.value;
        // Applying clears the pending change, so Apply is disabled again.
        EXPECT_FALSE(dialog.Apply->isEnabled());
    }
    // Apply never wrote the registry file.
    EXPECT_FALSE(Saved());
}

TEST_F(SettingsDialog, ABarMovesByItsChangesAndShowsItsValue) {
    SSconfig dialog(settings, registry);
    // CSDis opens at 20; its single step is 5 and its page step 10, so 20 goes to 25 and then to
    // 15; its range is 5 to 50, and SetValue clamps into it, so 99 gives 50 and -3 gives 5.
    SettingBar* bar = dialog.CSDis;
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);  // the upper arrow raises the value
    EXPECT_EQ(bar->Value(), 25);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // the trough below lowers it
    EXPECT_EQ(bar->Value(), 15);
    EXPECT_EQ(dialog.valueLabels[5]->text(), " 15");
    EXPECT_TRUE(dialog.Apply->isEnabled());
    bar->SetValue(99);
    EXPECT_EQ(bar->Value(), 50);
    bar->SetValue(-3);
    EXPECT_EQ(bar->Value(), 5);
}

TEST_F(SettingsDialog, DependentBoxesFollowTheirGoverningBox) {
    // With shooting off, the two boxes that depend on it start disabled; clicking CEnaShoot
    // enables them and counts as a change.
    settings.EnaShot = 0;
    SSconfig dialog(settings, registry);
    EXPECT_FALSE(dialog.CEnaShoot->isChecked());
    EXPECT_FALSE(dialog.CExWavEna->isEnabled());
    EXPECT_FALSE(dialog.CUponContact->isEnabled());
    EXPECT_FALSE(dialog.Apply->isEnabled());

    dialog.CEnaShoot->click();
    EXPECT_TRUE(dialog.CExWavEna->isEnabled());
    EXPECT_TRUE(dialog.CUponContact->isEnabled());
    EXPECT_TRUE(dialog.Apply->isEnabled());

    // Turning CEnaTh off disables CThWavEna but keeps its check mark, and Apply then stores that
    // 1.
    dialog.CEnaTh->click();
    EXPECT_FALSE(dialog.CThWavEna->isEnabled());
    EXPECT_TRUE(dialog.CThWavEna->isChecked());
    dialog.Apply->click();
    EXPECT_EQ(settings.EnaTh, 0);
    EXPECT_EQ(settings.ThWavEna, 1);  // a disabled box is stored as it shows
    EXPECT_EQ(settings.EnaShot, 1);
}

TEST_F(SettingsDialog, OkAppliesAndSavesEverySettingEvenUnchanged) {
    // OK writes every setting, not only changed ones: PlaneNum, CommEna and ExplodWav are stored
    // at their defaults though nobody touched them.
    SSconfig dialog(settings, registry);
    dialog.CHPn->SetValue(120);
    dialog.OK->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);  // unloaded like Cancel
    EXPECT_EQ(Stored("HitPenalty"), " 120");
    EXPECT_EQ(Stored("PlaneNum"), " 3");
    EXPECT_EQ(Stored("CommEna"), "000000000");
    EXPECT_EQ(Stored("ExplodWav"), "Explode.Wav");
}

TEST_F(SettingsDialog, DefaultsThenOkSavesEveryDefault) {
    // These fields have no control in the dialog, yet Defaults resets them too, as the values
    // stored after OK show.
    settings.IPname[1] = "partner";
    settings.CommEna[1] = 1;
    settings.EventProbs = {0, 3, 4, 5};
    settings.BKWav = "Other.Wav";
    settings.ShootProb = 50;
    SSconfig dialog(settings, registry);
    EXPECT_EQ(dialog.CSPr->Value(), 50);
    dialog.Default->click();
    EXPECT_EQ(dialog.CSPr->Value(), 10);
    EXPECT_TRUE(dialog.Apply->isEnabled());
    dialog.OK->click();
    EXPECT_EQ(Stored("ShootProb"), " 10");
    EXPECT_EQ(Stored("EventProbs"), "124");
    EXPECT_EQ(Stored("IPname 1"), "");
    EXPECT_EQ(Stored("CommEna"), "000000000");
    EXPECT_EQ(Stored("BKWav"), "Planes.Wav");
}

TEST_F(SettingsDialog, CancelSavesNothingAfterApplyOrDefaults) {
    // Apply and Defaults act on memory only, so after Cancel the registry file still does not
    // exist.
    SSconfig dialog(settings, registry);
    dialog.CSPr->SetValue(77);
    dialog.Apply->click();
    EXPECT_EQ(settings.ShootProb, 77);  // applied in memory only
    dialog.Default->click();
    dialog.Cancel->click();
    EXPECT_FALSE(Saved());
}

TEST_F(SettingsDialog, EnterPressesOkAndEscapePressesCancel) {
    {
        SSconfig dialog(settings, registry);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(Saved());
    }
    {
        SSconfig dialog(settings, registry);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Sent to the focused widget, OK here, just as a real key press would be delivered.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Stored("PlaneNum"), " 3");
    }
}

TEST_F(SettingsDialog, OkThatCannotSaveSaysWhyKeepsTheDialogAndLosesNothing) {
    // Stores a value unlike the one the dialog will save, so an unchanged file proves the failed
    // OK wrote nothing.
    registry.SetRegValue(HKEY_CURRENT_USER, kSettingsKey, "PlaneNum", " 5");
    const std::string before = testing::ReadFile(file.path());
    const std::filesystem::path lock = file.path().string() + ".lock";
    // Clears any leftover lock first, because create_directory does not replace an existing entry.
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);  // no writer can take the lock

    SSconfig dialog(settings, registry);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    {
        // The answerer records each message box shown while it exists; the scope ends the
        // recording before the second click.
        MessageAnswerer answerer;
        QTest::mouseClick(dialog.OK, Qt::LeftButton, {}, dialog.OK->rect().center());
        ASSERT_EQ(answerer.messages().size(), 1u);
        const auto& message = answerer.messages().front();
        EXPECT_EQ(message.title, "Vorlan Screen Saver");
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        EXPECT_TRUE(message.onlyOk);
        EXPECT_TRUE(message.text.contains("could not be saved")) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(QString::fromStdString(file.path().string()))) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains("Is a directory")) << message.text.toStdString();
    }
    EXPECT_TRUE(dialog.isVisible()) << "the dialog closed as if saved";
    EXPECT_EQ(testing::ReadFile(file.path()), before);

    std::filesystem::remove(lock);  // the trouble is gone: OK again saves
    QTest::mouseClick(dialog.OK, Qt::LeftButton, {}, dialog.OK->rect().center());
    EXPECT_FALSE(dialog.isVisible());
    // " 3" is the dialog's PlaneNum, overwriting the " 5" written earlier.
    EXPECT_EQ(Stored("PlaneNum"), " 3");
}

TEST_F(SettingsDialog, ControlsCarryTheirCaptionsTipsAndTabOrder) {
    SSconfig dialog(settings, registry);
    EXPECT_EQ(dialog.Apply->text(), "&Apply");
    EXPECT_EQ(dialog.AdvOpt->text(), "Ad&vanced ...");
    EXPECT_EQ(dialog.CommOpt->text(), "&Communicate");
    EXPECT_EQ(dialog.Default->text(), "&Defaults");
    EXPECT_EQ(dialog.Aboutshow->text(), "About ");
    EXPECT_EQ(dialog.findChild<QLabel*>("CHP")->toolTip(), "Miliseconds of being dead");
    EXPECT_EQ(dialog.findChild<QLabel*>("Label8")->toolTip(), "Miliseconds of being dead");
    EXPECT_EQ(dialog.findChild<QLabel*>("Label4")->toolTip(), "Event timing");
    EXPECT_EQ(dialog.VorlanBck->toolTip(), "Created By Quentaro");
    EXPECT_EQ(dialog.CUponContact->toolTip(), "Othwerwise missiles hit at the end of the distance");

    std::vector<QWidget*> expected{dialog.OK};
    for (SettingBar* bar : dialog.bars()) expected.push_back(bar);
    for (QWidget* w : std::initializer_list<QWidget*>{
             dialog.CBkWavEna, dialog.CThWavEna, dialog.CDispStat, dialog.CEnaTh, dialog.CEnaShoot,
             dialog.CUponContact, dialog.CExWavEna, dialog.Aboutshow, dialog.AdvOpt, dialog.CommOpt,
             dialog.Default, dialog.Cancel})
        expected.push_back(w);
    // Walks the focus chain from OK, skipping widgets that take no focus such as labels, and
    // compares each stop with the expected order.
    QWidget* at = dialog.OK;
    for (size_t i = 1; i < expected.size(); ++i) {
        at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus) at = at->nextInFocusChain();
        EXPECT_EQ(at, expected[i]) << i;
    }
}

}  // namespace
}  // namespace vorlan

namespace vorlan {
namespace {

// Each of the three further buttons opens its own window over the dialog,
// modal, and the dialog is back when that window closes.
TEST_F(SettingsDialog, EachFurtherButtonOpensItsWindow) {
    SSconfig dialog(settings, registry);
    dialog.show();
    const struct { QPushButton* button; const char* window; } cases[] = {
        {dialog.AdvOpt, "vorlan::Advance"},
        {dialog.CommOpt, "vorlan::Communicate"},
        {dialog.Aboutshow, "vorlan::AboutSS"},
    };
    // mouseClick returns only after the modal window closes, so this timer, ticking inside the
    // window's own event loop, is what finds and closes it.
    for (const auto& c : cases) {
        QString opened;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* window = QApplication::activeModalWidget();
            // When the active modal widget is not a visible window other than the dialog, the poll
            // falls back to a visible top-level window of the expected class.
            if (!window || window == &dialog || !window->isVisible()) {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top != &dialog && top->isVisible() && QString(top->metaObject()->className()) == c.window)
                        window = top;
            }
            // Nothing found yet: wait for the next tick.
            if (!window || window == &dialog || !window->isVisible()) return;
            opened = window->metaObject()->className();
            window->close();
        });
        poll.start(10);
        QTest::mouseClick(c.button, Qt::LeftButton);
        poll.stop();
        EXPECT_EQ(opened, c.window);
    }
}

}  // namespace
}  // namespace vorlan
