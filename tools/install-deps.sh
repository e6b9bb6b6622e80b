#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages that building, running and
# testing kettrow need and that the machine lacks. Does nothing when all are there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    clang libclang-rt-14-dev          # libFuzzer and the sanitizer runtimes
    clang-format                      # tools/check-format.sh: the tree's one format
    googletest libgtest-dev
    qt6-base-dev libgl-dev
    libicu-dev                        # Unicode case mapping and Windows-1251 for file names
    libemf2svg-dev libwmf-dev libuemf-dev
    librsvg2-dev                      # draws the metafiles' SVG (QtSvg 6.4 ignores clip-path)
    fonts-urw-base35                  # libwmf refuses every WMF without its font map
    fonts-wine                        # Tahoma with Cyrillic, the font the layout was drawn for
    xvfb xdotool x11-utils x11-apps x11-xkb-utils imagemagick strace
    libxcb-damage0-dev                # the window benchmark watches the real program draw its first frame
    locales                           # localedef, for the tests under ru_RU.UTF-8
    desktop-file-utils appstream man-db   # the tests validate the launcher, metainfo and manual page
    dpkg-dev file lintian python3-debian  # the Debian package: dpkg-shlibdeps, and its test's inspection
    python3                           # the VS Code extension's test reads the .vsix (zipfile); the language server's process test
    nlohmann-json3-dev                # the language server's JSON
    neovim emacs-nox elpa-eglot       # real editors as the language server's clients in the tests
    qt6-translations-l10n             # Qt's own folder dialog in the user's language
    qt6-l10n-tools                    # lrelease builds the program's translations, lupdate updates them
    librsvg2-bin                      # rsvg-convert, which drew the icon's PNG sizes (desktop/render-icons.sh)
    g++-mingw-w64-x86-64-posix        # the Windows program, kettrow.exe (std::thread needs the POSIX threads flavour)
    wine wine64                       # runs the Windows program and its tests
)

# Most users run a Russian locale (decimal comma, Russian system messages);
# the tests run under it as well as under C.UTF-8.
ensure_russian_locale() {
    locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
}

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != "installed" ]; then
        missing+=("$p")
    fi
done
# node and npm build the VS Code extension (editors/vscode/package.sh). They
# are looked for as commands: a machine may have them from elsewhere (a
# nodejs that brings its own npm, which Debian's npm package conflicts
# with), so Debian's are installed only when a command is missing.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -eq 0 ]; then
    ensure_russian_locale
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
ensure_russian_locale
