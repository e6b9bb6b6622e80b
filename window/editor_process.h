#pragma once

#include <functional>

#include <QString>
#include <QStringList>

// Starts a program on its own: in a session of its own, so that it outlives
// the window and any terminal the window was started from, and is never
// waited for. Returns "" when it started, else why it could not (the
// system's text). Should it end within QuickEnd with a failure, as an
// editor does that cannot show itself, `endedAtOnce` is told why ("exit
// status 1", "signal 15: Terminated"), later, on the window's thread.
QString StartOnItsOwn(const QString &program, const QStringList &arguments,
                      const std::function<void(const QString &why)> &endedAtOnce);

// What "at once" is, in milliseconds: enough for an editor to fail to find
// a display or a terminal, and soon enough that the failure is seen as the
// answer to the menu's command.
constexpr int QuickEnd = 3000;
