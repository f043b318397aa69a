// Form geometry is given in twips: 15 twips to a pixel at 96 dpi. Qt's logical
// pixels already follow the screen's device pixel ratio.
#pragma once

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QWidget>

namespace vorlan {

constexpr int kTwipsPerPixel = 15;

constexpr int Pixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

inline QRect Twips(int left, int top, int width, int height) {
    return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// The dialogs' text face: a plain sans-serif at 8.25 points, of the narrow
// build the forms were laid out for.
inline QFont DialogFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

// A label of plain text that wraps at its width, placed on a form.
QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& text, const QRect& where,
                   Qt::Alignment alignment);

// A push button with its caption ("&" marks the access key) and tooltip, placed on a form.
QPushButton* PlaceButton(QWidget* parent, const QString& name, const QString& caption, const QRect& where,
                         const QString& tip);

// A dialog of fixed size with a title bar and a close button, in the dialogs' face.
void SetUpFixedDialog(QWidget& dialog, const QString& name, const QString& title, const QSize& size);

// Left and top that centre a window of the given size on the primary screen.
QPoint CentredOnScreen(const QSize& size);

// Moves a top-level window to the centre of the primary screen.
void CentreOnScreen(QWidget& window);

}  // namespace vorlan
