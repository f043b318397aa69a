// The artwork of the saver's picture holders, drawn at start from the resources and code
// in this folder. Every image is Format_ARGB32_Premultiplied. Artwork that is drawn with a
// mask has a hard edge (alpha 0 or 255); the sheets and masks are laid out by the saver.
#pragma once

#include <QImage>
#include <QSize>

namespace vorlan::artwork {

// The two poses that are drawn; every other heading is a quarter turn of one of them.
enum class Pose { Up, UpRight };

// The jet seen from above, centred in a 200 x 200 square. `flame` covers the pixels of
// the exhaust flame, which the saver colours per animation frame; `body` is the rest.
struct Jet {
    QImage body;
    QImage flame;
};
Jet DrawJet(Pose pose);

// 15 x 15: the air-to-air missile (grey, magenta tail) and the bomb (a blue capsule with a
// red nose and a green tail), nose along the pose.
QImage DrawMissile(Pose pose);
QImage DrawBomb(Pose pose);

// Explosion clouds of the given size: fire (orange and yellow) and blue.
QImage DrawFireCloud(QSize size);
QImage DrawBlueCloud(QSize size);

// 60 x 60 marks, opaque. The tombstone is black on white, the others are on black.
QImage DrawTombstone();
QImage DrawSplash();
QImage DrawCrater();

// 638 x 389, opaque: a branching blue lightning bolt on black.
QImage DrawLightning();

}  // namespace vorlan::artwork
