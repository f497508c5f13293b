#!/bin/sh
# Installs every Debian 12 package that building, running and testing the client needs.
# Idempotent: when everything is already there it only runs dpkg-query and exits.
set -eu

# fonts-noto-core carries the Arabic, Urdu (Nastaliq) and Devanagari faces that Inter lacks.
PACKAGES="
cmake g++ ninja-build pkg-config python3 libgl-dev
qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
qt6-base-private-dev qt6-declarative-private-dev
qt6-httpserver-dev qt6-websockets-dev libxkbcommon-dev qt6-multimedia-dev qt6-lottie-dev qt6-svg-dev
qtkeychain-qt6-dev libqrencode-dev nlohmann-json3-dev libsimdjson-dev
libzbar-dev python3-pyatspi at-spi2-core
qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
qml6-module-qtquick qml6-module-qtquick-templates qml6-module-qtquick-controls
qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
qml6-module-qtquick-dialogs qml6-module-qt-labs-lottieqt qml6-module-qtmultimedia
qml6-module-qt5compat-graphicaleffects qml6-module-qttest
libqt6svg6 libqt6network6
fonts-inter fonts-noto-core
libsecret-1-0 gnome-keyring dbus dbus-user-session
xvfb xauth xdotool xclip x11-xserver-utils libxcb-xkb-dev
gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

echo "Installing:$missing"
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
