// Reads the station's settings file as the station does and lays the command line over it.
#include "Zugang.h"

#include "DBFehler.h"
#include "DBVerbindung.h"
#include "Einstellungen.h"
#include "Startmeldung.h"
#include "Verbindungsoptionen.h"
#include "uFehler.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace Zugang {
namespace {

// Each failure writes one line to fehler and gives nullopt. A missing file is reported on its own,
// before any attempt to read it.
std::optional<TZugang> AusEinstellungen(const QString& pfad, QTextStream& fehler)
{
    if (!QFile::exists(pfad)) {
        fehler << "Datei nicht gefunden: " << pfad << Qt::endl;
        return std::nullopt;
    }
    TDBEinstellungen db;
    TMenuWerte menu;
    try {
        // Fills both the database settings and the menu values, which supply the tenant. A read
        // error is shown with its display text.
        LeseEinstellungen(TIniDatei(pfad), db, menu);
    } catch (const EFehler& f) {
        fehler << "Nicht lesbar: " << pfad << ": " << f.Anzeige() << Qt::endl;
        return std::nullopt;
    }
    // Both a missing value and a failed integrity check give the same message, which points to the
    // tool that names the reason.
    if (!EinstellungenVollstaendig(db) || !IntegritaetStimmt(db)) {
        fehler << pfad
               << " ist unvollständig oder beschädigt (teststation-einstellungen "
                  "--pruefen nennt den Grund)."
               << Qt::endl;
        return std::nullopt;
    }
    // Server, port, database and the deciphered credentials come from ZugangAus, and the tenant
    // comes from the menu values.
    return TZugang{ZugangAus(db), menu.Mandant()};
}

} // namespace

std::optional<TZugang> Lesen(const TVerbindungsoptionen& optionen, const QCommandLineParser& parser,
                             const QCommandLineOption& einstellungen, QIODevice& eingabe,
                             QTextStream& fehler)
{
    TZugang zugang;
    // File first, then command-line options override single fields.
    if (parser.isSet(einstellungen)) {
        const std::optional<TZugang> ausDatei =
            AusEinstellungen(parser.value(einstellungen), fehler);
        if (!ausDatei)
            return std::nullopt;
        zugang = *ausDatei;
        if (parser.isSet(optionen.Hostname))
            zugang.Server = parser.value(optionen.Hostname);
        if (parser.isSet(optionen.Port))
            zugang.Port = parser.value(optionen.Port).toInt();
        if (parser.isSet(optionen.Datenbank))
            zugang.Datenbank = parser.value(optionen.Datenbank);
        // The station's own user has few rights: a tool's own user is named here.
        if (parser.isSet(optionen.Username)) {
            zugang.Benutzer = parser.value(optionen.Username);
            // A password is asked for only together with --username, so the file's password stays
            // with the file's user.
            zugang.Passwort = optionen.Kennwort(parser, eingabe);
        }
    } else {
        if (!optionen.Vollstaendig(parser, {}, fehler))
            return std::nullopt;
        zugang.Server = parser.value(optionen.Hostname);
        // toInt gives 0 for text that is not a number, and the range check below then rejects it.
        zugang.Port = parser.value(optionen.Port).toInt();
        zugang.Benutzer = parser.value(optionen.Username);
        zugang.Passwort = optionen.Kennwort(parser, eingabe);
        zugang.Datenbank = parser.value(optionen.Datenbank);
    }
    // This check covers both paths. For example, "--port abc" becomes 0 and is rejected here.
    if (zugang.Port < 1 || zugang.Port > 65535) {
        fehler << "--port ist keine Portnummer: " << parser.value(optionen.Port) << Qt::endl;
        return std::nullopt;
    }
    return zugang;
}

bool Verbinden(TDBVerbindung& verbindung, const TZugang& zugang, QTextStream& fehler)
{
    // The access values go into the connection before connecting, and SetConnected throws when the
    // server cannot be reached.
    Einstellen(verbindung, zugang);
    try {
        verbindung.SetConnected(true);
        return true;
    } catch (const EFehler& f) {
        // Only database errors carry a number that chooses the cause. Any other error passes 0.
        const auto* db = dynamic_cast<const EDatenbankfehler*>(&f);
        fehler << "Keine Verbindung: " << Startmeldung::Verbindungsursache(db ? db->Nummer() : 0)
               << '\n'
               << Startmeldung::Detail(f) << Qt::endl;
        return false;
    }
}

} // namespace Zugang
