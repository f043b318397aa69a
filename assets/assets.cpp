/*
 * Builds the dialogs' pictures: the icon and the About badge are rendered from SVG resources, and
 * the settings dialog's jet picture comes from the drawn model.
 */
#include "assets/assets.h"

#include <QPixmap>

#include "assets/banking_jet.h"
#include "assets/image_tools.h"

namespace vorlan {

QIcon ProgramIcon() {
    QIcon icon;
    // Each size is rendered at that size rather than scaled from another.
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(
            artwork::RenderSvg(QStringLiteral(":/vorlan/pictures/program_icon.svg"), QSize(side, side))));
    return icon;
}

QImage VorlanBckPicture(QSize size) { return artwork::DrawBankingJet(size); }

QImage AboutBadge(QSize size) {
    return artwork::RenderSvg(QStringLiteral(":/vorlan/pictures/about_badge.svg"), size);
}

}  // namespace vorlan
