// Employee import: reads the HR system's or a spreadsheet's list of employees (and their photos)
// into the contact database in one transaction, or writes the database's employees as such a
// list.
#include "Abgleich.h"
#include "DBFehler.h"
#include "DBVerbindung.h"
#include "Mitarbeiterliste.h"
#include "Startmeldung.h"
#include "Verbindungsoptionen.h"
#include "Zugang.h"
#include "uFehler.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Exit statuses as the help text lists them: 0 for success, a trial run included; 1 for a faulty
// list or faulty photos; 3 for no connection, missing rights or a refused statement. Status 2 is
// taken from TVerbindungsoptionen, so the shared option parsing and this tool agree on it.
constexpr int kErfolg = 0;
constexpr int kListeFehlerhaft = 1;
constexpr int kFalscheEingabe = TVerbindungsoptionen::kFalscheEingabe;
constexpr int kKeineVerbindung = 3;
// CR_MIN_ERROR: numbers from here on are the client's own, about the link, not a statement.
constexpr unsigned int kErsterClientfehler = 2000;

// A single stream on stderr for the whole run, created on first use, so every message goes through
// the same buffer. Each message ends in Qt::endl, which flushes it before main returns.
QTextStream& Fehlerausgabe()
{
    static QTextStream strom(stderr);
    return strom;
}

// Only Windows1252 gets its own name, so Utf8, and also Erkennen, print as "UTF-8". After Lesen
// the list holds one of the two real sets.
QString ZeichensatzName(TZeichensatz z)
{
    return z == TZeichensatz::Windows1252 ? u"Windows-1252"_s : u"UTF-8"_s;
}

// A refusal of the server after connecting, in words the administrator can act on.
int Datenbankfehler(const EDatenbankfehler& fehler)
{
    // The case is chosen by the error number. A missing right on a table or a column names the
    // rights script to run. A number of kErsterClientfehler or above, 2013 for example, is a
    // broken link, and Startmeldung::Verbindungsursache words it. Any lower number is a statement
    // the server refused.
    if (fehler.Nummer() == Serverfehler::kTabelleVerboten ||
        fehler.Nummer() == Serverfehler::kSpalteVerboten) {
        Fehlerausgabe() << "Keine Rechte: " << fehler.Meldung()
                        << "\nDer Benutzer braucht die Rechte aus db/mitarbeiter-rechte.sql "
                           "(scripts/datenbank-einrichten --mitarbeiter-benutzer)."
                        << Qt::endl;
    } else if (fehler.Nummer() >= kErsterClientfehler) {
        Fehlerausgabe() << "Verbindung unterbrochen: "
                        << Startmeldung::Verbindungsursache(fehler.Nummer()) << '\n'
                        << Startmeldung::Detail(fehler) << "\nEs wurde nichts geschrieben."
                        << Qt::endl;
    } else {
        Fehlerausgabe() << "Anweisung abgewiesen: " << Startmeldung::Detail(fehler)
                        << "\nEs wurde nichts geschrieben." << Qt::endl;
    }
    // All three cases end with status 3, the same status as a failed connection.
    return kKeineVerbindung;
}

