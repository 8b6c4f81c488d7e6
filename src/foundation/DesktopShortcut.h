#pragma once

#include <QString>

// The shell's special folders the program asks for, by their shell numbers.
enum SpecialFolder : int {
    FolderDesktop = 0x0000,
    FolderPersonal = 0x0005,
    FolderDesktopDirectory = 0x0010,
    FolderFonts = 0x0014,
    FolderAppData = 0x001a,
    FolderLocalAppData = 0x001c,
};

// The file-system path of that folder: the desktop from the user's XDG
// directories (XDG_DESKTOP_DIR), the documents folder, the fonts folder and the
// per-user data folders.  Empty for a number the program does not know.
QString SpecialFolderPath(int folder);

// The text of a desktop launcher that starts folder + exeName in folder.
QString DesktopEntryText(const QString &folder, const QString &exeName, const QString &title);

// Puts a launcher named title + ".desktop" on the user's desktop that starts
// folder + exeName with folder as its working folder.  A launcher of that name
// already there is left as it is.  Returns false without a desktop folder;
// throws std::runtime_error when the launcher cannot be written.
bool CreateDesktopShortcut(const QString &folder, const QString &exeName, const QString &title);
