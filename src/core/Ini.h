#pragma once

#include <QString>

// "config.ini" beside the program, in GBK. Section and key names match without
// regard to case; values are read trimmed of blanks and control characters.
// When the file does not exist both log "找不到文件：" + its path and do nothing.
QString ReadIniValue(const QString &Section, const QString &Key);
void WriteIniValue(const QString &Section, const QString &Key, const QString &Value);

// The same on any INI file (the routines above use "config.ini" beside the program).
namespace IniFile {
QString read(const QString &path, const QString &section, const QString &key);
// Replaces the key's value in place or adds the key (and section); writes atomically.
void write(const QString &path, const QString &section, const QString &key, const QString &value);
// Why write() could not store value in the file (unreadable, not encodable in
// the file's encoding, read-only, no room for the new file beside it); empty
// when it could.
QString whyValueCannotBeWritten(const QString &path, const QString &value);
}
