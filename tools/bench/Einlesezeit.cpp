/*
 * Measures how long importing an employee list takes against a fresh MySQL-family database, and
 * sets each time beside a floor for the same work. Neu generates n people, optionally with photos,
 * and writes them as CSV. It then times parsing plus the matching into an empty schema. Its floor
 * reinserts the rows that import wrote, using plain multi-row INSERTs into a second schema, and
 * both schemas are checked by table checksums. Unveraendert imports the list once, then times a
 * second run of the same list, requires it to write nothing, and takes one SELECT of the compared
 * rows as its floor. Both methods create their databases through the admin connection, drop them
 * at the end, and throw std::runtime_error when a check fails.
 */
#include "Einlesezeit.h"

#include "Abgleich.h"
#include "DBVerbindung.h"
#include "Handyfotos.h"
#include "Mitarbeiterliste.h"
#include "Rohclient.h"
#include "Uhr.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Personalnummern count up from here, so person i gets 100001 + i, e.g. "100001" for the first.
constexpr int kErstePersonalnummer = 100001;
// About fifty people a department, as the large company has, and no more departments than it.
constexpr int kJeAbteilung = 50;
constexpr int kAbteilungen = 200;
// Rows per statement up to this size: round trips no longer count, and a statement stays well
// below the server's max_allowed_packet (16 MB by default) with a photo row more.
constexpr qsizetype kAnweisungsbytes = 4 * 1024 * 1024;

// Both names are dropped and recreated on each run, so any database by these names on the server
// is lost.
const QString kDatenbank = u"BENCH_EINLESEN"_s;
const QString kBodenDatenbank = u"BENCH_EINLESEN_BODEN"_s;

// Every table the import writes; the same checksums mean the same rows.
const QByteArray kPruefsummen = "CHECKSUM TABLE MITARBEITER, KONTAKTDATEN, VORGABEN_ABTEILUNG, "
                                "VORGABEN_ANREDE, VORGABEN_TITEL";

// The rows the matching compares a list with, as it reads them.
const QByteArray kVergleichszeilen =
    "SELECT M.MITARBEITER_ID, M.PERSONALNUMMER, M.ABTEILUNG_ID, M.GELOESCHT, M.INAKTIV, "
    "M.LOGINNAME, MD5(M.FOTO) AS FOTO_MD5, K.KONTAKTDATEN_ID AS KONTAKT, K.NACHNAME, K.VORNAME, "
    "K.ANREDE_ID, K.TITEL_ID FROM MITARBEITER M LEFT JOIN KONTAKTDATEN K ON K.KONTAKTDATEN_ID = "
    "M.KONTAKTDATEN_ID WHERE M.MITARBEITER_ID > 1";

// Converts a nanosecond difference from Uhr::JetztNs into seconds, e.g. 1 500 000 000 ns gives
// 1.5.
double Sekunden(qint64 ns)
{
    return double(ns) / 1e9;
}

// A list as an HR system exports it: every column, names with umlauts, titles now and then, a
// few people inactive.
std::vector<TListenzeile> Personen(int n)
{
    static const QStringList nachnamen{
        u"Müller"_s,  u"Schmidt"_s,  u"Schneider"_s, u"Fischer"_s, u"Weber"_s,
        u"Meyer"_s,   u"Wagner"_s,   u"Becker"_s,    u"Schulz"_s,  u"Hoffmann"_s,
        u"Schäfer"_s, u"Koch"_s,     u"Bauer"_s,     u"Richter"_s, u"Klein"_s,
        u"Wolf"_s,    u"Schröder"_s, u"Neumann"_s,   u"Schwarz"_s, u"Zimmermann-Krüger"_s};
    static const QStringList vornamen{u"Jonas"_s, u"Anna"_s,   u"Lukas"_s,  u"Marie"_s,
                                      u"Felix"_s, u"Lena"_s,   u"Paul"_s,   u"Sophie"_s,
                                      u"Emil"_s,  u"Hannah"_s, u"Jürgen"_s, u"Zoë"_s};
    // One department per 50 people, at least one and at most 200: n = 120 gives 2, n = 20 gives 0
    // clamped to 1, n = 20000 gives 400 clamped to 200.
    const int abteilungen = std::clamp(n / kJeAbteilung, 1, kAbteilungen);
    std::vector<TListenzeile> zeilen(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        TListenzeile& z = zeilen[static_cast<size_t>(i)];
        // Row numbers start at 2 for the first person.
        z.Zeile = i + 2;
        z.Personalnummer = QString::number(kErstePersonalnummer + i);
        // Stepping by 7 through 20 surnames visits all 20 before repeating, since 7 and 20 share
        // no factor.
        z.Nachname = nachnamen[(i * 7) % nachnamen.size()];
        z.Vorname = vornamen[i % vornamen.size()];
        // Departments cycle and are zero-padded to three digits: with 2 departments, i = 0 gives
        // "Abteilung 001" and i = 1 gives "Abteilung 002".
        z.Abteilung = u"Abteilung %1"_s.arg(1 + i % abteilungen, 3, 10, QLatin1Char('0'));
        z.Anrede = i % 2 == 0 ? u"Herr"_s : u"Frau"_s;
        // Every 20th person has a title, and every 50th (i = 49, 99, ...) is inactive.
        z.Titel = i % 20 == 0 ? u"Dr."_s : QString();
        z.Inaktiv = i % 50 == 49;
    }
    return zeilen;
}

