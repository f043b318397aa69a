// The forms without a default button as they are seen: Enter presses the button that has
// the focus, so that button shows it from the moment the form opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "core/settings.h"
#include "dialogs/about_ss.h"
#include "dialogs/communicate.h"

namespace vorlan {
namespace {

// The pixels in which two pictures of one button differ.
int Differing(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

TEST(PlainFormsLooks, TheButtonAFormOpensWithShowsItsFocus) {
    Settings settings;
    SetDefaults(settings);
    Communicate communicate(settings);
    AboutSS about;
    const struct {
        QDialog* form;
        QPushButton* button;
    } forms[] = {{&communicate, communicate.OK}, {&about, about.OK}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form->objectName().toStdString());
        f.form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.form));
        ASSERT_EQ(QApplication::focusWidget(), f.button);
        const QImage focused = f.button->grab().toImage();
        f.button->clearFocus();
        const QImage unfocused = f.button->grab().toImage();
        // A frame along the button, not a stray pixel.
        EXPECT_GE(Differing(focused, unfocused), f.button->width());
        f.form->hide();
    }
}

}  // namespace
}  // namespace vorlan