// The report after a successful Abgleichen. It shows the list's file with its detected character
// set and separator, then the columns that were ignored, then the counts from the result, the new
// departments and the hints.
void Zusammenfassung(QTextStream& aus, const TMitarbeiterliste& liste, const TAbgleichErgebnis& e,
                     const TAbgleichOptionen& optionen)
{
    aus << "Liste: " << liste.Datei << " (" << ZeichensatzName(liste.Zeichensatz)
        << ", Trennzeichen " << liste.Trennzeichen << "), " << liste.Zeilen.size() << " Mitarbeiter"
        << Qt::endl;
    if (!liste.Unbekannt.isEmpty())
        aus << "Nicht benutzte Spalten: " << liste.Unbekannt.join(u", "_s) << Qt::endl;
    // Only a trial run lists each single change; a real run shows the counts alone.
    if (optionen.Probelauf) {
        for (const QString& zeile : e.Aenderungen)
            aus << "  " << zeile << Qt::endl;
    }
    aus << "Neu: " << e.Neu << Qt::endl;
    aus << "Geändert: " << e.Geaendert << Qt::endl;
    aus << "Unverändert: " << e.Unveraendert << Qt::endl;
    // Without --austritte no one is marked as having left, so a reminder of the option takes the
    // place of the count.
    if (optionen.Austritte)
        aus << "Austritte: " << e.Austritte << Qt::endl;
    else
        aus << "Austritte: keine (nur mit --austritte)" << Qt::endl;
    aus << "Fotos: " << e.Fotos << Qt::endl;
    if (!e.NeueAbteilungen.isEmpty())
        aus << "Neue Abteilungen: " << e.NeueAbteilungen.join(u", "_s) << Qt::endl;
    for (const QString& hinweis : e.Hinweise)
        aus << "Hinweis: " << hinweis << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    // Images are decoded and encoded with Qt's image plugins; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable above has to be set before this object is built, because the platform
    // plugin is chosen here. A QT_QPA_PLATFORM already set in the environment is kept.
    QGuiApplication anwendung(argc, argv);
    QGuiApplication::setApplicationName(u"teststation-mitarbeiter"_s);
    QGuiApplication::setApplicationVersion(QStringLiteral(TS_PROJEKTVERSION));
    QTextStream aus(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Liest die Mitarbeiterliste der Personalabteilung (CSV: Trennzeichen ; oder , und "
        "UTF-8 oder Windows-1252 werden erkannt) mit ihren Fotos in die Datenbank der Station, "
        "alles in einer Transaktion, oder gibt die Mitarbeiter der Datenbank als solche Liste "
        "aus.\n"
        "\n"
        "Spalten (Kopfzeile, beliebige Reihenfolge und Schreibweise): Personalnummer, Nachname, "
        "Vorname, Abteilung; wahlweise Anrede, Titel, Foto (Dateiname im Fotoverzeichnis), "
        "Inaktiv (J/N). Ein Mitarbeiter wird an der Personalnummer erkannt: neue werden "
        "angelegt, geänderte geändert; das Datum der letzten Messung bleibt unberührt. "
        "Fehlende Abteilungen werden angelegt. Fotos: die Datei aus der Spalte Foto, sonst "
        "<Personalnummer>.jpg oder .png.\n"
        "\n"
        "Bei einem Fehler in der Liste (Zeile ohne Personalnummer oder Nachname, doppelte "
        "Personalnummer, zu langer Wert, unlesbares Foto) wird nichts geschrieben.\n"
        "\n"
        "Verbindung: --einstellungen mit der Einstellungen.ini der Station und --username mit "
        "dem Benutzer aus db/mitarbeiter-rechte.sql, oder --hostname, --username, --datenbank.\n"
        "\n"
        "Exit-Status: 0 Erfolg (auch Probelauf); 1 Liste oder Fotos fehlerhaft, nichts "
        "geschrieben; 2 falscher Aufruf oder Datei nicht lesbar/schreibbar; 3 keine "
        "Verbindung, keine Rechte oder vom Server abgewiesen, nichts geschrieben."_s);
    // Supplies the connection options both tools share, such as hostname, username and database;
    // the argument is the help text for the database name.
    const TVerbindungsoptionen verbindungsoptionen(u"Name der Datenbank."_s);
    const QCommandLineOption einstellungen(
        u"einstellungen"_s, u"Verbindung aus der Einstellungen.ini der Station."_s, u"DATEI"_s);
    const QCommandLineOption einlesen(u"einlesen"_s, u"Die Mitarbeiterliste einlesen."_s,
                                      u"LISTE"_s);
    const QCommandLineOption ausgeben(
        u"ausgeben"_s, u"Die Mitarbeiter der Datenbank als Liste in diese Datei schreiben."_s,
        u"LISTE"_s);
    const QCommandLineOption fotos(u"fotos"_s,
                                   u"Verzeichnis der Fotos (ohne: Fotos bleiben, wie sie sind)."_s,
                                   u"VERZEICHNIS"_s);
    const QCommandLineOption probelauf(u"probelauf"_s,
                                       u"Nur anzeigen, was sich ändern würde; nichts schreiben."_s);
    const QCommandLineOption austritte(
        u"austritte"_s, u"Aktive Mitarbeiter, die in der Liste fehlen, als gelöscht markieren "
                        u"(ihre Messungen bleiben)."_s);
    const QCommandLineOption zeichensatz(
        u"zeichensatz"_s, u"utf-8 oder windows-1252 statt der Erkennung."_s, u"NAME"_s);
    const QCommandLineOption version(u"version"_s, u"Versionsnummer anzeigen."_s);
    parser.addOptions(verbindungsoptionen.Alle() + QList{einstellungen, einlesen, ausgeben, fotos,
                                                         probelauf, austritte, zeichensatz,
                                                         version});

    // Parses the arguments. A returned value is the exit status to end the run with; nullopt means
    // carry on.
    if (const std::optional<int> ende = verbindungsoptionen.Einlesen(
            parser, QCoreApplication::arguments(), aus, Fehlerausgabe()))
        return *ende;
    if (parser.isSet(version)) {
        aus << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << Qt::endl;
        return kErfolg;
    }
    // Exactly one mode is allowed: both options set and neither set compare equal, and both are
    // refused with status 2.
    if (parser.isSet(einlesen) == parser.isSet(ausgeben)) {
        Fehlerausgabe() << "Entweder --einlesen oder --ausgeben angeben." << Qt::endl;
        return kFalscheEingabe;
    }
    // Options that only shape an import are refused in export mode, not silently ignored.
    if (parser.isSet(ausgeben) && (parser.isSet(fotos) || parser.isSet(probelauf) ||
                                   parser.isSet(austritte) || parser.isSet(zeichensatz))) {
        Fehlerausgabe() << "--fotos, --probelauf, --austritte und --zeichensatz gelten nur mit "
                           "--einlesen."
                        << Qt::endl;
        return kFalscheEingabe;
    }
    // Stays Erkennen unless --zeichensatz forces a set. The name is lowercased first, so "UTF-8",
    // "Utf8" and "CP1252" are accepted as well.
    TZeichensatz gewaehlt = TZeichensatz::Erkennen;
    if (parser.isSet(zeichensatz)) {
        const QString name = parser.value(zeichensatz).toLower();
        if (name == u"utf-8" || name == u"utf8")
            gewaehlt = TZeichensatz::Utf8;
        else if (name == u"windows-1252" || name == u"cp1252")
            gewaehlt = TZeichensatz::Windows1252;
        else {
            Fehlerausgabe() << "--zeichensatz kennt utf-8 und windows-1252: "
                            << parser.value(zeichensatz) << Qt::endl;
            return kFalscheEingabe;
        }
    }

    // The list is read before the database is asked, so a wrong file costs no connection.
    TMitarbeiterliste liste;
    // A list that can't be read, or that has faults, ends the run here, before any credentials are
    // read or any connection is made.
    if (parser.isSet(einlesen)) {
        const QString pfad = parser.value(einlesen);
        QFile datei(pfad);
        if (!datei.open(QIODevice::ReadOnly)) {
            Fehlerausgabe() << "Liste nicht lesbar: " << pfad << ": " << datei.errorString()
                            << Qt::endl;
            return kFalscheEingabe;
        }
        liste = Mitarbeiterliste::Lesen(datei.readAll(), pfad, gewaehlt);
        // Lesen collects every fault rather than stopping at the first, so all of them are printed
        // and can be fixed in one pass.
        if (!liste.Fehler.isEmpty()) {
            for (const QString& fehler : liste.Fehler)
                Fehlerausgabe() << fehler << Qt::endl;
            Fehlerausgabe() << "Die Liste wurde nicht eingelesen; es wurde nichts geschrieben."
                            << Qt::endl;
            return kListeFehlerhaft;
        }
    }

    // Standard input is handed to Zugang::Lesen together with the options and --einstellungen. If
    // it yields no access values, the run ends with status 2.
    QFile eingabe;
    eingabe.open(stdin, QIODevice::ReadOnly);
    const std::optional<TZugang> zugang =
        Zugang::Lesen(verbindungsoptionen, parser, einstellungen, eingabe, Fehlerausgabe());
    if (!zugang)
        return kFalscheEingabe;
    // A failed connection gives status 3; Verbinden receives the error stream for its own message.
    TDBVerbindung verbindung;
    if (!Zugang::Verbinden(verbindung, *zugang, Fehlerausgabe()))
        return kKeineVerbindung;

    // EDatenbankfehler is caught first, so server and client numbers get Datenbankfehler's
    // wording. Any other EFehler gets its display text and also status 3.
    try {
        if (parser.isSet(ausgeben)) {
            // Filled by Ausgeben with the number of employees it left out for lack of a
            // Personalnummer; it is reported after the file is written.
            int ohneNummer = 0;
            const std::vector<TListenzeile> zeilen = Abgleich::Ausgeben(verbindung, ohneNummer);
            // QSaveFile writes to a temporary file and replaces the target only on commit(), so an
            // existing list survives any failure along the way.
            QSaveFile datei(parser.value(ausgeben));
            // The steps short-circuit: open, then write (a negative result is an error), then
            // commit. The first failure gives status 2 with QSaveFile's error text.
            if (!datei.open(QIODevice::WriteOnly) ||
                datei.write(Mitarbeiterliste::Schreiben(zeilen)) < 0 || !datei.commit()) {
                Fehlerausgabe() << "Nicht geschrieben: " << parser.value(ausgeben) << ": "
                                << datei.errorString() << Qt::endl;
                return kFalscheEingabe;
            }
            aus << parser.value(ausgeben) << ": " << zeilen.size() << " Mitarbeiter" << Qt::endl;
            if (ohneNummer > 0) {
                aus << "Nicht ausgegeben (ohne Personalnummer): " << ohneNummer << Qt::endl;
            }
            return kErfolg;
        }

        // Fotoverzeichnis stays empty when --fotos is absent; the help text promises that photos
        // are then left as they are.
        TAbgleichOptionen optionen;
        optionen.Fotoverzeichnis = parser.value(fotos);
        optionen.Austritte = parser.isSet(austritte);
        optionen.Probelauf = parser.isSet(probelauf);
        const TAbgleichErgebnis ergebnis = Abgleich::Abgleichen(verbindung, liste, optionen);
        // Faults found while matching against the database, such as an unreadable photo, get
        // status 1, just like faults in the list itself.
        if (!ergebnis.Fehler.isEmpty()) {
            for (const QString& fehler : ergebnis.Fehler)
                Fehlerausgabe() << fehler << Qt::endl;
            Fehlerausgabe() << "Die Liste wurde nicht eingelesen; es wurde nichts geschrieben."
                            << Qt::endl;
            return kListeFehlerhaft;
        }
        Zusammenfassung(aus, liste, ergebnis, optionen);
        // Three closing lines: a trial run; a run that wrote; and a run in which the result
        // reports nothing written, because the database already matched the list.
        if (optionen.Probelauf)
            aus << "Probelauf: nichts geschrieben." << Qt::endl;
        else if (ergebnis.Geschrieben)
            aus << "Geschrieben." << Qt::endl;
        else
            aus << "Nichts zu schreiben: die Datenbank entspricht der Liste." << Qt::endl;
        return kErfolg;
    } catch (const EDatenbankfehler& fehler) {
        return Datenbankfehler(fehler);
    } catch (const EFehler& fehler) {
        Fehlerausgabe() << fehler.Anzeige() << "\nEs wurde nichts geschrieben." << Qt::endl;
        return kKeineVerbindung;
    }
}
