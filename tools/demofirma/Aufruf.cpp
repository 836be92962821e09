// Options spelled as the settings tool spells them, so that scripts can pass the same values.
#include "Aufruf.h"

#include "Anlegen.h"
#include "DBFehler.h"
#include "DBVerbindung.h"
#include "Demofirma.h"
#include "Liste.h"
#include "Verbindungsoptionen.h"
#include "uFehler.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QIODevice>
#include <QTextStream>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace Demofirma {

// Returns the process exit code. The --liste step needs no connection and returns before the
// connection options are checked for completeness.
int Aufruf(const QStringList& argumente, QIODevice& eingabe, QTextStream& aus, QTextStream& fehler)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Schreibt eine Demofirma in eine neue Datenbank der Teststation Personenerdung "
        u"(Tabellen aus db/schema.sql), in zwei Schritten wie an einem Standort:\n"
        u"1. --liste VERZEICHNIS schreibt die Mitarbeiterliste der Personalabteilung "
        u"(VERZEICHNIS/%1) und die Porträts (VERZEICHNIS/%2/<Personalnummer>.jpg); "
        u"teststation-mitarbeiter liest sie ein.\n"
        u"2. Danach schreibt der Aufruf mit der Verbindung, was eine solche Liste nicht "
        u"enthält: inaktive und gelöschte Abteilungen, Gäste, ausgeschiedene Mitarbeiter, "
        u"Anmeldenamen, Adressen und die Messungen der letzten vier Wochen."_s.arg(kListe, kFotos));
    const TVerbindungsoptionen verbindungsoptionen(
        u"Name der Datenbank (Pflicht; wird wie von der Station großgeschrieben)."_s);
    const QCommandLineOption saat(u"seed"_s,
                                  u"Startwert des Zufallsgenerators (Vorgabe %1): gleicher Wert, "
                                  u"gleiche Firma."_s.arg(kStandardSaat),
                                  u"N"_s, QString::number(kStandardSaat));
    const QCommandLineOption liste(
        u"liste"_s,
        u"Nur die Mitarbeiterliste und die Fotos in dieses Verzeichnis schreiben (ohne "
        u"Verbindung)."_s,
        u"VERZEICHNIS"_s);
    parser.addOptions(verbindungsoptionen.Alle());
    parser.addOption(saat);
    parser.addOption(liste);

    // A value in the optional ends the run early and becomes the exit code.
    if (const std::optional<int> ende =
            verbindungsoptionen.Einlesen(parser, argumente, aus, fehler))
        return *ende;
    bool zahl = false;
    // toUInt fails for letters or for values above 32 bits, for example 4294967296, and the run is
    // then refused as bad input.
    const quint32 startwert = parser.value(saat).toUInt(&zahl);
    if (!zahl) {
        fehler << "--seed ist keine Zahl von 0 bis 4294967295: " << parser.value(saat) << Qt::endl;
        return kFalscheEingabe;
    }
    // The company is generated before the branch, so both steps produce the same people for the
    // same seed. The current time only shapes the measurement history.
    const TFirma firma = Erzeuge(startwert, QDateTime::currentDateTime());

    if (parser.isSet(liste)) {
        // Any connection option given together with --liste is refused. names().constLast() names
        // the option by its last spelling.
        for (const QCommandLineOption& verbindung : verbindungsoptionen.Alle()) {
            if (parser.isSet(verbindung)) {
                fehler << "--liste schreibt nur Dateien; --" << verbindung.names().constLast()
                       << " gehört zum zweiten Schritt." << Qt::endl;
                return kFalscheEingabe;
            }
        }
        const QDir verzeichnis(parser.value(liste));
        try {
            const int anzahl = ListeSchreiben(firma, verzeichnis.path());
            aus << "Mitarbeiterliste der Demofirma: " << verzeichnis.filePath(kListe) << ", "
                << anzahl << " Mitarbeiter, Fotos in " << verzeichnis.filePath(kFotos) << Qt::endl;
        } catch (const EFehler& f) {
            fehler << "Die Mitarbeiterliste wurde nicht geschrieben. " << f.Meldung() << Qt::endl;
            return kFehlgeschlagen;
        }
        return kErfolg;
    }

    // Only this second step needs complete connection options.
    if (!verbindungsoptionen.Vollstaendig(parser, {}, fehler))
        return kFalscheEingabe;
    const int portNummer = parser.value(verbindungsoptionen.Port).toInt(&zahl);
    if (!zahl) {
        fehler << "--port ist keine Zahl: " << parser.value(verbindungsoptionen.Port) << Qt::endl;
        return kFalscheEingabe;
    }
    // The password is obtained only after every check has passed and just before connecting.
    const QString kennwort = verbindungsoptionen.Kennwort(parser, eingabe);

    TDBVerbindung verbindung;
    verbindung.SetServer(parser.value(verbindungsoptionen.Hostname));
    verbindung.SetPort(portNummer);
    verbindung.SetUsername(parser.value(verbindungsoptionen.Username));
    verbindung.SetPassword(kennwort);
    // The station opens its database by the upper-case name; a fill must land in the same one.
    verbindung.SetDatabase(parser.value(verbindungsoptionen.Datenbank).toUpper());
    try {
        // A failed connection throws EDatenbankfehler, which is reported with database, server,
        // port and error number.
        verbindung.SetConnected(true);
    } catch (const EDatenbankfehler& f) {
        fehler << "Keine Verbindung zur Datenbank " << verbindung.Database() << " auf "
               << verbindung.Server() << ':' << verbindung.Port() << " (Fehler " << f.Nummer()
               << "): " << f.Meldung() << Qt::endl;
        return kFehlgeschlagen;
    }

    // Database errors are reported as rolled back, which Ergaenzen does for every exception. Other
    // exceptions derived from std::exception are reported through MeldungVon.
    try {
        Ergaenzen(verbindung, firma);
    } catch (const EDatenbankfehler& f) {
        fehler << "Die Demofirma wurde nicht angelegt, alle Änderungen wurden zurückgenommen. "
               << "Datenbankfehler " << f.Nummer() << ": " << f.Meldung() << Qt::endl;
        return kFehlgeschlagen;
    } catch (const std::exception& f) {
        fehler << "Die Demofirma wurde nicht angelegt. " << MeldungVon(f) << Qt::endl;
        return kFehlgeschlagen;
    }
    // The summary counts come from the generated company, not from the database.
    aus << Zusammenfassung(firma) << Qt::endl;
    return kErfolg;
}

} // namespace Demofirma
