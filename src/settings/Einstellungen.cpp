// Keys, defaults and order of the settings file.
#include "Einstellungen.h"

#include "Integritaet.h"
#include "uFehler.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Default for every required [DB_Server] key. FehlendeEinstellungen compares against it, so a file
// that literally holds "ERROR" also counts as missing.
const QString kFehlt = u"ERROR"_s;

// The station (LeseEinstellungen) and the check (JournalEinstellungsfehler) both read the raw
// value through these helpers with an empty default, so both judge exactly the same text.
QString JournalVerzeichnisWert(const TIniDatei& ini)
{
    return ini.ReadString(u"Journal"_s, u"Verzeichnis"_s, QString());
}

QString JournalTageWert(const TIniDatei& ini)
{
    return ini.ReadString(u"Journal"_s, u"Aufbewahrung_Tage"_s, QString());
}

QString UhrToleranzWert(const TIniDatei& ini)
{
    return ini.ReadString(u"DB_Server"_s, u"Uhr_Toleranz_Minuten"_s, QString());
}

} // namespace

QString EinstellungsDatei(const QString& programmVerzeichnis)
{
    return QDir(programmVerzeichnis).filePath(u"Einstellungen.ini"_s);
}

void LeseEinstellungen(const TIniDatei& ini, TDBEinstellungen& db, TMenuWerte& menu)
{
    const QString personenerdung = u"Personenerdung"_s;
    const QString server = u"DB_Server"_s;
    const QString menuAbschnitt = u"Menu"_s;

    // Each value is stored the moment it is read. If a later line throws, the fields already
    // filled keep their new values.
    db.COM_Port = ini.ReadString(personenerdung, u"COM"_s, u"1"_s);
    db.Geraet = ini.ReadString(personenerdung, u"Geraet"_s, QString());
    db.Server_User = ini.ReadString(server, u"Username"_s, kFehlt);
    db.Server_Passwort = ini.ReadString(server, u"Passwort"_s, kFehlt);
    db.Server_Hostname = ini.ReadString(server, u"Hostname"_s, kFehlt);
    // A missing Port reads as "0", which FehlendeEinstellungen reports. A non-numeric Port throws
    // out of StrToInt here and stops the function.
    db.Server_Port = StrToInt(ini.ReadString(server, u"Port"_s, u"0"_s));
    db.Server_DB = ini.ReadString(server, u"DB_Name"_s, kFehlt);
    db.Server_Protocol = ini.ReadString(server, u"Protokoll"_s, kFehlt);
    db.Server_MD5Hash = ini.ReadString(server, u"MD5-Hash"_s, kFehlt);
    // Menu values stay text. Anzahl_Abteilungen falls back to "12" and Werbung_Welcome to the
    // greeting.
    menu.setMenu_AnzAbteilungen(ini.ReadString(menuAbschnitt, u"Anzahl_Abteilungen"_s, u"12"_s));
    menu.setMandant(ini.ReadString(menuAbschnitt, u"Mandant"_s, QString()));
    menu.setWerbung_Welcome(
        ini.ReadString(menuAbschnitt, u"Werbung_Welcome"_s, u"Herzlich Willkommen."_s));
    menu.setBeenden_PIN(ini.ReadString(menuAbschnitt, u"Beenden_PIN"_s, QString()));
    // Only a plain "aus" switches the reader off; anything else the check tool reports.
    menu.setAusweisleser(AusweisleserWert(ini).compare(u"aus"_s, Qt::CaseInsensitive) != 0);

    // A site's mistake here must not keep the station from measuring: the default stands in.
    const QString verzeichnis = JournalVerzeichnisWert(ini);
    // Example: Verzeichnis=journal is relative, so the check returns a message and the field
    // becomes empty, which means the default state directory.
    db.Journal_Verzeichnis =
        JournalVerzeichnisFehler(verzeichnis).isEmpty() ? verzeichnis : QString();
    const QString tage = JournalTageWert(ini);
    // StrToInt is only reached after JournalTageFehler accepted the text, so it cannot throw here.
    // Example: "0" is below kJournalTageMin, giving 30. "abc" fails conversion inside the check,
    // also giving 30.
    db.Journal_Aufbewahrung_Tage =
        tage.isEmpty() || !JournalTageFehler(tage).isEmpty() ? kJournalTageVorgabe : StrToInt(tage);
    const QString tls = ini.ReadString(server, u"TLS"_s, QString()).trimmed();
    // Empty means off, "aus" in any case means off. Every other value, "an" or a typo alike,
    // switches TLS on.
    db.Server_TLS = !tls.isEmpty() && tls.compare(u"aus"_s, Qt::CaseInsensitive) != 0;
    // Stored unchecked; only TlsCaFehler, through the check tool, tests the path.
    db.Server_TLS_CA = ini.ReadString(server, u"TLS_CA"_s, QString()).trimmed();
    const QString toleranz = UhrToleranzWert(ini);
    // Same pattern as the journal days. Example: "1441" exceeds kUhrToleranzMax, so the field gets
    // 2.
    db.Uhr_Toleranz_Minuten = toleranz.isEmpty() || !UhrToleranzFehler(toleranz).isEmpty()
                                  ? kUhrToleranzVorgabe
                                  : StrToInt(toleranz);
}

bool EinstellungenVollstaendig(const TDBEinstellungen& db)
{
    return FehlendeEinstellungen(db).isEmpty();
}

