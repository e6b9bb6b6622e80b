#pragma once

// Gives every window, open or to come, the icon that the application's
// launcher entry (QGuiApplication::desktopFileName) has in the icon theme.
// Looking it up in the theme costs a start several milliseconds: the main
// window takes it once painted, or before the start-up error's box.
void TakeApplicationIcon();
