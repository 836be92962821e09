// Photos as a site hands them to the employee import: straight from a phone, a few megabytes
// each, generated once into a directory and kept there.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace Handyfotos {

// A phone's 12 megapixels as stored: landscape pixels, the portrait turned upright by EXIF.
constexpr QSize kGroesse{4000, 3000};

// Portrait nummer as a phone's JPEG: stored sideways with EXIF orientation 6, sensor grain and
// uneven light, so that it is as large and as slow to decode as a real one.
QByteArray Foto(quint32 nummer, QSize gespeichert = kGroesse);

// Makes sure that verzeichnis holds <name>.jpg for every name, generating the missing ones on
// all cores (written whole or not at all). Returns the files' total size in bytes; throws
// std::runtime_error when a file cannot be written.
qint64 Bereitstellen(const QString& verzeichnis, const QStringList& namen, QSize gespeichert,
                     const std::function<void(const QString&)>& fortschritt);

} // namespace Handyfotos
