// The settings dialog's jet picture, drawn from a small model of our own.
#pragma once

#include <QImage>
#include <QSize>

namespace vorlan::artwork {

// A grey jet fighter banking towards the viewer, missiles under its wings, on transparent.
// It is composed in a square and then fitted to `size`, so a picture stretched back into a
// square shows it in its right proportions.
QImage DrawBankingJet(QSize size);

}  // namespace vorlan::artwork
