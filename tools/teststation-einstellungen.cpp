// Settings tool: writes a complete, valid Einstellungen.ini from plain values, or checks one,
// and tries the connection the station would make with it.
// The station itself only deciphers, so every settings file is prepared here.
#include "AsciiGross.h"
#include "DBAbfrage.h"
#include "DBFehler.h"
#include "DBVerbindung.h"
#include "Einstellungen.h"
#include "EinstellungenErstellen.h"
#include "Entschluesseln.h"
#include "Serverliste.h"
#include "Startmeldung.h"
#include "Verbindungsoptionen.h"
#include "Zugangswerte.h"
#include "Zutritt.h"
#include "uFehler.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <QTextStream>

#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Exit statuses as the help text lists them: 0 for success; 1 for an invalid file or a write that
// failed; 3 for a valid file with no connection. Status 2, a wrong call, is shared with
// TVerbindungsoptionen.
constexpr int kErfolg = 0;
constexpr int kPruefungFehlgeschlagen = 1;
constexpr int kFalscheEingabe = TVerbindungsoptionen::kFalscheEingabe;
constexpr int kKeineVerbindung = 3;

// A single stderr stream for the whole run, created on first use; each message is flushed by
// Qt::endl.
QTextStream& Fehlerausgabe()
{
    static QTextStream strom(stderr);
    return strom;
}

// Connects as the station's data module does (TFDM::MitDB_Verbinden): the same values,
// deciphered the same way, so a success here means the station gets in too.
int VerbindungPruefen(const TDBEinstellungen& db)
{
    // Builds the connection from the file's values through ZugangAus and Einstellen, then asks for
    // VERSION(). The server's answer shows the query really ran, not merely that the link opened.
    // An empty cipher name is reported as an unencrypted link.
    TDBVerbindung verbindung;
    Einstellen(verbindung, ZugangAus(db));
    // Any exception from connecting or from the query lands in one of the two handlers, and both
    // end with status 3.
    try {
        verbindung.SetConnected(true);
        TDBAbfrage version(verbindung, u"quVersion"_s);
        version.SQL().Add(u"SELECT VERSION()"_s);
        version.Open();
        const QString cipher = verbindung.Verschluesselung();
        QTextStream(stdout) << "Verbindung hergestellt, Server-Version: "
                            << version.Fields(0).AsString() << '\n'
                            << "Verbunden über: " << verbindung.Verbindungsweg() << '\n'
                            << (cipher.isEmpty() ? u"Verschlüsselt: nein"_s
                                                 : u"Verschlüsselt: ja (TLS, %1)"_s.arg(cipher))
                            << Qt::endl;
        return kErfolg;
    } catch (const EDatenbankfehler& fehler) {
        // Worded as the station's own message at start, so both name the same cause.
        Fehlerausgabe() << "Keine Verbindung: " << Startmeldung::Verbindungsursache(fehler.Nummer())
                        << '\n'
                        << Startmeldung::Detail(fehler) << Qt::endl;
    } catch (const EFehler& fehler) {
        Fehlerausgabe() << "Keine Verbindung: " << fehler.Anzeige() << Qt::endl;
    }
    return kKeineVerbindung;
}

