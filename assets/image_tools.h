// Small steps shared by the drawing code of the pictures.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace vorlan::artwork {

// A fully transparent image to draw on (Format_ARGB32_Premultiplied).
QImage TransparentImage(QSize size);

// Renders an SVG resource into an image of its own size, turned clockwise about the
// image's centre by the given angle.
QImage RenderSvg(const QString& resource, QSize size, double degrees = 0);

// Paints `layer` over `base` only where `base` already has paint.
void PaintAtop(QImage& base, const QImage& layer);

// Gives every pixel a hard edge: at least half covered becomes opaque in its own colour,
// anything less becomes transparent.
void HardenEdges(QImage& image);

// Loads a pixel picture from the resources as Format_ARGB32_Premultiplied.
QImage LoadPicture(const QString& resource);

// Makes sure the compiled-in resources are registered (the library is static).
void RegisterResources();

}  // namespace vorlan::artwork
