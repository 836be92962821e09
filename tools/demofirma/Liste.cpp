// The list is written by the import's own writer, so that it is read back in the same columns.
#include "Liste.h"

#include "Abgleich.h"
#include "Avatar.h"
#include "Demofirma.h"
#include "Mitarbeiterliste.h"
#include "uFehler.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace Demofirma {
namespace {

// Writes through QSaveFile, so the target is replaced only when commit succeeds and a failed write
// leaves an earlier file as it was. A short write counts as a failure, and every failure throws
// EFehler "EListe" with the path and Qt's error text.
void Datei(const QString& pfad, const QByteArray& inhalt)
{
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() ||
        !datei.commit())
        throw EFehler(u"EListe"_s,
                      u"%1 lässt sich nicht schreiben: %2"_s.arg(pfad, datei.errorString()));
}

} // namespace

QByteArray Portraet(const TPerson& person)
{
    // Avatar::Jpeg gives empty bytes when encoding fails, and that is the only case treated as an
    // error here.
    const QByteArray foto = Avatar::Jpeg(person.Merkmal);
    if (foto.isEmpty())
        throw EFehler(u"EBild"_s, u"Das Porträt lässt sich nicht als JPEG speichern "
                                  u"(fehlt das JPEG-Modul von Qt?)."_s);
    return foto;
}

int ListeSchreiben(const TFirma& firma, const QString& verzeichnis)
{
    const QDir ziel(verzeichnis);
    // mkpath creates the directory and its photo subdirectory together, and it also succeeds when
    // both exist already.
    if (!ziel.mkpath(kFotos))
        throw EFehler(u"EListe"_s,
                      u"Das Verzeichnis %1 lässt sich nicht anlegen."_s.arg(ziel.filePath(kFotos)));
    std::vector<TListenzeile> zeilen;
    for (const TPerson& p : firma.Personen) {
        // Guests and leavers are skipped, so they get neither a row nor a photo file.
        if (!p.InListe())
            continue;
        TListenzeile z;
        z.Personalnummer = p.Personalnummer;
        z.Nachname = p.Nachname;
        z.Vorname = p.Vorname;
        z.Abteilung = p.Abteilung;
        z.Anrede = p.Anrede;
        z.Titel = p.Titel;
        z.Inaktiv = p.Inaktiv;
        zeilen.push_back(std::move(z));
        // The photo is named after the Personalnummer, the name Fotodatei in the import searches
        // for when the list has no Foto column. A failing photo throws before the list is written.
        if (p.Foto)
            Datei(ziel.filePath(kFotos + u'/' + p.Personalnummer + u".jpg"_s), Portraet(p));
    }
    // The list is written last, so it appears only after all its photos.
    Datei(ziel.filePath(kListe), Mitarbeiterliste::Schreiben(zeilen));
    return static_cast<int>(zeilen.size());
}

void Einlesen(TDBVerbindung& verbindung, const TFirma& firma)
{
    // The temporary directory is removed when the function returns, after Abgleichen has read both
    // the list and the photos.
    const QTemporaryDir ordner;
    if (!ordner.isValid())
        throw EFehler(u"EListe"_s,
                      u"Kein Verzeichnis für die Mitarbeiterliste: "_s + ordner.errorString());
    ListeSchreiben(firma, ordner.path());
    QFile datei(ordner.filePath(kListe));
    if (!datei.open(QIODevice::ReadOnly))
        throw EFehler(u"EListe"_s, u"%1: %2"_s.arg(datei.fileName(), datei.errorString()));
    const TMitarbeiterliste liste = Mitarbeiterliste::Lesen(datei.readAll(), datei.fileName());
    TAbgleichOptionen optionen;
    // This points the import at the photos that ListeSchreiben wrote into the temporary directory.
    optionen.Fotoverzeichnis = ordner.filePath(kFotos);
    const TAbgleichErgebnis ergebnis = Abgleich::Abgleichen(verbindung, liste, optionen);
    // Geschrieben also stays false when the database already matches the list and there is nothing
    // to write, so that case throws as well.
    if (!ergebnis.Fehler.isEmpty() || !ergebnis.Geschrieben)
        throw EFehler(u"EEinlesen"_s, u"Die Mitarbeiterliste der Demofirma wurde nicht "
                                      u"eingelesen:\n"_s +
                                          ergebnis.Fehler.join(u'\n'));
}

} // namespace Demofirma
