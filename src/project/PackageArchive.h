#pragma once

#include <QString>

// The archive of a template package: a zip file unpacked into the update
// folder, with limits on what it may hold.

// An absolute path or one with a ".." part would reach outside its folder;
// slashPath separates its parts with "/".
bool escapesFolder(const QString &slashPath);

// Unpacks the archive file entry by entry into folder, never holding more than
// a piece of one entry in memory; every name is checked first, so a refused
// entry leaves nothing half-applied. Names without the UTF-8 flag are GBK, as
// the archivers of a Chinese Windows write them. The files unpacked may hold
// maxTotal bytes at the most. Throws CoderError with the reason.
void extractPackage(const QString &archive, const QString &folder, qint64 maxTotal);
