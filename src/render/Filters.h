#pragma once

#include "document/FilterList.h"
#include "platform/Outcome.h"

#include <QImage>

// The built-in filters, each working in place on an ARGB32 bitmap.

// Runs one built-in record of an object's filter list; fails for an unknown type. Plug-in
// records are the plug-in host's and pass through untouched here. On a bitmap drawn at `scale`
// times the canvas's pixels, every distance the filter works over is scaled with it, so that
// the result looks as the filter does at 1.
Outcome runFilter(QImage& bitmap, const FilterItem& record, double scale = 1.0);

// Types 1 to 5: the 3 x 3 kernels on blue, green and red; alpha untouched. At a scale above 1
// the outer taps read the mean of a scale-wide cell a scale's distance away; below 1 the
// kernel's departure from its base (the pixel itself, or the grey of a relief) is weakened as
// a reduction of its result would weaken it.
void convolve(QImage& bitmap, int type, double scale = 1.0);
// Types 6, 9, 10, 11: bilinear sampling through a displacement map.
void radialWarp(QImage& bitmap, float strength);
void swirl(QImage& bitmap, float scale = 1.0f);
void sphere(QImage& bitmap);
void wave(QImage& bitmap, float amplitude, float scale = 1.0f);
// Type 7: every pixel taken from a random neighbour, repeatable (the generator restarts at 0).
void jitter(QImage& bitmap, std::int32_t spread);
// Type 8: cells repeating one pixel, optionally with grid lines.
void mosaic(QImage& bitmap, std::int32_t cellSize, bool grid);
void invert(QImage& bitmap);
void mirror(QImage& bitmap, bool upsideDown, bool leftRight);
void greyscale(QImage& bitmap);