// Checks the file in the order the station depends on it. Each check prints its reason and returns
// 1 at the first failure, so later checks only ever see values the earlier ones passed. Only a
// file that passes every check goes on to the optional connection test.
int Pruefen(const QString& pfad, bool verbinden)
{
    QTextStream aus(stdout);
    // Checked first, so that a wrong path is reported as a missing file.
    if (!QFile::exists(pfad)) {
        Fehlerausgabe() << "Datei nicht gefunden: " << pfad << Qt::endl;
        return kPruefungFehlgeschlagen;
    }
    const TIniDatei ini(pfad);
    TDBEinstellungen db;
    TMenuWerte menu;
    try {
        LeseEinstellungen(ini, db, menu);
    } catch (const EFehler& fehler) {
        Fehlerausgabe() << "Nicht lesbar: " << fehler.Anzeige() << Qt::endl;
        return kPruefungFehlgeschlagen;
    }
    // Completeness is checked before port, hostname and hash; the message names all seven required
    // values.
    if (!EinstellungenVollstaendig(db)) {
        Fehlerausgabe() << "Unvollständig: Username, Passwort, Hostname, Port, DB_Name, "
                           "Protokoll und MD5-Hash müssen gesetzt sein."
                        << Qt::endl;
        return kPruefungFehlgeschlagen;
    }
    // The file reads fine with such a port, but no connection can be made with it.
    if (db.Server_Port < 1 || db.Server_Port > 65535) {
        Fehlerausgabe() << "Port " << db.Server_Port
                        << " liegt nicht zwischen 1 und 65535: die Station kann sich so nicht "
                           "verbinden."
                        << Qt::endl;
        return kPruefungFehlgeschlagen;
    }
    // The hostname is stored enciphered. It is deciphered with the station's start key before it
    // is checked against the server list, just as the station would use it.
    const QString hostname = Entschluesseln(db.Server_Hostname, kStartSchluessel);
    if (const QString fehler = Serverliste::Fehler(hostname); !fehler.isEmpty()) {
        Fehlerausgabe() << fehler << Qt::endl;
        return kPruefungFehlgeschlagen;
    }
    // Printed before the hash check, so even a damaged file shows which server and database it is
    // for. The password is never printed.
    aus << "Hostname:  " << hostname << Qt::endl
        << "Username:  " << Entschluesseln(db.Server_User, kStartSchluessel) << Qt::endl
        << "Port:      " << db.Server_Port << Qt::endl
        << "Datenbank: " << AsciiGross(db.Server_DB) << Qt::endl;
    // The hash is compared with the enciphered values as stored. A file whose values were edited
    // by hand fails here even when each value reads fine.
    if (!IntegritaetStimmt(db)) {
        Fehlerausgabe() << "Der MD5-Hash passt nicht zu den verschlüsselten Werten: "
                           "die Station meldet die Datei als beschädigt."
                        << Qt::endl;
        return kPruefungFehlgeschlagen;
    }
    // A PIN that does not decipher to digits can never be typed: the kiosk could not be ended.
    if (!menu.Beenden_PIN().isEmpty() &&
        !PinGueltig(Entschluesseln(menu.Beenden_PIN(), kStartSchluessel))) {
        Fehlerausgabe() << "Beenden_PIN ist keine verschlüsselte PIN aus 4 bis 12 Ziffern: "
                           "die Station ließe sich nicht beenden."
                        << Qt::endl;
        return kPruefungFehlgeschlagen;
    }
    // The station keeps the reader on for such a value, which is not what the site asked for.
    if (const QString fehler = AusweisleserFehler(AusweisleserWert(ini)); !fehler.isEmpty()) {
        Fehlerausgabe() << fehler << Qt::endl;
        return kPruefungFehlgeschlagen;
    }
    // The station runs with such values, but not with the journal the site asked for.
    const QStringList journalFehler = JournalEinstellungsfehler(ini);
    if (!journalFehler.isEmpty()) {
        for (const QString& fehler : journalFehler)
            Fehlerausgabe() << fehler << Qt::endl;
        Fehlerausgabe() << "Die Station nimmt dafür die Vorgabe." << Qt::endl;
        return kPruefungFehlgeschlagen;
    }
    // The journal line appears only when it differs from the defaults, that is a directory set or
    // a day count other than kJournalTageVorgabe.
    if (!db.Journal_Verzeichnis.isEmpty() || db.Journal_Aufbewahrung_Tage != kJournalTageVorgabe)
        aus << "Journal:   "
            << (db.Journal_Verzeichnis.isEmpty() ? u"Standardverzeichnis"_s
                                                 : db.Journal_Verzeichnis)
            << ", weitergeleitete Einträge " << db.Journal_Aufbewahrung_Tage << " Tage" << Qt::endl;
    // A gate whose values the station cannot use stays shut, or opens longer than asked.
    QStringList zutrittFehler;
    // LeseZutritt fills zutrittFehler alongside its result; any entry at all makes the check fail,
    // and every entry is printed.
    const TZutrittEinstellungen zutritt = LeseZutritt(ini, &zutrittFehler);
    if (!zutrittFehler.isEmpty()) {
        for (const QString& fehler : zutrittFehler)
            Fehlerausgabe() << fehler << Qt::endl;
        return kPruefungFehlgeschlagen;
    }
    // A Zutritt line appears only when an output is configured; without one the station has no
    // gate.
    if (zutritt.Ausgang)
        aus << "Zutritt:   " << zutritt.Ausgang->Text() << ", Impuls " << zutritt.Impuls_ms
            << " ms, Gültigkeit " << zutritt.Gueltigkeit.Text() << ", Modus "
            << ZutrittsmodusText(zutritt.Modus) << Qt::endl;
    // An empty Server_TLS_CA means the system's certificate authorities are used.
    if (db.Server_TLS)
        aus << "TLS:       an, Zertifikat geprüft gegen "
            << (db.Server_TLS_CA.isEmpty() ? u"die CAs des Systems"_s : db.Server_TLS_CA)
            << Qt::endl;
    aus << "Die Datei ist gültig." << Qt::endl;
    // The connection is tried only after the file has proved valid, so status 3 always means a
    // valid file and an unreachable or refusing server.
    return verbinden ? VerbindungPruefen(db) : kErfolg;
}

