// What differs between a phone and a Linux machine, decided once when the library is built:
// where log lines go when no sink is installed, the folder the game may write to, and where
// the asset pack is read from. Hosts that know better (the runner, the desktop's --data and
// --assets) say so through FileUtils; these are the answers when nobody does. The engine knows
// no game: the game's names come from whoever asks.
#pragma once

#include <string>

namespace sol::device {

// One line of the system log, under `tag` (empty for an engine line, "sol" in logcat): logcat
// through Android's liblog on a phone; on an ARM64 Linux build that has liblog, logcat too and
// standard error as well (such a machine has no log daemon to read it); standard error
// elsewhere, "D/tag: text".
void writeSystemLog(const std::string& tag, const std::string& text);

// The folder the game may write to (settings, the photo), ending with '/': the files folder of
// the application `package` on a phone (/data/data/<package>/files/); elsewhere `folder` among
// the user's data, $XDG_DATA_HOME/<folder>/ (~/.local/share/<folder>/).
[[nodiscard]] std::string writableFolder(const std::string& package, const std::string& folder);

// The asset pack's root: the package's "assets/" on a phone (read through its asset manager);
// "assets" below the current folder elsewhere.
[[nodiscard]] std::string assetRoot();

// The name of this build's form, for logs and the README: "android", "linux-arm64", "linux".
[[nodiscard]] const char* formName();

} // namespace sol::device