// A deep copy: the checksums outlive their result.
QList<QByteArray> Pruefsummen(TRohverbindung& db)
{
    const TRohergebnis ergebnis = db.Abfrage(kPruefsummen);
    const int spalte = ergebnis.Spalte("Checksum");
    QList<QByteArray> summen;
    for (const QList<QByteArray>& zeile : ergebnis.Zeilen)
        summen.append(QByteArray(zeile.value(spalte).constData(), zeile.value(spalte).size()));
    // One entry per table in the fixed order of kPruefsummen, so two lists compare equal element
    // by element only if every table matches.
    return summen;
}

struct TTabelle
{
    QByteArray Name;
    TRohergebnis Zeilen;
};

// What the import added to the fresh schema: its seeded rows have key 1 (KONTAKTDATEN has none).
std::vector<TTabelle> GeschriebeneZeilen(TRohverbindung& db)
{
    // SELECT * keeps each table's columns in server order, which Einfuegen reuses for its column
    // list. KONTAKTDATEN comes before MITARBEITER, which joins to it in kVergleichszeilen.
    const std::pair<const char*, const char*> auswahl[] = {
        {"VORGABEN_ABTEILUNG", "ABTEILUNG_ID > 1"},
        {"VORGABEN_ANREDE", "ANREDE_ID > 1"},
        {"VORGABEN_TITEL", "TITEL_ID > 1"},
        {"KONTAKTDATEN", "TRUE"},
        {"MITARBEITER", "MITARBEITER_ID > 1"}};
    std::vector<TTabelle> tabellen;
    for (const auto& [name, bedingung] : auswahl) {
        tabellen.push_back(
            {name, db.Abfrage(QByteArray("SELECT * FROM ") + name + " WHERE " + bedingung)});
    }
    return tabellen;
}

// The floor: the rows by multi-row INSERTs in one transaction, statements built from the values
// in memory.
void Einfuegen(TRohverbindung& db, const std::vector<TTabelle>& tabellen)
{
    QByteArray anweisung;
    // Leaves room for overshoot: a flush only happens before a row is appended, so the last row
    // can push a statement past kAnweisungsbytes.
    anweisung.reserve(2 * kAnweisungsbytes);
    db.Ausfuehren("START TRANSACTION");
    for (const TTabelle& tabelle : tabellen) {
        const QByteArray kopf =
            "INSERT INTO " + tabelle.Name + " (" + tabelle.Zeilen.Spalten.join(", ") + ") VALUES ";
        const int foto = tabelle.Zeilen.Spalte("FOTO");
        for (const QList<QByteArray>& zeile : tabelle.Zeilen.Zeilen) {
            // Flushing before the row keeps every sent statement non-empty and near 4 MB plus at
            // most one row.
            if (anweisung.size() >= kAnweisungsbytes) {
                db.Ausfuehren(anweisung);
                anweisung.resize(0);
            }
            // An empty buffer starts a fresh INSERT with this table's header; otherwise the row is
            // appended as another VALUES tuple.
            anweisung += anweisung.isEmpty() ? kopf : QByteArray(", ");
            anweisung += '(';
            for (int i = 0; i < zeile.size(); ++i) {
                if (i > 0)
                    anweisung += ", ";
                // Literal appends the value as an SQL literal; the flag marks the value of the
                // FOTO column.
                db.Literal(anweisung, zeile[i], i == foto);
            }
            anweisung += ')';
        }
        // Sending the rest at each table's end keeps a statement from carrying rows of two tables
        // under one header.
        if (!anweisung.isEmpty()) {
            db.Ausfuehren(anweisung);
            anweisung.resize(0);
        }
    }
    // Only the COMMIT makes the rows durable, so the floor's timing includes it.
    db.Ausfuehren("COMMIT");
}

