// The demo company's employee list and photos, as an HR department hands them to the import.
#pragma once

#include <QByteArray>
#include <QString>

class TDBVerbindung;

namespace Demofirma {

struct TFirma;
struct TPerson;

// Inside the directory ListeSchreiben writes: the list, and the photos named <Personalnummer>.jpg,
// which the import finds without a Foto column.
inline const QString kListe = QStringLiteral("mitarbeiter.csv");
inline const QString kFotos = QStringLiteral("fotos");

// The person's portrait as a JPEG file. Throws EFehler ("EBild") when Qt has no JPEG writer.
QByteArray Portraet(const TPerson& person);

// Writes the list of everyone TPerson::InListe names, with their photos, into verzeichnis
// (created if missing); returns how many it lists. Throws EFehler ("EListe") when a file cannot
// be written.
int ListeSchreiben(const TFirma& firma, const QString& verzeichnis);

// Reads that list with its photos in this process, through the import's own matching as
// teststation-mitarbeiter does. Throws EFehler ("EEinlesen") with the import's messages when
// it writes nothing, EDatenbankfehler when the server refuses.
void Einlesen(TDBVerbindung& verbindung, const TFirma& firma);

} // namespace Demofirma