// The station would read this text back exactly as written: checked before anything is written.
void PruefeErgebnis(const QString& text)
{
    // Parses the finished text from its UTF-8 bytes through TIniDatei::AusBytes, the same reader
    // Pruefen uses. Any failure is thrown as EFehler, which main turns into status 2 before
    // anything is written.
    TDBEinstellungen db;
    TMenuWerte menu;
    LeseEinstellungen(TIniDatei::AusBytes(text.toUtf8()), db, menu);
    if (!EinstellungenVollstaendig(db) || !IntegritaetStimmt(db))
        throw EFehler(u"EUngueltigerWert"_s,
                      u"Die Werte ergeben keine gültige Datei (ein Wert lautet \"ERROR\"?)."_s);
}

// The replacement keeps the owner and group of the file it replaces (the mode stays anyway), so
// a file readable only by the kiosk user's group stays readable after a rewrite. Where that is
// not allowed, the writer's own remain, as for any new file.
void BehalteEigentuemer(const QString& pfad, QSaveFile& neu)
{
#ifdef Q_OS_UNIX
    // Nothing happens when stat fails, for example when there is no old file. When changing both
    // owner and group is refused, the group alone is tried; its result is ignored, so the file
    // ends up with the old group or keeps the writer's own.
    struct stat alt;
    if (::stat(QFile::encodeName(pfad).constData(), &alt) == 0 &&
        ::fchown(neu.handle(), alt.st_uid, alt.st_gid) != 0) {
        // Not permitted for another owner: at least the group, when the writer belongs to it.
        [[maybe_unused]] const int ergebnis =
            ::fchown(neu.handle(), static_cast<uid_t>(-1), alt.st_gid);
    }
#else
    // Off Unix the file keeps whatever owner and group the system gives it.
    Q_UNUSED(pfad);
    Q_UNUSED(neu);
#endif
}

// The file holds the credentials: a new one is for its owner alone, and the administrator
// widens that on purpose (e.g. 0640 for the kiosk user's group). Set before anything is written.
bool Schreiben(const QString& ziel, const QByteArray& inhalt)
{
    // Whether the file is new has to be known before QSaveFile opens it. A new file gets 0600
    // before its first byte; a replaced file keeps its owner and group through BehalteEigentuemer.
    const bool neu = !QFileInfo::exists(ziel);
    QSaveFile datei(ziel);
    bool geschrieben = datei.open(QIODevice::WriteOnly);
    if (geschrieben) {
        if (neu)
            geschrieben = datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        else
            BehalteEigentuemer(ziel, datei);
    }
    // A short write counts as a failure: write must return exactly inhalt.size() before commit is
    // tried. Once geschrieben is false, commit is never called, and the uncommitted QSaveFile
    // leaves the target as it was.
    geschrieben = geschrieben && datei.write(inhalt) == inhalt.size() && datei.commit();
    if (!geschrieben)
        Fehlerausgabe() << "Kann nicht schreiben: " << ziel << " (" << datei.errorString() << ")"
                        << Qt::endl;
    return geschrieben;
}

