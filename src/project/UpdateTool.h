#pragma once

#include <QString>

#include <functional>

// The tool's own update check at start-up. When the code server lists newer
// versions it hands them to the updater "Update.exe" beside the program,
// starts it and ends the program; true when newer versions were found and
// both hand-over files were written.
bool CheckUpdate(const QString &basePath, const QString &Version, const QString &iniName,
                 const QString &Section);

// Ends the program once the caller has returned to the event loop. Tests put
// their own function in; nullptr brings back the real end.
void setProgramEndHook(std::function<void()> hook);