void Pruefen(bool gut, const std::string& was)
{
    if (!gut)
        throw std::runtime_error(was);
}

void PruefeErgebnis(const TAbgleichErgebnis& e, const std::string& lauf)
{
    // All matching errors go into one exception, joined by " | " and prefixed with the run's name.
    if (!e.Fehler.isEmpty())
        throw std::runtime_error(lauf + ": " + e.Fehler.join(u" | "_s).toStdString());
}

} // namespace

TEinlesezeit::TEinlesezeit(TRohverbindung& verwaltung, TZugangswerte zugang, QByteArray schema,
                           std::function<void(const QString&)> fortschritt)
    : FVerwaltung(verwaltung), FZugang(std::move(zugang)), FSchema(std::move(schema)),
      FFortschritt(std::move(fortschritt))
{}

TZugangswerte TEinlesezeit::Zugang(const QString& datenbank) const
{
    // Copies the stored access values and changes only the database name.
    TZugangswerte zugang = FZugang;
    zugang.Datenbank = datenbank;
    return zugang;
}

void TEinlesezeit::NeueDatenbank(const QString& name)
{
    // Dropping first means a run aborted by a failed check, which leaves its databases behind,
    // does not block the next one.
    Entfernen(name);
    FVerwaltung.Ausfuehren("CREATE DATABASE `" + name.toUtf8() + "` CHARACTER SET utf8mb4");
    TRohverbindung db(FZugang.Server, FZugang.Port, FZugang.Benutzer, FZugang.Passwort, name);
    // Each database gets the same schema script, which the checksum comparison in Neu relies on.
    db.Skript(FSchema);
}

void TEinlesezeit::Entfernen(const QString& name)
{
    FVerwaltung.Ausfuehren("DROP DATABASE IF EXISTS `" + name.toUtf8() + "`");
}

TEinlesezahl TEinlesezeit::Neu(int n, const QString& fotoverzeichnis, QSize fotogroesse)
{
    TEinlesezahl zahl;
    zahl.Personen = n;
    const std::vector<TListenzeile> personen = Personen(n);
    TAbgleichOptionen optionen;
    if (!fotoverzeichnis.isEmpty()) {
        optionen.Fotoverzeichnis =
            QDir(fotoverzeichnis)
                .filePath(u"%1x%2"_s.arg(fotogroesse.width()).arg(fotogroesse.height()));
        QStringList namen;
        for (const TListenzeile& z : personen)
            namen.append(z.Personalnummer);
        zahl.FotoBytes =
            Handyfotos::Bereitstellen(optionen.Fotoverzeichnis, namen, fotogroesse, FFortschritt);
        zahl.Fotos = n;
        // Read once before: the figure is the import's work, not the disk's.
        for (const QString& name : namen) {
            QFile datei(QDir(optionen.Fotoverzeichnis).filePath(name + u".jpg"_s));
            if (datei.open(QIODevice::ReadOnly))
                datei.readAll();
        }
    }
    // The CSV is built before timing, so only parsing it counts.
    const QByteArray csv = Mitarbeiterliste::Schreiben(personen);

    FFortschritt(
        u"Einlesen: %1 Mitarbeiter%2"_s.arg(n).arg(zahl.Fotos > 0 ? u" mit Fotos"_s : QString()));
    NeueDatenbank(kDatenbank);
    {
        // The scoped connection is closed before the floor starts.
        TDBVerbindung verbindung;
        Einstellen(verbindung, Zugang(kDatenbank));
        verbindung.SetConnected(true);
        // The measured span covers parsing the CSV and the matching; Liste holds the parsing part
        // alone.
        const qint64 beginn = Uhr::JetztNs();
        const TMitarbeiterliste liste = Mitarbeiterliste::Lesen(csv, u"bench.csv"_s);
        const qint64 gelesen = Uhr::JetztNs();
        const TAbgleichErgebnis ergebnis = Abgleich::Abgleichen(verbindung, liste, optionen);
        const qint64 ende = Uhr::JetztNs();
        zahl.Sekunden = Sekunden(ende - beginn);
        zahl.Liste = Sekunden(gelesen - beginn);
        PruefeErgebnis(ergebnis, "Einlesen");
        // Every person must be new, and with photos each photo must be stored, or the figure would
        // time less work.
        Pruefen(ergebnis.Geschrieben && ergebnis.Neu == n && ergebnis.Fotos == zahl.Fotos,
                "Einlesen: nicht alle Mitarbeiter und Fotos geschrieben");
    }

    FFortschritt(u"Boden: dieselben Zeilen per INSERT"_s);
    TRohverbindung quelle(FZugang.Server, FZugang.Port, FZugang.Benutzer, FZugang.Passwort,
                          kDatenbank);
    // The written rows are read before the clock starts, so the floor times only the inserts.
    const std::vector<TTabelle> tabellen = GeschriebeneZeilen(quelle);
    NeueDatenbank(kBodenDatenbank);
    {
        TRohverbindung ziel(FZugang.Server, FZugang.Port, FZugang.Benutzer, FZugang.Passwort,
                            kBodenDatenbank);
        const qint64 beginn = Uhr::JetztNs();
        Einfuegen(ziel, tabellen);
        zahl.Boden = Sekunden(Uhr::JetztNs() - beginn);
        // Equal checksums across all five tables show that the INSERTs rebuilt exactly what the
        // import wrote.
        Pruefen(Pruefsummen(ziel) == Pruefsummen(quelle),
                "Boden des Einlesens: andere Zeilen als das Einlesen");
    }
    // Reached only if every check passed; a thrown check leaves both databases until the next
    // NeueDatenbank.
    Entfernen(kBodenDatenbank);
    Entfernen(kDatenbank);
    return zahl;
}

