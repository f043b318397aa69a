// The pictures the dialogs show: the program's icon, the jet picture of the settings
// dialog and the round badge of the About window. Each needs a QGuiApplication.
#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>

namespace vorlan {

// A yellow lightning bolt on black, at 16, 24, 32, 48, 64, 128 and 256 pixels.
QIcon ProgramIcon();

// A grey jet fighter banking towards the viewer, missiles under its wings, on a transparent
// background. It is drawn to be shown stretched into a square, so it looks squashed at its
// own size of 144 x 88. A larger size gives the same picture drawn sharper for the screen.
inline constexpr QSize kVorlanBckSize{144, 88};
QImage VorlanBckPicture(QSize size = kVorlanBckSize);

// The About window's round badge, transparent outside the round. It is meant to be
// stretched over the window's 380 x 380 pixels, which the window cuts to a circle of 356
// pixels across; the labels are drawn over it by the window.
inline constexpr QSize kAboutBadgeSize{220, 220};
QImage AboutBadge(QSize size = kAboutBadgeSize);

}  // namespace vorlan
