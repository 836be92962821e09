// Report tool: the day or period report of the board's tenant as PDF and CSV files, for the person
// responsible for ESD protection and for audits. Reads the database only.
#include "BerichtPdf.h"
#include "Berichtsdaten.h"
#include "CsvDatei.h"
#include "DBFehler.h"
#include "DBVerbindung.h"
#include "Startmeldung.h"
#include "Tabelle.h"
#include "Tagesbericht.h"
#include "Verbindungsoptionen.h"
#include "Zeitraumbericht.h"
#include "Zugang.h"
#include "uFehler.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Exit status as listed in the help text: success, output not written, wrong call, no connection
// or no read rights.
constexpr int kErfolg = 0;
constexpr int kNichtGeschrieben = 1;
constexpr int kFalscheEingabe = TVerbindungsoptionen::kFalscheEingabe;
constexpr int kKeineVerbindung = 3;
// CR_MIN_ERROR: numbers from here on are the client's own, about the link, not a statement.
constexpr unsigned int kErsterClientfehler = 2000;
// A longer period would read millions of rows into memory and a PDF of thousands of pages.
constexpr int kLaengsterZeitraumJahre = 3;

// One stream for every error message, so they keep their order; Qt::endl flushes each one.
QTextStream& Fehlerausgabe()
{
    static QTextStream strom(stderr);
    return strom;
}

