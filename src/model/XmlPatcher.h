#pragma once

#include <QDomDocument>
#include <QString>

#include <memory>

// One XML file as read, patched in place: changes are made to the start tags in
// the file's own text, so everything else (declaration, DOCTYPE, comments,
// layout, encoding) stays as written. Entity references must name entities
// declared with their text in the file, within a bound on the expanded size, so
// nothing outside the file is read. Errors are CoderError.
class XmlPatcher
{
public:
    explicit XmlPatcher(const QString &path);
    ~XmlPatcher();

    QDomDocument &doc();
    // Writes the file back, in its own encoding, when something was changed and
    // the bytes differ; never when its mode bits forbid it, keeping its mode.
    void save();
    void setAttribute(QDomElement element, const QString &name, const QString &value);
    void removeAttribute(QDomElement element, const QString &name);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};
