#pragma once

#include <QString>

// The tool's own update check at start-up; true when it found a newer version.
bool CheckUpdate(const QString &BasePath, const QString &Version, const QString &IniName,
                 const QString &Section);