// Prints the option name and the offending text itself, so callers only pass on the exit status.
std::optional<QDate> Datum(const QString& text, const QString& option)
{
    const QDate tag = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (!tag.isValid()) {
        Fehlerausgabe() << "--" << option << " ist kein Datum der Form JJJJ-MM-TT: " << text
                        << Qt::endl;
        return std::nullopt;
    }
    return tag;
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef Q_OS_UNIX
    // Reports name people and their failures: their owner's alone from the first byte; the
    // coordinator shares them on purpose.
    ::umask(0077);
#endif
    // Fonts, the PDF writer and the charts need a widget application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime directory (a cron job has none) Qt warns on every run; a private one
    // serves this run and goes with it.
    std::optional<QTemporaryDir> laufzeit;
    // The temporary directory lives in laufzeit until main returns and is removed with it.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        laufzeit.emplace();
        if (laufzeit->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(laufzeit->path()));
    }
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName(u"teststation-bericht"_s);
    QApplication::setApplicationVersion(QStringLiteral(TS_PROJEKTVERSION));
    QTextStream aus(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Schreibt Berichte der ESD-Prüfungen als PDF und CSV (eine Datei je Tabelle).\n"
        "\n"
        "Tagesbericht (--tag, Vorgabe heute): je Abteilung der Tafel die Mitarbeiter, "
        "bestanden, nicht bestanden und nicht gemessen; die Liste aller ohne bestandene "
        "Messung an diesem Tag mit ihrer letzten bestandenen Messung; jede nicht bestandene "
        "Messung mit Werten, Gründen und Station.\n"
        "\n"
        "Zeitraumbericht (--von und --bis): je Tag bestanden, nicht bestanden und nicht "
        "gemessen als Diagramm, die Gründe nicht bestandener Messungen, je Mitarbeiter "
        "Messungen, bestanden, nicht bestanden, letzte bestandene Messung und der Verlauf der "
        "Messwerte.\n"
        "\n"
        "Verbindung: --hostname, --username, --datenbank und das Passwort angeben, oder "
        "--einstellungen mit der Einstellungen.ini der Station (Angaben auf der Kommandozeile "
        "gehen vor). Der Benutzer braucht die Leserechte aus db/bericht-rechte.sql.\n"
        "\n"
        "Exit-Status: 0 Erfolg; 1 Verzeichnis oder Datei nicht schreibbar; 2 falscher "
        "Aufruf; 3 keine Verbindung zum Datenbankserver oder keine Leserechte."_s);
    const TVerbindungsoptionen verbindungsoptionen(u"Name der Datenbank."_s);
    const QCommandLineOption einstellungen(
        u"einstellungen"_s, u"Verbindung und Mandant aus der Einstellungen.ini der Station."_s,
        u"DATEI"_s);
    const QCommandLineOption mandant(u"mandant"_s,
                                     u"Mandant, dessen Tafel der Bericht zeigt (Vorgabe: der "
                                     "der Einstellungen, sonst keiner)."_s,
                                     u"NAME"_s);
    const QCommandLineOption tag(u"tag"_s, u"Tag des Berichts (Vorgabe: heute)."_s,
                                 u"JJJJ-MM-TT"_s);
    const QCommandLineOption von(u"von"_s, u"Erster Tag des Zeitraumberichts."_s, u"JJJJ-MM-TT"_s);
    const QCommandLineOption bis(u"bis"_s, u"Letzter Tag des Zeitraumberichts."_s, u"JJJJ-MM-TT"_s);
    const QCommandLineOption verzeichnis(u"o"_s,
                                         u"Verzeichnis für die Dateien (Vorgabe: das aktuelle)."_s,
                                         u"VERZEICHNIS"_s, u"."_s);
    const QCommandLineOption format(u"format"_s, u"pdf, csv oder pdf,csv (Vorgabe: beide)."_s,
                                    u"LISTE"_s, u"pdf,csv"_s);
    const QCommandLineOption version(u"version"_s, u"Versionsnummer anzeigen."_s);
    parser.addOptions(verbindungsoptionen.Alle() +
                      QList{einstellungen, mandant, tag, von, bis, verzeichnis, format, version});

    // A result means the run ends here with that status, e.g. after help output or a faulty
    // connection option.
    if (const std::optional<int> ende = verbindungsoptionen.Einlesen(
            parser, QCoreApplication::arguments(), aus, Fehlerausgabe()))
        return *ende;
    if (parser.isSet(version)) {
        aus << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << Qt::endl;
        return kErfolg;
    }

    QFile eingabe;
    // Standard input is handed to Zugang::Lesen along with the options and the settings file.
    eingabe.open(stdin, QIODevice::ReadOnly);
    std::optional<TZugang> ausAufruf =
        Zugang::Lesen(verbindungsoptionen, parser, einstellungen, eingabe, Fehlerausgabe());
    if (!ausAufruf)
        return kFalscheEingabe;
    TZugang zugang = *ausAufruf;
    // A tenant named on the command line overrides the one read by Zugang::Lesen.
    if (parser.isSet(mandant))
        zugang.Mandant = parser.value(mandant);

    const QStringList formate = parser.value(format).toLower().split(u',', Qt::SkipEmptyParts);
    const bool pdf = formate.contains(u"pdf"_s);
    const bool csv = formate.contains(u"csv"_s);
    // Each format may appear only once and nothing else is allowed: "pdf,csv" has 2 entries for 1
    // + 1 and passes, "pdf,pdf" has 2 entries for 1 and fails, "pdf,xls" likewise; case is ignored
    // and empty entries such as a trailing comma are dropped.
    if ((!pdf && !csv) || formate.size() != static_cast<qsizetype>(pdf) + csv) {
        Fehlerausgabe() << "--format kennt pdf und csv: " << parser.value(format) << Qt::endl;
        return kFalscheEingabe;
    }
    QDate berichtstag = QDate::currentDate();
    if (parser.isSet(tag)) {
        const std::optional<QDate> gelesen = Datum(parser.value(tag), u"tag"_s);
        if (!gelesen)
            return kFalscheEingabe;
        berichtstag = *gelesen;
    }
    // Either bound alone is enough to mean a period report, so a lone --von or --bis is reported
    // as an error rather than ignored.
    const bool zeitraum = parser.isSet(von) || parser.isSet(bis);
    QDate erster;
    QDate letzter;
    if (zeitraum) {
        if (!parser.isSet(von) || !parser.isSet(bis) || parser.isSet(tag)) {
            Fehlerausgabe() << "Ein Zeitraum braucht --von und --bis, ohne --tag." << Qt::endl;
            return kFalscheEingabe;
        }
        const std::optional<QDate> a = Datum(parser.value(von), u"von"_s);
        const std::optional<QDate> b = Datum(parser.value(bis), u"bis"_s);
        if (!a || !b)
            return kFalscheEingabe;
        if (*b < *a) {
            Fehlerausgabe() << "--bis liegt vor --von." << Qt::endl;
            return kFalscheEingabe;
        }
        // bis may lie exactly three years after von; one day later is refused.
        if (a->addYears(kLaengsterZeitraumJahre) < *b) {
            Fehlerausgabe() << "Der Zeitraum ist länger als " << kLaengsterZeitraumJahre
                            << " Jahre; bitte in kürzeren Zeiträumen berichten." << Qt::endl;
            return kFalscheEingabe;
        }
        erster = *a;
        letzter = *b;
    }

    // Checked before the database is asked, so a wrong directory costs no report run.
    const QString ziel = parser.value(verzeichnis);
    const QFileInfo zielInfo(ziel);
    // A missing directory and one without write rights get different messages but the same exit
    // status.
    if (!zielInfo.isDir() || !zielInfo.isWritable()) {
        Fehlerausgabe() << "Das Verzeichnis " << ziel
                        << (zielInfo.isDir() ? " ist nicht beschreibbar." : " gibt es nicht.")
                        << Qt::endl;
        return kNichtGeschrieben;
    }

    // Declared outside the try block so the reports survive into the output phase below.
    TDBVerbindung verbindung;
    TTagesbericht tagesbericht;
    TZeitraumbericht zeitraumbericht;
    if (!Zugang::Verbinden(verbindung, zugang, Fehlerausgabe()))
        return kKeineVerbindung;
    try {
        TBerichtsdaten daten(verbindung);
        if (zeitraum)
            zeitraumbericht = ZeitraumberichtErstellen(daten, zugang.Mandant, erster, letzter);
        else
            tagesbericht = TagesberichtErstellen(daten, zugang.Mandant, berichtstag);
    } catch (const EDatenbankfehler& fehler) {
        // Connected, so a refusal now is the statement's, unless the link itself broke.
        if (fehler.Nummer() == Serverfehler::kTabelleVerboten ||
            fehler.Nummer() == Serverfehler::kSpalteVerboten) {
            Fehlerausgabe() << "Keine Leserechte: " << fehler.Meldung()
                            << "\nDer Benutzer braucht die Rechte aus db/bericht-rechte.sql."
                            << Qt::endl;
        } else if (fehler.Nummer() >= kErsterClientfehler) {
            Fehlerausgabe() << "Verbindung unterbrochen: "
                            << Startmeldung::Verbindungsursache(fehler.Nummer()) << '\n'
                            << Startmeldung::Detail(fehler) << Qt::endl;
        } else {
            Fehlerausgabe() << "Abfrage abgewiesen: Der Datenbankserver hat eine Abfrage des "
                               "Berichts nicht ausgeführt.\n"
                            << Startmeldung::Detail(fehler) << Qt::endl;
        }
        return kKeineVerbindung;
    } catch (const EFehler& fehler) {
        Fehlerausgabe() << "Bericht nicht erstellt: " << fehler.Anzeige() << Qt::endl;
        return kKeineVerbindung;
    }

    // The creation time and the program name with its version go into the title block of the PDF.
    const TErstellung erstellung{QDateTime::currentDateTime(),
                                 QCoreApplication::applicationName() + u' ' +
                                     QCoreApplication::applicationVersion()};
    try {
        if (csv) {
            // One CSV file per table of the chosen report; whatever Csv::Schreiben returns is
            // printed, one line per table.
            for (const TTabelle& tabelle :
                 zeitraum ? Tabellen(zeitraumbericht) : Tabellen(tagesbericht))
                aus << Csv::Schreiben(tabelle, ziel) << Qt::endl;
        }
        if (pdf && zeitraum) {
            // The name holds both days of the period, so a second run for the same period replaces
            // the earlier file.
            const QString pfad = QDir(ziel).filePath(u"zeitraum-%1-%2.pdf"_s.arg(
                erster.toString(u"yyyy-MM-dd"_s), letzter.toString(u"yyyy-MM-dd"_s)));
            ZeitraumberichtPdf(zeitraumbericht, erstellung, pfad);
            aus << pfad << Qt::endl;
        } else if (pdf) {
            // One file name per report day: a later run for the same day replaces the earlier
            // report.
            const QString pfad = QDir(ziel).filePath(
                u"tagesbericht-%1.pdf"_s.arg(berichtstag.toString(u"yyyy-MM-dd"_s)));
            TagesberichtPdf(tagesbericht, erstellung, pfad);
            aus << pfad << Qt::endl;
        }
    } catch (const EFehler& fehler) {
        // Any write error of CSV or PDF ends the run with kNichtGeschrieben; files written before
        // it stay.
        Fehlerausgabe() << fehler.Meldung() << Qt::endl;
        return kNichtGeschrieben;
    }
    return kErfolg;
}
