#pragma once
// A window opens where it was designed to, unless that would put part of it off the screen (a
// small screen, or large scaling): then it is moved, and if need be made smaller, so that all
// of it shows.

#include <QRect>
#include <QWidget>

// Where a window of frame `frame` goes on a screen whose free area is `available`: as it is
// when it fits, else moved in, and cut to the area's size where it is larger.
QRect FittedOnScreen(QRect frame, QRect available);

// Moves and sizes `window`, about to be shown, so that its frame lies on its screen.
void KeepOnScreen(QWidget& window);
