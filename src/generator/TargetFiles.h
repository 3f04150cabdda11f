#pragma once

#include <QString>

// The files a generation run writes: the folders it creates, the backups it
// keeps, the output it saves.

// Creates the folder of a file path with its parents; throws CoderError.
void ForceFileDir(const QString &Path);

// Copies src over dest, creating dest's folder. The copy is made beside dest
// first, so a failed copy keeps the old dest. False when it failed.
bool copyOverBackup(const QString &src, const QString &dest);

// Saves a template page's output for an output entry to target in GBK, whole
// or not at all; the mobile page gets its "textsarea" tags mended. Throws
// CoderError (target untouched) when the folder cannot be made, a character
// has no GBK form or the file cannot be written.
void saveEntryOutput(int entry, const QString &target, const QString &output);
