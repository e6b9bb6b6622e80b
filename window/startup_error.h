#pragma once

#include <QString>

// The text of the box that reports an error of the start-up sequence: the
// message, with a full stop added when its last character's code is above
// that of "." (so a message ending in ".", ")" or a space stays as it is).
QString StartupErrorText(const QString &message);

// Shows that box, modal: an error icon, one OK button, the application's
// title. Returns when the user has closed it.
void ShowStartupError(const QString &message);