TEinlesezahl TEinlesezeit::Unveraendert(int n)
{
    TEinlesezahl zahl;
    zahl.Personen = n;
    const QByteArray csv = Mitarbeiterliste::Schreiben(Personen(n));
    FFortschritt(u"Einlesen: %1 Mitarbeiter, zweiter Lauf"_s.arg(n));
    NeueDatenbank(kDatenbank);
    {
        TDBVerbindung verbindung;
        Einstellen(verbindung, Zugang(kDatenbank));
        verbindung.SetConnected(true);
        // The first, untimed run fills the empty schema without photos, since {} leaves the
        // options at their defaults.
        const TAbgleichErgebnis erster =
            Abgleich::Abgleichen(verbindung, Mitarbeiterliste::Lesen(csv, u"bench.csv"_s), {});
        PruefeErgebnis(erster, "Erster Lauf");
        Pruefen(erster.Geschrieben && erster.Neu == n, "Erster Lauf: nicht alle geschrieben");

        TRohverbindung roh(FZugang.Server, FZugang.Port, FZugang.Benutzer, FZugang.Passwort,
                           kDatenbank);
        // Checksums taken before the second run prove afterwards that it changed no row.
        const QList<QByteArray> vorher = Pruefsummen(roh);
        const qint64 beginn = Uhr::JetztNs();
        const TMitarbeiterliste liste = Mitarbeiterliste::Lesen(csv, u"bench.csv"_s);
        const qint64 gelesen = Uhr::JetztNs();
        const TAbgleichErgebnis zweiter = Abgleich::Abgleichen(verbindung, liste, {});
        const qint64 ende = Uhr::JetztNs();
        zahl.Sekunden = Sekunden(ende - beginn);
        zahl.Liste = Sekunden(gelesen - beginn);
        PruefeErgebnis(zweiter, "Zweiter Lauf");
        // An unchanged list must match every person as unchanged and write nothing at all.
        Pruefen(!zweiter.Geschrieben && zweiter.Neu == 0 && zweiter.Geaendert == 0 &&
                    zweiter.Unveraendert == n && Pruefsummen(roh) == vorher,
                "Zweiter Lauf einer unveränderten Liste hat geschrieben");

        const qint64 boden = Uhr::JetztNs();
        // The floor is the single read of the rows the matching compares, timed alone.
        const TRohergebnis zeilen = roh.Abfrage(kVergleichszeilen);
        zahl.Boden = Sekunden(Uhr::JetztNs() - boden);
        // MITARBEITER_ID > 1 skips the seeded row, so exactly the n imported people must come
        // back.
        Pruefen(zeilen.Zeilen.size() == n, "Boden des zweiten Laufs: nicht alle Mitarbeiter");
    }
    Entfernen(kDatenbank);
    return zahl;
}
