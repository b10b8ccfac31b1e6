#pragma once

#include <QColor>

struct CRgb;

// The colour a slot's texts are drawn in on a background: the slot's own colour, made
// darker (on a light background) or lighter (on a dark one) until the two differ enough in
// brightness to be read, so bright green or cyan values stay legible on white cells.
QColor SlotTextColor(const CRgb& slot, const QColor& background);
