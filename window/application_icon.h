#pragma once

// Gives every window, open or to come, the icon that the application's
// launcher entry (QGuiApplication::desktopFileName) has in the icon theme.
// Looking it up searches the theme's folders, which a start need not wait
// for: the main window takes it once painted, or before the start-up
// error's box.
void TakeApplicationIcon();
