#pragma once

#include <functional>

class QObject;
class QWidget;

// Calls `then` once `widget` has been painted for the first time (from now
// on: for a widget painted before, its next paint) and that paint has been
// flushed (from a zero timer after it), as long as `context` lives. Work
// that a start or a reload need not show at once waits here, so the window
// appears first.
void CallAfterFirstPaint(QWidget *widget, QObject *context, std::function<void()> then);