QStringList FehlendeEinstellungen(const TDBEinstellungen& db)
{
    QStringList fehlend;
    // Flags a key only when its value equals kFehlt exactly.
    const auto pruefe = [&fehlend](const QString& wert, const QString& schluessel) {
        if (wert == kFehlt)
            fehlend << schluessel;
    };
    pruefe(db.Server_User, u"Username"_s);
    pruefe(db.Server_Passwort, u"Passwort"_s);
    pruefe(db.Server_Hostname, u"Hostname"_s);
    // Port is checked by number, not by kFehlt. The list keeps the file's key order, so messages
    // come out in that order.
    if (db.Server_Port == 0)
        fehlend << u"Port"_s;
    pruefe(db.Server_DB, u"DB_Name"_s);
    pruefe(db.Server_Protocol, u"Protokoll"_s);
    pruefe(db.Server_MD5Hash, u"MD5-Hash"_s);
    return fehlend;
}

QString AusweisleserWert(const TIniDatei& ini)
{
    // Shared by LeseEinstellungen and the tool's checks, so both see the same raw value.
    return ini.ReadString(u"Menu"_s, u"Ausweisleser"_s, QString());
}

QString AusweisleserFehler(const QString& wert)
{
    // Accepts empty (reader stays on), "an" or "aus" in any letter case. Anything else yields a
    // message quoting the value.
    if (wert.isEmpty() || wert.compare(u"an"_s, Qt::CaseInsensitive) == 0 ||
        wert.compare(u"aus"_s, Qt::CaseInsensitive) == 0)
        return QString();
    return u"Ausweisleser im Abschnitt [Menu] ist weder \"an\" noch \"aus\": \"%1\""_s.arg(wert);
}

QString JournalVerzeichnisFehler(const QString& wert)
{
    // A relative path would depend on the directory the station happens to start in.
    if (wert.isEmpty() || QDir::isAbsolutePath(wert))
        return QString();
    return u"Verzeichnis im Abschnitt [Journal] ist kein absoluter Pfad: \"%1\""_s.arg(wert);
}

QString JournalTageFehler(const QString& wert)
{
    if (wert.isEmpty())
        return QString();
    try {
        const qint32 tage = StrToInt(wert);
        // Bounds are inclusive: "3650" passes, "3651" gets the range message.
        if (tage >= kJournalTageMin && tage <= kJournalTageMax)
            return QString();
        return u"Aufbewahrung_Tage im Abschnitt [Journal] liegt nicht zwischen %1 und %2: %3"_s
            .arg(kJournalTageMin)
            .arg(kJournalTageMax)
            .arg(wert);
    } catch (const EUmwandlungsfehler&) {
        // A conversion failure gets its own message, distinct from the range one.
        return u"Aufbewahrung_Tage im Abschnitt [Journal] ist keine ganze Zahl: \"%1\""_s.arg(wert);
    }
}

QString UhrToleranzFehler(const QString& wert)
{
    if (wert.isEmpty())
        return QString();
    try {
        const qint32 minuten = StrToInt(wert);
        // Both a conversion failure and an out-of-range number fall through to the single message
        // below.
        if (minuten >= kUhrToleranzMin && minuten <= kUhrToleranzMax)
            return QString();
    } catch (const EUmwandlungsfehler&) {
    }
    return u"Uhr_Toleranz_Minuten im Abschnitt [DB_Server] ist keine ganze Zahl von %1 bis %2: "
           "\"%3\""_s.arg(kUhrToleranzMin)
               .arg(kUhrToleranzMax)
               .arg(wert);
}

QString TlsFehler(const QString& wert)
{
    if (wert.isEmpty() || wert.compare(u"an"_s, Qt::CaseInsensitive) == 0 ||
        wert.compare(u"aus"_s, Qt::CaseInsensitive) == 0)
        return QString();
    // The message says the station encrypts, because LeseEinstellungen turns such a value into TLS
    // on.
    return u"TLS im Abschnitt [DB_Server] ist weder \"an\" noch \"aus\": \"%1\" (die Station "
           "verschlüsselt)"_s.arg(wert);
}

QString TlsCaFehler(const QString& wert)
{
    if (wert.isEmpty())
        return QString();
    // Checks go in order: empty passes, then absolute path, then a readable regular file. The last
    // test asks the file system at call time.
    if (!QDir::isAbsolutePath(wert))
        return u"TLS_CA im Abschnitt [DB_Server] ist kein absoluter Pfad: \"%1\""_s.arg(wert);
    if (!QFileInfo(wert).isFile() || !QFileInfo(wert).isReadable())
        return u"TLS_CA im Abschnitt [DB_Server] ist keine lesbare Datei: \"%1\""_s.arg(wert);
    return QString();
}

QStringList JournalEinstellungsfehler(const TIniDatei& ini)
{
    // Messages come in a fixed order: Verzeichnis, Tage, Uhr_Toleranz, TLS, TLS_CA. The TLS values
    // are trimmed exactly as LeseEinstellungen trims them.
    QStringList fehler{
        JournalVerzeichnisFehler(JournalVerzeichnisWert(ini)),
        JournalTageFehler(JournalTageWert(ini)), UhrToleranzFehler(UhrToleranzWert(ini)),
        TlsFehler(ini.ReadString(u"DB_Server"_s, u"TLS"_s, QString()).trimmed()),
        TlsCaFehler(ini.ReadString(u"DB_Server"_s, u"TLS_CA"_s, QString()).trimmed())};
    // Checks that passed return empty strings; removing them leaves only real messages.
    fehler.removeAll(QString());
    return fehler;
}

bool IntegritaetStimmt(const TDBEinstellungen& db)
{
    // Recomputes the integrity value from the three credentials as stored (still enciphered) and
    // compares it with MD5-Hash. Editing any one of them by hand makes this false.
    return Integritaetswert(db.Server_User, db.Server_Passwort, db.Server_Hostname) ==
           db.Server_MD5Hash;
}
