// The shots are pixel pictures: at 15 x 15 pixels, hand-placed pixels read better than a
// drawing scaled down. Each picture holds both poses side by side.
#include "assets/artwork.h"
#include "assets/image_tools.h"

namespace vorlan::artwork {

namespace {

constexpr int kShotCell = 15;

QImage PoseOf(const QString& resource, Pose pose) {
    const int left = pose == Pose::Up ? 0 : kShotCell;
    return LoadPicture(resource).copy(left, 0, kShotCell, kShotCell);
}

}  // namespace

QImage DrawMissile(Pose pose) { return PoseOf(QStringLiteral(":/vorlan/pictures/missile.xpm"), pose); }

QImage DrawBomb(Pose pose) { return PoseOf(QStringLiteral(":/vorlan/pictures/bomb.xpm"), pose); }

}  // namespace vorlan::artwork