// A regular file behind the descriptor loses the rights of group and others; a pipe or a
// terminal is left as it is.
void NurFuerDenEigentuemer(int deskriptor)
{
#ifdef Q_OS_UNIX
    // Mode 0644 becomes 0600. A file that is already 0600, as well as a pipe or a terminal, is
    // skipped; a failure of fchmod is ignored.
    struct stat info;
    if (::fstat(deskriptor, &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) [[maybe_unused]]
        const int ergebnis = ::fchmod(deskriptor, info.st_mode & ~mode_t(S_IRWXG | S_IRWXO));
#else
    Q_UNUSED(deskriptor);
#endif
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef Q_OS_UNIX
    // Whatever this tool creates holds credentials: its owner's alone from the first byte.
    ::umask(0077);
#endif
    // umask 0077 is set above before anything is opened, so even QSaveFile's temporary file and a
    // file the shell did not create start out as owner-only.
    QCoreApplication anwendung(argc, argv);
    QCoreApplication::setApplicationName(u"teststation-einstellungen"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(TS_PROJEKTVERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Erstellt eine gültige Einstellungen.ini für die Teststation Personenerdung "
        "(Zugangsdaten verschlüsselt, MD5-Hash berechnet) oder prüft eine vorhandene.\n"
        "\n"
        "Schreiben: --hostname, --username, --datenbank und das Passwort angeben; die Datei "
        "geht nach -o DATEI oder auf die Standardausgabe. Eine neue Datei erhält die Rechte "
        "0600 (nur für ihren Eigentümer), eine ersetzte behält Eigentümer, Gruppe und Rechte.\n"
        "\n"
        "Prüfen: --pruefen DATEI prüft die Datei so, wie die Station sie beim Start liest.\n"
        "\n"
        "Verbindung: --verbindung-pruefen verbindet sich danach (nach --pruefen oder nach dem "
        "Schreiben mit -o) mit den Werten der Datei so wie die Station und gibt die Version des "
        "Datenbankservers aus, sonst dessen Fehler mit Nummer.\n"
        "\n"
        "Exit-Status: 0 Erfolg; 1 Datei ungültig oder nicht schreibbar; 2 falscher Aufruf, "
        "nichts geschrieben; 3 Datei gültig, aber keine Verbindung zum Datenbankserver."_s);
    // Here the help text marks the database name as required, and Vollstaendig enforces the
    // connection values below.
    const TVerbindungsoptionen verbindungsoptionen(u"Name der Datenbank (Pflicht)."_s);
    const QCommandLineOption leeresPasswort(
        u"leeres-passwort"_s,
        u"Der Datenbankbenutzer hat kein Passwort (sonst ist ein leeres Passwort ein Fehler)."_s);
    // Options given with a default value, such as protokoll, com, menu and willkommen, always
    // yield a value. Options without a default yield an empty string when absent.
    const QCommandLineOption protokoll(u"protokoll"_s, u"Protokoll (Vorgabe TCP)."_s,
                                       u"PROTOKOLL"_s, u"TCP"_s);
    const QCommandLineOption com(u"com"_s,
                                 u"Nummer der seriellen Schnittstelle (Vorgabe 1, "
                                 "0 = Auswahl beim Messen)."_s,
                                 u"NR"_s, u"1"_s);
    const QCommandLineOption geraet(u"geraet"_s,
                                    u"Gerätepfad der Schnittstelle, z. B. /dev/ttyUSB0 "
                                    "(statt der COM-Nummer)."_s,
                                    u"PFAD"_s);
    const QCommandLineOption mandant(u"mandant"_s, u"Name des Mandanten."_s, u"NAME"_s);
    const QCommandLineOption beendenPin(
        u"beenden-pin"_s,
        u"PIN aus 4 bis 12 Ziffern, nach der die Station vor dem Beenden fragt (verschlüsselt "
        "gespeichert; ohne diese Option fragt sie nicht)."_s,
        u"PIN"_s);
    const QCommandLineOption beendenPinStdin(
        u"beenden-pin-stdin"_s,
        u"Die PIN von der Standardeingabe lesen (eine Zeile; nach der Passwortzeile, wenn auch "
        "--passwort-stdin gesetzt ist), damit sie in keiner Befehlszeile steht."_s);
    const QCommandLineOption menu(u"menu"_s, u"Abteilungsknöpfe im Menü: 6 oder 12 (Vorgabe)."_s,
                                  u"6|12"_s, u"12"_s);
    const QCommandLineOption willkommen(u"willkommen"_s,
                                        u"Text der Willkommensseite (Vorgabe "
                                        "\"Herzlich Willkommen.\")."_s,
                                        u"TEXT"_s, u"Herzlich Willkommen."_s);
    const QCommandLineOption ausweisleser(
        u"ausweisleser"_s,
        u"an oder aus: ob eine Ausweisnummer, die ein Ausweisleser als Tastatur tippt, die "
        "Messung startet (Vorgabe an)."_s,
        u"an|aus"_s);
    const QCommandLineOption journalVerzeichnis(
        u"journal-verzeichnis"_s,
        u"Absoluter Pfad des Verzeichnisses für das Journal der Station (Vorgabe: "
        "Zustandsverzeichnis des Benutzers)."_s,
        u"VERZEICHNIS"_s);
    const QCommandLineOption journalTage(
        u"journal-tage"_s,
        u"Tage, die das Journal weitergeleitete Einträge behält: 1 bis 3650 (Vorgabe 30)."_s,
        u"N"_s);
    const QCommandLineOption uhrToleranz(
        u"uhr-toleranz"_s,
        u"Minuten, die die Uhr der Station von der des Datenbankservers abweichen darf, bevor "
        "die Station es meldet: 1 bis 1440 (Vorgabe 2)."_s,
        u"N"_s);
    const QCommandLineOption tls(
        u"tls"_s,
        u"an oder aus: die Verbindung zum Datenbankserver mit TLS verschlüsseln, sein Zertifikat "
        "und seinen Namen prüfen (Vorgabe aus)."_s,
        u"an|aus"_s);
    const QCommandLineOption tlsCa(
        u"tls-ca"_s,
        u"Absoluter Pfad der CA-Datei (PEM), gegen die das Zertifikat des Servers geprüft wird "
        "(Vorgabe: die des Systems)."_s,
        u"DATEI"_s);
    const QCommandLineOption ausgang(
        u"ausgang"_s,
        u"Ausgang der Tür oder des Drehkreuzes ([Zutritt]): modbus-tcp://HOST[:PORT]/EINHEIT/"
        "SPULE, seriell:GERAET oder befehl:PROGRAMM (absoluter Pfad). Ohne: keine Tür."_s,
        u"AUSGANG"_s);
    const QCommandLineOption impuls(
        u"impuls-ms"_s,
        u"Millisekunden, die der Ausgang nach einer bestandenen Messung offen bleibt: 100 bis "
        "60000 (Vorgabe 3000)."_s,
        u"N"_s);
    const QCommandLineOption relaisEin(
        u"relais-ein"_s,
        u"Bytes in Hex, die ein serielles Relais einschalten (Vorgabe A0 01 01 A2)."_s, u"HEX"_s);
    const QCommandLineOption relaisAus(
        u"relais-aus"_s,
        u"Bytes in Hex, die ein serielles Relais ausschalten (Vorgabe A0 01 00 A1)."_s, u"HEX"_s);
    const QCommandLineOption gueltigkeit(
        u"gueltigkeit"_s,
        u"Wie lange eine bestandene Messung gilt: tag (Vorgabe, der Kalendertag), "
        "schicht:HH:MM,HH:MM,… (bis zum nächsten Schichtbeginn) oder stunden:N."_s,
        u"REGEL"_s);
    const QCommandLineOption zutrittsmodus(
        u"zutrittsmodus"_s,
        u"jede_messung (Vorgabe: die Tür öffnet nur direkt nach einer bestandenen Messung) oder "
        "gueltiger_test (ein Ausweis öffnet sie, solange die letzte Messung gilt)."_s,
        u"MODUS"_s);
    // A single-letter option, so it is written -o DATEI; its absence sends the text to standard
    // output.
    const QCommandLineOption ausgabe(u"o"_s, u"In DATEI schreiben statt auf die Standardausgabe."_s,
                                     u"DATEI"_s);
    const QCommandLineOption pruefen(u"pruefen"_s,
                                     u"DATEI prüfen: gibt Host, Benutzer und Datenbank aus; "
                                     "Status 0 nur, wenn die Station sie annimmt."_s,
                                     u"DATEI"_s);
    const QCommandLineOption verbindungPruefen(
        u"verbindung-pruefen"_s,
        u"Mit --pruefen oder -o: danach mit den Werten der Datei zum Datenbankserver verbinden "
        "und seine Version ausgeben, sonst seinen Fehler; Status 0 nur bei Erfolg."_s);
    const QCommandLineOption version(u"version"_s, u"Versionsnummer anzeigen."_s);
    // The shared connection options are added first and the tool's own options after them, so all
    // of them are parsed in one pass.
    parser.addOptions(verbindungsoptionen.Alle());
    parser.addOptions({leeresPasswort,
                       protokoll,
                       com,
                       geraet,
                       mandant,
                       beendenPin,
                       beendenPinStdin,
                       menu,
                       willkommen,
                       ausweisleser,
                       journalVerzeichnis,
                       journalTage,
                       uhrToleranz,
                       tls,
                       tlsCa,
                       ausgang,
                       impuls,
                       relaisEin,
                       relaisAus,
                       gueltigkeit,
                       zutrittsmodus,
                       ausgabe,
                       pruefen,
                       verbindungPruefen,
                       version});

    QTextStream aus(stdout);
    // As in the employee tool: a returned value is the exit status to end with.
    if (const std::optional<int> ende = verbindungsoptionen.Einlesen(
            parser, QCoreApplication::arguments(), aus, Fehlerausgabe()))
        return *ende;
    if (parser.isSet(version)) {
        aus << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << Qt::endl;
        return kErfolg;
    }
    // Read once, then used by both the --pruefen path and the -o path.
    const bool verbinden = parser.isSet(verbindungPruefen);
    // --pruefen takes precedence: every option for writing a file is ignored here, and no password
    // is read.
    if (parser.isSet(pruefen))
        return Pruefen(parser.value(pruefen), verbinden);
    // Without a file its report would end up inside the settings text on standard output.
    if (verbinden && !parser.isSet(ausgabe)) {
        Fehlerausgabe() << "--verbindung-pruefen braucht --pruefen DATEI oder -o DATEI."
                        << Qt::endl;
        return kFalscheEingabe;
    }

    // Only the connection values required for writing are checked here; the values of the tool's
    // own options are checked when the text is built.
    if (!verbindungsoptionen.Vollstaendig(parser, {}, Fehlerausgabe()))
        return kFalscheEingabe;

    TKlarEinstellungen werte;
    werte.Hostname = parser.value(verbindungsoptionen.Hostname);
    // Refused hosts end the run before standard input is opened for the password.
    if (const QString fehler = Serverliste::Fehler(werte.Hostname); !fehler.isEmpty()) {
        Fehlerausgabe() << fehler << Qt::endl;
        return kFalscheEingabe;
    }
    werte.Username = parser.value(verbindungsoptionen.Username);
    // Both PIN options at once are refused, so it is never unclear which of the two PINs would be
    // stored.
    if (parser.isSet(beendenPin) && parser.isSet(beendenPinStdin)) {
        Fehlerausgabe() << "--beenden-pin schließt --beenden-pin-stdin aus." << Qt::endl;
        return kFalscheEingabe;
    }
    // Standard input is opened once and shared: Kennwort may read the password line from it first,
    // and then the PIN line is read, in the order the help text gives.
    QFile eingabe;
    if (!eingabe.open(stdin, QIODevice::ReadOnly))
        return kFalscheEingabe;
    // An explicitly empty password excludes both ways of giving one; in that case werte.Passwort
    // stays empty.
    if (parser.isSet(leeresPasswort)) {
        if (parser.isSet(verbindungsoptionen.Passwort) ||
            parser.isSet(verbindungsoptionen.PasswortStdin)) {
            Fehlerausgabe() << "--leeres-passwort schließt --passwort und --passwort-stdin aus."
                            << Qt::endl;
            return kFalscheEingabe;
        }
    } else {
        werte.Passwort = verbindungsoptionen.Kennwort(parser, eingabe);
        // A forgotten password would otherwise give a file that the server refuses.
        if (werte.Passwort.isEmpty()) {
            Fehlerausgabe() << "Kein Passwort angegeben (--passwort oder --passwort-stdin); "
                               "für einen Datenbankbenutzer ohne Passwort --leeres-passwort "
                               "angeben."
                            << Qt::endl;
            return kFalscheEingabe;
        }
    }
    bool zahl = false;
    // "abc" is refused with status 2; only the conversion to a number is checked here.
    werte.Port = parser.value(verbindungsoptionen.Port).toInt(&zahl);
    if (!zahl) {
        Fehlerausgabe() << "--port ist keine Zahl: " << parser.value(verbindungsoptionen.Port)
                        << Qt::endl;
        return kFalscheEingabe;
    }
    werte.Datenbank = parser.value(verbindungsoptionen.Datenbank);
    werte.Protokoll = parser.value(protokoll);
    werte.COM = parser.value(com);
    // "0", meaning a choice at measuring, and "3" pass; "-1" and "x" are refused.
    if (werte.COM.toInt(&zahl) < 0 || !zahl) {
        Fehlerausgabe() << "--com ist keine Schnittstellennummer: " << werte.COM << Qt::endl;
        return kFalscheEingabe;
    }
    werte.Geraet = parser.value(geraet);
    werte.Mandant = parser.value(mandant);
    werte.BeendenPin = parser.value(beendenPin);
    if (parser.isSet(beendenPinStdin)) {
        // Reads a single line. Every trailing CR and LF is chopped, so "1234\r\n" becomes "1234",
        // while spaces stay. An empty line or end of input leaves nothing, which is refused.
        QByteArray zeile = eingabe.readLine();
        while (zeile.endsWith('\n') || zeile.endsWith('\r'))
            zeile.chop(1);
        werte.BeendenPin = QString::fromUtf8(zeile);
        if (werte.BeendenPin.isEmpty()) {
            Fehlerausgabe() << "--beenden-pin-stdin: keine PIN auf der Standardeingabe."
                            << Qt::endl;
            return kFalscheEingabe;
        }
    }
    // The remaining values are handed over as text, as given. An option given without a default
    // and left out arrives empty.
    werte.Menu = parser.value(menu);
    werte.Willkommen = parser.value(willkommen);
    werte.JournalVerzeichnis = parser.value(journalVerzeichnis);
    werte.JournalTage = parser.value(journalTage);
    werte.UhrToleranz = parser.value(uhrToleranz);
    werte.Tls = parser.value(tls);
    werte.TlsCa = parser.value(tlsCa);
    werte.Ausweisleser = parser.value(ausweisleser);
    werte.Ausgang = parser.value(ausgang);
    werte.ImpulsMs = parser.value(impuls);
    werte.RelaisEin = parser.value(relaisEin);
    werte.RelaisAus = parser.value(relaisAus);
    werte.Gueltigkeit = parser.value(gueltigkeit);
    werte.Zutrittsmodus = parser.value(zutrittsmodus);

    // Builds the text and then reads it back. An EFehler from either step ends the run with status
    // 2 and nothing written.
    QString text;
    try {
        text = ErstelleEinstellungsText(werte);
        PruefeErgebnis(text);
    } catch (const EFehler& fehler) {
        Fehlerausgabe() << fehler.Meldung() << Qt::endl;
        return kFalscheEingabe;
    }

    // Without -o the text goes to standard output. There the shell, not this tool, may have
    // created the file.
    if (!parser.isSet(ausgabe)) {
        // Standard output redirected into a file the shell created for everyone to read: the
        // credentials' file is its owner's alone before its first byte, as with -o.
        NurFuerDenEigentuemer(STDOUT_FILENO);
        // The text is written as raw UTF-8 bytes through stdio, not through the QTextStream used
        // for messages, so no conversion touches it.
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        return kErfolg;
    }
    // The target named with -o; a failed write gives status 1, as the help text says.
    const QString ziel = parser.value(ausgabe);
    if (!Schreiben(ziel, text.toUtf8()))
        return kPruefungFehlgeschlagen;
    // Read back from the file as the station reads it, not from the values given here.
    return verbinden ? Pruefen(ziel, true) : kErfolg;
}
