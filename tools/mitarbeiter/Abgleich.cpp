// The import's matching and writing: plan first (reads only), then one transaction through the
// contact model's save, then the same plan once more, which must find nothing left to do.
#include "Abgleich.h"

#include "DBAbfrage.h"
#include "DBFehler.h"
#include "DBVerbindung.h"
#include "Fotoaufbereitung.h"
#include "uFehler.h"
#include "uGlobal.h"
#include "uKontakt.h"
#include "uMeldung.h"
#include "ufdmDB_Key.h"
#include "ufdmKontakt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace Abgleich {
namespace {

// Photos kept in memory between planning and writing; beyond this they are decoded once more
// when written, so that a list of many thousand photos does not hold them all at once.
constexpr qint64 kFotospeicher = 256 * 1024 * 1024;

// The database stores flags as "J" and "N".
QString JN(bool wert)
{
    return wert ? u"J"_s : u"N"_s;
}

// A person as the database holds them.
struct TPerson
{
    int Id = 0;
    QString Personalnummer;
    QString Nachname;
    QString Vorname;
    int Abteilung_ID = 0;
    int Anrede_ID = 0;
    int Titel_ID = 0;
    // True when the LEFT JOIN found a contact row. Without one, the person cannot be loaded
    // through TKontakt.
    bool Kontakt = false;
    bool Geloescht = false;
    bool Inaktiv = false;
    bool Gast = false;
    // A lower-case hex MD5 of the stored photo, compared with the digest FotosLesen computes from
    // the file.
    QByteArray FotoMd5;
};

// Reads every employee above the reserved key, deleted ones included, so the planner can re-admit
// them and avoid matching a number twice.
std::vector<TPerson> PersonenLesen(TDBAbfrage& qu)
{
    qu.SQL().SetText(
        u"SELECT M.MITARBEITER_ID, M.PERSONALNUMMER, M.ABTEILUNG_ID, M.GELOESCHT, M.INAKTIV, "
        u"M.LOGINNAME, MD5(M.FOTO) AS FOTO_MD5, K.KONTAKTDATEN_ID AS KONTAKT, K.NACHNAME, "
        u"K.VORNAME, K.ANREDE_ID, K.TITEL_ID FROM MITARBEITER M LEFT JOIN KONTAKTDATEN K ON "
        u"K.KONTAKTDATEN_ID = M.KONTAKTDATEN_ID WHERE M.MITARBEITER_ID > :Kein"_s);
    qu.ParamByName(u"Kein"_s).SetAsString(QString::number(kKeinMitarbeiter));
    qu.Open();
    std::vector<TPerson> personen;
    personen.reserve(static_cast<size_t>(qu.RecordCount()));
    // A NULL key counts as 0. A person without contact data therefore gets 0 for salutation and
    // title.
    const auto zahl = [&qu](const QString& name) {
        const TDBFeld feld = qu.FieldByName(name);
        return feld.IsNull() ? 0 : feld.AsInteger();
    };
    for (; !qu.Eof(); qu.Next()) {
        TPerson p;
        p.Id = zahl(u"MITARBEITER_ID"_s);
        p.Personalnummer = qu.FieldByName(u"PERSONALNUMMER"_s).AsString();
        p.Nachname = qu.FieldByName(u"NACHNAME"_s).AsString();
        p.Vorname = qu.FieldByName(u"VORNAME"_s).AsString();
        p.Abteilung_ID = zahl(u"ABTEILUNG_ID"_s);
        p.Anrede_ID = zahl(u"ANREDE_ID"_s);
        p.Titel_ID = zahl(u"TITEL_ID"_s);
        p.Kontakt = !qu.FieldByName(u"KONTAKT"_s).IsNull();
        p.Geloescht = qu.FieldByName(u"GELOESCHT"_s).AsString() == u"J";
        p.Inaktiv = qu.FieldByName(u"INAKTIV"_s).AsString() == u"J";
        // The station's rule for a guest account.
        p.Gast = qu.FieldByName(u"LOGINNAME"_s).AsString().startsWith(u"Gast"_s);
        // Lower-cased so that it compares equal to QCryptographicHash's toHex output for the same
        // bytes.
        p.FotoMd5 = qu.FieldByName(u"FOTO_MD5"_s).AsString().toLatin1().toLower();
        personen.push_back(std::move(p));
    }
    qu.Close();
    return personen;
}

// One of the lookup tables a list names by text. The server compares the texts, by the same
// collation as the board's statements, so "montage" finds "Montage" rather than a second one.
class TVorgabe
{
public:
    // All three lookups share one query object, and each call closes it before returning.
    TVorgabe(TDBAbfrage& qu, QString tabelle, QString schluessel, QString spalte)
        : FQu(qu), FTabelle(std::move(tabelle)), FSchluessel(std::move(schluessel)),
          FSpalte(std::move(spalte))
    {}

    struct TEintrag
    {
        // 0 while it is still to be created.
        int Id = 0;
        // Set only for departments, when the row found is deleted or inactive.
        bool Verborgen = false;
    };

    // Table and column names are the program's constants, never input.
    TEintrag Finden(const QString& text)
    {
        // Empty text means key 1, "none", with neither a query nor a cache entry.
        if (text.isEmpty())
            return {1, false};
        // The cache key is case-folded, matching the server's comparison, so "Montage" and
        // "montage" share one entry.
        const QString merker = text.toCaseFolded();
        if (const auto bekannt = FBekannt.constFind(merker); bekannt != FBekannt.cend())
            return *bekannt;
        // For departments, ORDER BY puts deleted rows after the others, then inactive rows, then
        // orders by key. For example, if "Montage" is key 5 and deleted and key 9 and active, key
        // 9 is taken. "> 1" keeps the "none" row from being matched.
        const bool abteilung = FTabelle == u"VORGABEN_ABTEILUNG";
        FQu.SQL().SetText(
            u"SELECT %1%4 FROM %2 WHERE %3 = :Text AND %1 > 1 ORDER BY %5%1 LIMIT 1"_s.arg(
                FSchluessel, FTabelle, FSpalte, abteilung ? u", GELOESCHT, INAKTIV"_s : QString(),
                abteilung ? u"GELOESCHT = \"J\", INAKTIV = \"J\", "_s : QString()));
        FQu.ParamByName(u"Text"_s).SetAsString(text);
        FQu.Open();
        TEintrag eintrag;
        if (!FQu.Eof()) {
            eintrag.Id = FQu.Fields(0).AsInteger();
            eintrag.Verborgen =
                abteilung && (FQu.Fields(1).AsString() == u"J" || FQu.Fields(2).AsString() == u"J");
        }
        FQu.Close();
        // Misses are cached too, with Id 0, so a department named in many rows is queried once.
        // Anlegen later overwrites the miss.
        FBekannt.insert(merker, eintrag);
        return eintrag;
    }

    // A new department is created visible, with GELOESCHT and INAKTIV set to "N". The key comes
    // from the insert.
    int Anlegen(const QString& text)
    {
        FQu.SQL().SetText(FTabelle == u"VORGABEN_ABTEILUNG"
                              ? u"INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG, GELOESCHT, INAKTIV) "
                                u"VALUES (:Text, \"N\", \"N\")"_s
                              : u"INSERT INTO %1 (%2) VALUES (:Text)"_s.arg(FTabelle, FSpalte));
        FQu.ParamByName(u"Text"_s).SetAsString(text);
        FQu.ExecSQL();
        const int id = static_cast<int>(FQu.InsertId());
        // A key of 1 or less means the table lacked its "none" row and handed out the reserved
        // key, which would mix this entry with "none".
        if (id <= 1) {
            throw EFehler(
                u"EVorgabe"_s,
                u"%1 hat keine Zeile mit dem Schlüssel 1 („keine“): Bitte die Datenbank "
                u"mit scripts/datenbank-einrichten (ohne --neu) aktualisieren."_s.arg(FTabelle));
        }
        // Later rows with the same text, in any letter case, reuse this key instead of inserting
        // again.
        FBekannt.insert(text.toCaseFolded(), {id, false});
        return id;
    }

private:
    TDBAbfrage& FQu;
    QString FTabelle;
    QString FSchluessel;
    QString FSpalte;
    QHash<QString, TEintrag> FBekannt;
};

struct TVorgaben
{
    // The three lookups and their caches live for one planning or one write. Abgleichen builds a
    // fresh set for the read-back.
    explicit TVorgaben(TDBAbfrage& qu)
        : Abteilung(qu, u"VORGABEN_ABTEILUNG"_s, u"ABTEILUNG_ID"_s, u"ABTEILUNG"_s),
          Anrede(qu, u"VORGABEN_ANREDE"_s, u"ANREDE_ID"_s, u"ANREDE"_s),
          Titel(qu, u"VORGABEN_TITEL"_s, u"TITEL_ID"_s, u"TITEL"_s)
    {}
    TVorgabe Abteilung;
    TVorgabe Anrede;
    TVorgabe Titel;
};

// A photo as the list's row gives it: the file, then its JPEG and digest once read.
struct TFoto
{
    QString Pfad;
    QByteArray Jpeg;
    QByteArray Md5;
    // Holds a missing file or a decode error. Jpeg and Md5 stay empty then, and the planner
    // rejects the row.
    QString Fehler;
};

// What the list asks of one person.
struct TSchritt
{
    // Points into the list, which must outlive the plan.
    const TListenzeile* Zeile = nullptr;
    // Null for a new person.
    const TPerson* Person = nullptr;
    TVorgabe::TEintrag Abteilung;
    TVorgabe::TEintrag Anrede;
    TVorgabe::TEintrag Titel;
    // Index into the photos, or -1.
    int Foto = -1;
    // INAKTIV is written: a new or returning person, or a changed Inaktiv column.
    bool Inaktiv = false;
    // Human-readable changes. An empty list means the row changes nothing and is not kept as a
    // step.
    QStringList Was;
};

struct TPlan
{
    std::vector<TSchritt> Schritte;
    // Points into the people vector passed to Planen, which must outlive the plan.
    std::vector<const TPerson*> Austritte;
    QStringList Fehler;
    QStringList Hinweise;
    int Unveraendert = 0;
    // The number of rows whose photo is new or differs from the stored one.
    int Fotos = 0;
    QStringList NeueAbteilungen;
};

QString Person(const TListenzeile& z)
{
    return u"Zeile %1: %2 %3, %4"_s.arg(z.Zeile).arg(z.Personalnummer, z.Nachname, z.Vorname);
}

QString Gequotet(const QString& text)
{
    return u"„"_s + text + u"“"_s;
}

// The photo file of a row: the one the list names, else <Personalnummer>.jpg or .png in any
// letter case. Empty when there is none to take.
QString Fotodatei(const TListenzeile& z, const QString& verzeichnis,
                  const QHash<QString, QString>& dateien, QString& fehler)
{
    if (!z.Foto.isEmpty()) {
        // An explicit file is taken relative to the directory. A missing file still gives its
        // path, with the error, so the row fails in planning instead of silently going without a
        // photo.
        const QString pfad = QDir(verzeichnis).filePath(z.Foto);
        if (!QFileInfo(pfad).isFile())
            fehler = u"Foto %1 nicht gefunden"_s.arg(pfad);
        return pfad;
    }
    // A number with a path separator is not looked up.
    if (z.Personalnummer.contains(u'/') || z.Personalnummer.contains(u'\\'))
        return {};
    // The first extension found wins, so with both 7.jpg and 7.png the .jpg is taken. The keys are
    // lower-cased file names, so "A7.JPG" is found for number "a7".
    for (const QString& endung : {u".jpg"_s, u".jpeg"_s, u".png"_s}) {
        if (const auto datei = dateien.constFind((z.Personalnummer + endung).toLower());
            datei != dateien.cend())
            return QDir(verzeichnis).filePath(*datei);
    }
    return {};
}

// Reads the photos on both cores; a failure is kept with its photo, not thrown.
void FotosLesen(std::vector<TFoto>& fotos)
{
    // Each photo is handled by exactly one worker. Catching inside the lambda keeps any EFehler
    // from leaving the worker.
    QtConcurrent::blockingMap(fotos, [](TFoto& foto) {
        try {
            foto.Jpeg = Fotoaufbereitung::AusDatei(foto.Pfad);
            foto.Md5 = QCryptographicHash::hash(foto.Jpeg, QCryptographicHash::Md5).toHex();
        } catch (const EFehler& fehler) {
            foto.Fehler = fehler.Meldung();
        }
    });
    // Unchanged photos are dropped by the planner; what is left stays within the budget.
}

// Writes nothing to the people. Lookups may query the database. The same function checks the
// result after writing.
TPlan Planen(const std::vector<TPerson>& personen, TVorgaben& vorgaben,
             const TMitarbeiterliste& liste, std::vector<TFoto>& fotos,
             const std::vector<int>& fotoVonZeile, const TAbgleichOptionen& optionen)
{
    TPlan plan;
    // Personalnummer → the people carrying it, active ones first.
    QHash<QString, std::vector<const TPerson*>> traeger;
    // People without a number are never matched by a row.
    for (const TPerson& p : personen) {
        if (!p.Personalnummer.isEmpty())
            traeger[p.Personalnummer].push_back(&p);
    }
    QSet<const TPerson*> gelistet;
    QSet<QString> neueAbteilungen;
    QHash<QString, bool> verborgeneAbteilungen;

    for (size_t i = 0; i < liste.Zeilen.size(); ++i) {
        const TListenzeile& z = liste.Zeilen[i];
        TSchritt s;
        s.Zeile = &z;
        // When some carriers are not deleted, only those count. Otherwise the deleted ones do,
        // which re-admits a leaver. For example, number 4711 held by deleted key 30 and active key
        // 52 gives 52, while two active carriers give an error.
        const std::vector<const TPerson*> kandidaten = traeger.value(z.Personalnummer);
        std::vector<const TPerson*> aktiv;
        for (const TPerson* p : kandidaten) {
            if (!p->Geloescht)
                aktiv.push_back(p);
        }
        const std::vector<const TPerson*>& wahl = aktiv.empty() ? kandidaten : aktiv;
        if (wahl.size() > 1) {
            QStringList schluessel;
            for (const TPerson* p : wahl)
                schluessel << QString::number(p->Id);
            plan.Fehler << u"%1, Zeile %2: Die Personalnummer %3 tragen in der Datenbank %4 "
                           u"Mitarbeiter (Schlüssel %5); bitte zuerst dort bereinigen."_s
                               .arg(liste.Datei)
                               .arg(z.Zeile)
                               .arg(z.Personalnummer)
                               .arg(wahl.size())
                               .arg(schluessel.join(u", "_s));
            // Skipped rows leave their person out of gelistet. Since any error blocks the write,
            // this cannot turn them into leavers.
            continue;
        }
        s.Person = wahl.empty() ? nullptr : wahl.front();
        if (s.Person && !s.Person->Kontakt) {
            plan.Fehler << u"%1, Zeile %2: Der Mitarbeiter mit der Personalnummer %3 (Schlüssel "
                           u"%4) hat keine Kontaktdaten und lässt sich nicht laden."_s
                               .arg(liste.Datei)
                               .arg(z.Zeile)
                               .arg(z.Personalnummer)
                               .arg(s.Person->Id);
            continue;
        }
        if (s.Person)
            gelistet.insert(s.Person);

        // Looked up for every row, even unchanged ones, because the key is compared below.
        s.Abteilung = vorgaben.Abteilung.Finden(z.Abteilung);
        // Id 0 means the department is not found and will be created at write time. The set lists
        // each text once.
        if (s.Abteilung.Id == 0)
            neueAbteilungen.insert(z.Abteilung);
        if (s.Abteilung.Verborgen)
            verborgeneAbteilungen.insert(z.Abteilung, true);
        // Without the column the entry stays at Id 0 and is neither compared nor written for
        // existing people.
        if (liste.MitAnrede)
            s.Anrede = vorgaben.Anrede.Finden(z.Anrede);
        if (liste.MitTitel)
            s.Titel = vorgaben.Titel.Finden(z.Titel);

        // fotoVonZeile is empty when no photo directory was given.
        const int f = fotoVonZeile.empty() ? -1 : fotoVonZeile[i];
        if (f >= 0 && !fotos[static_cast<size_t>(f)].Fehler.isEmpty()) {
            plan.Fehler << u"%1, Zeile %2: %3"_s.arg(liste.Datei)
                               .arg(z.Zeile)
                               .arg(fotos[static_cast<size_t>(f)].Fehler);
            continue;
        }
        // The photo counts as new for a new person, or when the digests differ. The same file
        // yields the same bytes and digest, so an unchanged photo is never rewritten.
        const bool fotoNeu =
            f >= 0 && (!s.Person || s.Person->FotoMd5 != fotos[static_cast<size_t>(f)].Md5);
        if (fotoNeu)
            s.Foto = f;

        if (!s.Person) {
            s.Was << u"neu"_s;
            // New people always get INAKTIV written from the list.
            s.Inaktiv = true;
        } else {
            const TPerson& p = *s.Person;
            if (p.Geloescht)
                s.Was << u"wieder aufgenommen"_s;
            if (p.Nachname != z.Nachname)
                s.Was << u"Nachname %1 → %2"_s.arg(Gequotet(p.Nachname), Gequotet(z.Nachname));
            if (p.Vorname != z.Vorname)
                s.Was << u"Vorname %1 → %2"_s.arg(Gequotet(p.Vorname), Gequotet(z.Vorname));
            if (p.Abteilung_ID != s.Abteilung.Id)
                s.Was << u"Abteilung → %1"_s.arg(Gequotet(z.Abteilung));
            if (liste.MitAnrede && p.Anrede_ID != s.Anrede.Id)
                s.Was << u"Anrede → %1"_s.arg(Gequotet(z.Anrede));
            if (liste.MitTitel && p.Titel_ID != s.Titel.Id)
                s.Was << u"Titel → %1"_s.arg(Gequotet(z.Titel));
            if (liste.MitInaktiv && p.Inaktiv != z.Inaktiv)
                s.Was << (z.Inaktiv ? u"inaktiv"_s : u"wieder aktiv"_s);
            // A leaver was set to INAKTIV "J" by Austritt, so re-admission writes the list's value
            // again.
            s.Inaktiv = p.Geloescht || (liste.MitInaktiv && p.Inaktiv != z.Inaktiv);
            if (fotoNeu)
                s.Was << u"Foto"_s;
        }
        if (fotoNeu)
            ++plan.Fotos;
        if (s.Was.isEmpty())
            ++plan.Unveraendert;
        else
            plan.Schritte.push_back(std::move(s));
    }

    // Only with the Austritte option. Every numbered, non-deleted, non-guest person that no valid
    // row matched leaves.
    if (optionen.Austritte) {
        for (const TPerson& p : personen) {
            // Guests and people without a number never come from an HR list.
            if (!p.Geloescht && !p.Gast && !p.Personalnummer.isEmpty() && !gelistet.contains(&p))
                plan.Austritte.push_back(&p);
        }
    }
    // A QSet has no fixed order, so sorting gives a stable report.
    plan.NeueAbteilungen = QStringList(neueAbteilungen.cbegin(), neueAbteilungen.cend());
    plan.NeueAbteilungen.sort(Qt::CaseInsensitive);
    // The hash holds each hidden department once, so each gets one hint.
    for (auto it = verborgeneAbteilungen.cbegin(); it != verborgeneAbteilungen.cend(); ++it) {
        plan.Hinweise << u"Die Abteilung %1 ist gelöscht oder inaktiv: ihre Mitarbeiter "
                         u"erscheinen auf keiner Tafel."_s.arg(Gequotet(it.key()));
    }
    return plan;
}

// Key 1 of every lookup means "none", and employee key 1 is nobody; without those rows a new
// person would get key 1, or a contact without a postcode would not be found.
void ReserviertePruefen(TDBAbfrage& qu, QStringList& fehler, QStringList& hinweise)
{
    struct TTabelle
    {
        QString Name;
        QString Schluessel;
    };
    // One SELECT returns one count per table, read below by the same index.
    const TTabelle tabellen[] = {
        {u"VORGABEN_ABTEILUNG"_s, u"ABTEILUNG_ID"_s},
        {u"VORGABEN_ANREDE"_s, u"ANREDE_ID"_s},
        {u"VORGABEN_TITEL"_s, u"TITEL_ID"_s},
        {u"VORGABEN_MA_ANG_STATUS"_s, u"MA_ANG_STATUS_ID"_s},
        {u"PLZ"_s, u"PLZ_ID"_s},
        {u"LAENDER"_s, u"LAND_ID"_s},
        {u"MITARBEITER"_s, u"MITARBEITER_ID"_s},
    };
    QStringList teile;
    for (const TTabelle& t : tabellen)
        teile << u"(SELECT COUNT(*) FROM %1 WHERE %2 = 1)"_s.arg(t.Name, t.Schluessel);
    qu.SQL().SetText(u"SELECT "_s + teile.join(u", "_s));
    qu.Open();
    QStringList fehlend;
    for (int i = 0; i < static_cast<int>(std::size(tabellen)); ++i) {
        if (qu.Fields(i).AsInteger() == 0)
            fehlend << tabellen[i].Name;
    }
    qu.Close();
    // Does not stop planning. The error blocks the write in Abgleichen, while the report still
    // lists every other problem.
    if (!fehlend.isEmpty()) {
        fehler << u"In der Datenbank fehlen die Zeilen mit dem Schlüssel 1 („keine“) in %1. "
                  u"Bitte die Datenbank mit scripts/datenbank-einrichten (ohne --neu) "
                  u"aktualisieren; es wurde nichts geschrieben."_s.arg(fehlend.join(u", "_s));
    }

    // A real person stored under key 1 before it was reserved.
    qu.SQL().SetText(u"SELECT M.PERSONALNUMMER, K.NACHNAME, K.VORNAME FROM MITARBEITER M JOIN "
                     u"KONTAKTDATEN K ON K.KONTAKTDATEN_ID = M.KONTAKTDATEN_ID WHERE "
                     u"M.MITARBEITER_ID = 1 AND (K.NACHNAME <> \"\" OR K.VORNAME <> \"\")"_s);
    qu.Open();
    // Only a hint: the run is not blocked by it.
    if (!qu.Eof()) {
        hinweise << u"Der Mitarbeiter mit dem Schlüssel 1 (%1, %2, Personalnummer %3) erscheint "
                    u"auf keiner Tafel und in keinem Bericht: der Schlüssel 1 steht für „keinen "
                    u"Mitarbeiter“. Das Einlesen ändert ihn nicht; steht seine Personalnummer in "
                    u"der Liste, wird er unter einem neuen Schlüssel angelegt. Ob der alte "
                    u"Datensatz bleibt, entscheidet die Personalverwaltung."_s.arg(
                        qu.FieldByName(u"NACHNAME"_s).AsString(),
                        qu.FieldByName(u"VORNAME"_s).AsString(),
                        qu.FieldByName(u"PERSONALNUMMER"_s).AsString());
    }
    qu.Close();
}

// Writes through the contact model's save; every failure throws, so the caller rolls back.
class TSchreiber
{
public:
    // Statements held back are sent by Absenden, which each method calls at its end for one
    // person.
    TSchreiber(TDBVerbindung& verbindung, TDBAbfrage& qu, TVorgaben& vorgaben)
        : FVerbindung(verbindung), FKontakte(verbindung), FOptionen(verbindung),
          FNachtrag(verbindung, u"quNachtrag"_s), FQu(qu), FVorgaben(vorgaben)
    {
        // Every save reads the initial password; within the transaction it cannot change.
        FOptionen.SetGemerkt(true);
        // Statements whose answer nobody reads go with the next one, and each person's last
        // ones at its end: three round trips for a new person instead of nine.
        FKontakte.quSpeichern.SetZurueckhalten(true);
        FNachtrag.SetZurueckhalten(true);
    }

    void Schreiben(const TSchritt& s, std::vector<TFoto>& fotos)
    {
        const TListenzeile& z = *s.Zeile;
        TKontakt k(FKontakte, FOptionen, FBenutzer);
        k.Init(u"Mitarbeiter"_s);
        // Existing people load even when deleted, since Laden includes deleted records. New ones
        // take their Personalnummer as their login name.
        if (s.Person)
            Laden(k, s.Person->Id, z);
        else {
            k.SetNeuerDatensatz(true);
            k.SetLoginname(z.Personalnummer);
            // A contact without a postcode: the "none" row.
            k.SetPLZ_ID(u"1"_s);
        }
        k.SetPersonalnummer(z.Personalnummer);
        k.SetNachname(z.Nachname);
        k.SetVorname(z.Vorname);
        k.SetAbteilung(z.Abteilung);
        // Schluessel may create the lookup row here, inside the transaction.
        k.SetAbteilung_ID(
            QString::number(Schluessel(FVorgaben.Abteilung, s.Abteilung, z.Abteilung)));
        // With no Anrede column the entry is Id 0 and the text empty. An existing person then
        // keeps the stored salutation, while a new one gets key 1 through Finden's empty-text
        // rule.
        if (!s.Person || s.Anrede.Id != 0 || !z.Anrede.isEmpty())
            k.SetAnrede_ID(QString::number(Schluessel(FVorgaben.Anrede, s.Anrede, z.Anrede)));
        if (!s.Person || s.Titel.Id != 0 || !z.Titel.isEmpty())
            k.SetTitel_ID(QString::number(Schluessel(FVorgaben.Titel, s.Titel, z.Titel)));
        // This is what re-admits a deleted person.
        k.SetGeloescht(false);
        const bool neu = k.NeuerDatensatz();
        // A save counts only if it reports success, leaves the new state and yields a key.
        if (!k.SpeichereDaten() || k.NeuerDatensatz() || k.Mitarbeiter_ID().isEmpty())
            throw EFehler(u"ESpeichern"_s, u"%1: nicht gespeichert."_s.arg(Person(z)));

        // What the contact save does not write: on the board, inactive, the photo.
        QStringList spalten;
        // Only new people get the measurement flag, which the comment above calls "on the board".
        if (neu)
            spalten << u"ESD_MESSUNG = \"J\""_s;
        if (s.Inaktiv)
            spalten << u"INAKTIV = :Inaktiv"_s;
        if (s.Foto >= 0)
            spalten << u"FOTO = :Foto"_s;
        // Even without an update, the held-back statements of the save go now, so a refusal is
        // tied to this person.
        if (spalten.isEmpty()) {
            FVerbindung.Absenden();
            return;
        }
        FNachtrag.SQL().SetText(u"UPDATE MITARBEITER SET "_s + spalten.join(u", "_s) +
                                u" WHERE MITARBEITER_ID = :Id"_s);
        FNachtrag.ParamByName(u"Id"_s).SetAsString(k.Mitarbeiter_ID());
        // The parameter is bound only when its column is in the statement.
        if (spalten.contains(u"INAKTIV = :Inaktiv"_s))
            FNachtrag.ParamByName(u"Inaktiv"_s).SetAsString(JN(z.Inaktiv));
        if (s.Foto >= 0) {
            TFoto& foto = fotos[static_cast<size_t>(s.Foto)];
            // Dropped to stay within memory: read once more; the same file gives the same bytes.
            if (foto.Jpeg.isEmpty())
                foto.Jpeg = Fotoaufbereitung::AusDatei(foto.Pfad);
            FNachtrag.ParamByName(u"Foto"_s).SetAsBlob(foto.Jpeg);
            foto.Jpeg.clear();
        }
        FNachtrag.ExecSQL();
        // The statements held back go now, so that a refusal names this person.
        FVerbindung.Absenden();
    }

    // Marks the person deleted through the contact model, then sets INAKTIV to "J" directly.
    void Austritt(const TPerson& p)
    {
        TKontakt k(FKontakte, FOptionen, FBenutzer);
        k.Init(u"Mitarbeiter"_s);
        // This row serves only for messages.
        TListenzeile z;
        z.Personalnummer = p.Personalnummer;
        z.Nachname = p.Nachname;
        z.Vorname = p.Vorname;
        Laden(k, p.Id, z);
        k.SetGeloescht(true);
        if (!k.SpeichereDaten())
            throw EFehler(u"ESpeichern"_s, u"%1: Austritt nicht gespeichert."_s.arg(Person(z)));
        // Most boards hide inactive people rather than deleted ones: a leaver is both.
        FNachtrag.SQL().SetText(
            u"UPDATE MITARBEITER SET INAKTIV = \"J\" WHERE MITARBEITER_ID = :Id"_s);
        FNachtrag.ParamByName(u"Id"_s).SetAsString(QString::number(p.Id));
        FNachtrag.ExecSQL();
        FVerbindung.Absenden();
    }

private:
    void Laden(TKontakt& k, int id, const TListenzeile& z)
    {
        // Deleted records are included, which both re-admission and the leaver path rely on.
        k.SuchenInklGeloeschterDS(QString::number(id), u"MITARBEITER_ID"_s, true);
        if (!k.LadeDaten()) {
            throw EFehler(u"ELaden"_s,
                          u"%1: Der Mitarbeiter (Schlüssel %2) lässt sich nicht laden; meist "
                          u"verweisen seine Kontaktdaten auf eine fehlende Zeile (Postleitzahl, "
                          u"Land, Anrede, Titel, Abteilung oder Status)."_s.arg(Person(z))
                              .arg(id));
        }
    }

    // Uses the key found in planning. Otherwise Finden sees the cache, which an earlier row's
    // Anlegen may have filled, and creates the row only if it is still missing.
    int Schluessel(TVorgabe& vorgabe, const TVorgabe::TEintrag& eintrag, const QString& text)
    {
        if (eintrag.Id != 0)
            return eintrag.Id;
        // Planned as new; an earlier row of the list may have created it already.
        const TVorgabe::TEintrag jetzt = vorgabe.Finden(text);
        return jetzt.Id != 0 ? jetzt.Id : vorgabe.Anlegen(text);
    }

    TDBVerbindung& FVerbindung;
    TfdmKontakt FKontakte;
    TfdmDB_Key FOptionen;
    TDBAbfrage FNachtrag; // what the save does not write
    // The station's identity in the option store: the shared defaults.
    TUser FBenutzer;
    TDBAbfrage& FQu;
    TVorgaben& FVorgaben;
};

} // namespace

TAbgleichErgebnis Abgleichen(TDBVerbindung& verbindung, const TMitarbeiterliste& liste,
                             const TAbgleichOptionen& optionen)
{
    TAbgleichErgebnis ergebnis;
    // Parse errors of the list stop the run before any database access.
    ergebnis.Fehler = liste.Fehler;
    if (!ergebnis.Fehler.isEmpty())
        return ergebnis;

    TDBAbfrage qu(verbindung, u"quMitarbeiter"_s);
    // Errors found here do not return yet. Planning still runs, and the check before writing stops
    // the write.
    ReserviertePruefen(qu, ergebnis.Fehler, ergebnis.Hinweise);

    // Photos: the directory read once, each row's file found by name.
    std::vector<TFoto> fotos;
    std::vector<int> fotoVonZeile;
    if (!optionen.Fotoverzeichnis.isEmpty()) {
        const QDir verzeichnis(optionen.Fotoverzeichnis);
        if (!verzeichnis.exists()) {
            ergebnis.Fehler << u"Das Fotoverzeichnis %1 gibt es nicht."_s.arg(
                optionen.Fotoverzeichnis);
            return ergebnis;
        }
        QHash<QString, QString> dateien;
        // Maps each lower-case name to its real name, so files are found in any letter case.
        for (const QString& datei : verzeichnis.entryList(QDir::Files))
            dateien.insert(datei.toLower(), datei);
        fotoVonZeile.assign(liste.Zeilen.size(), -1);
        for (size_t i = 0; i < liste.Zeilen.size(); ++i) {
            QString fehler;
            const QString pfad =
                Fotodatei(liste.Zeilen[i], optionen.Fotoverzeichnis, dateien, fehler);
            if (pfad.isEmpty())
                continue;
            fotoVonZeile[i] = static_cast<int>(fotos.size());
            // A missing file is kept with its error, so that the planner reports the row.
            fotos.push_back({pfad, {}, {}, fehler});
        }
        FotosLesen(fotos);
    }

    // Read after the photos. The plan points into this vector and into the list.
    const std::vector<TPerson> personen = PersonenLesen(qu);
    TVorgaben vorgaben(qu);
    TPlan plan = Planen(personen, vorgaben, liste, fotos, fotoVonZeile, optionen);
    ergebnis.Fehler << plan.Fehler;
    ergebnis.Hinweise << plan.Hinweise;
    ergebnis.Unveraendert = plan.Unveraendert;
    ergebnis.Fotos = plan.Fotos;
    ergebnis.NeueAbteilungen = plan.NeueAbteilungen;
    for (const TSchritt& s : plan.Schritte) {
        ++(s.Person ? ergebnis.Geaendert : ergebnis.Neu);
        ergebnis.Aenderungen << u"%1: %2"_s.arg(Person(*s.Zeile), s.Was.join(u"; "_s));
    }
    for (const TPerson* p : plan.Austritte) {
        ++ergebnis.Austritte;
        ergebnis.Aenderungen << u"%1 %2, %3 (Schlüssel %4): Austritt"_s
                                    .arg(p->Personalnummer, p->Nachname, p->Vorname)
                                    .arg(p->Id);
    }
    // Nothing is written after any error, on a dry run, or when there is nothing to do, and
    // Geschrieben then stays false.
    if (!ergebnis.Fehler.isEmpty() || optionen.Probelauf ||
        (plan.Schritte.empty() && plan.Austritte.empty()))
        return ergebnis;

    // Unchanged photos are not written; the others stay in memory up to the budget.
    qint64 imSpeicher = 0;
    std::vector<bool> gebraucht(fotos.size(), false);
    for (const TSchritt& s : plan.Schritte) {
        if (s.Foto >= 0)
            gebraucht[static_cast<size_t>(s.Foto)] = true;
    }
    // The running total counts every photo in list order, needed or not. Once it passes
    // kFotospeicher, each later photo is dropped and read again in Schreiben. For example, three
    // needed photos of 100 MB each: the first two stay (200 MB), and the third brings the total to
    // 300 MB and is dropped.
    for (size_t i = 0; i < fotos.size(); ++i) {
        imSpeicher += fotos[i].Jpeg.size();
        if (!gebraucht[i] || imSpeicher > kFotospeicher)
            fotos[i].Jpeg = QByteArray();
    }

    // Messages of the contact model (a record that does not load) are faults of this run.
    QStringList meldungen;
    // Every message is collected and every question answered "no". The earlier handler is restored
    // on every exit path.
    const Meldung::Handler vorher =
        Meldung::SetzeHandler([&meldungen](Meldung::Art, const QString& text) {
            meldungen << text;
            return Meldung::Antwort::Nein;
        });
    // All writes, and the read-back check, run in this one transaction.
    verbindung.StartTransaction();
    try {
        TSchreiber schreiber(verbindung, qu, vorgaben);
        for (const TSchritt& s : plan.Schritte)
            schreiber.Schreiben(s, fotos);
        for (const TPerson* p : plan.Austritte)
            schreiber.Austritt(*p);

        // Read back: the same plan on what is now stored must find nothing left to do.
        TVorgaben nachher(qu);
        // The digests are kept so that unchanged photos compare equal. The bytes are cleared
        // because the check writes nothing.
        std::vector<TFoto> geschriebene = fotos;
        for (TFoto& f : geschriebene)
            f.Jpeg.clear();
        const std::vector<TPerson> gespeichert = PersonenLesen(qu);
        const TPlan rest =
            Planen(gespeichert, nachher, liste, geschriebene, fotoVonZeile, optionen);
        // Any remaining step, leaver, error or model message fails the whole run.
        if (!rest.Schritte.empty() || !rest.Austritte.empty() || !rest.Fehler.isEmpty() ||
            !meldungen.isEmpty()) {
            QStringList was = meldungen;
            for (const TSchritt& s : rest.Schritte)
                was << u"%1: %2"_s.arg(Person(*s.Zeile), s.Was.join(u"; "_s));
            was << rest.Fehler;
            throw EFehler(u"ENachpruefung"_s,
                          u"Nach dem Schreiben stimmt die Datenbank nicht mit der Liste überein; "
                          u"es wurde nichts geschrieben:\n"_s +
                              was.join(u'\n'));
        }
        verbindung.Commit();
    } catch (const EFehler& fehler) {
        // Rolls back and restores the handler first. Database errors go on to the caller, and
        // other errors become a message in the result.
        verbindung.Rollback();
        Meldung::SetzeHandler(vorher);
        if (dynamic_cast<const EDatenbankfehler*>(&fehler) != nullptr)
            throw;
        ergebnis.Fehler << fehler.Meldung();
        return ergebnis;
    } catch (...) {
        verbindung.Rollback();
        Meldung::SetzeHandler(vorher);
        throw;
    }
    Meldung::SetzeHandler(vorher);
    ergebnis.Geschrieben = true;
    return ergebnis;
}

// The reverse direction: every non-deleted employee with a number, as list rows. People without a
// number are only counted.
std::vector<TListenzeile> Ausgeben(TDBVerbindung& verbindung, int& keinePersonalnummer)
{
    TDBAbfrage qu(verbindung, u"quMitarbeiterliste"_s);
    // An employee without contact data is left out by the inner join. A missing lookup row gives
    // an empty department, salutation or title.
    qu.SQL().SetText(
        u"SELECT M.PERSONALNUMMER, K.NACHNAME, K.VORNAME, A.ABTEILUNG, R.ANREDE, T.TITEL, "
        u"M.INAKTIV FROM MITARBEITER M JOIN KONTAKTDATEN K ON K.KONTAKTDATEN_ID = "
        u"M.KONTAKTDATEN_ID LEFT JOIN VORGABEN_ABTEILUNG A ON A.ABTEILUNG_ID = M.ABTEILUNG_ID "
        u"LEFT JOIN VORGABEN_ANREDE R ON R.ANREDE_ID = K.ANREDE_ID LEFT JOIN VORGABEN_TITEL T "
        u"ON T.TITEL_ID = K.TITEL_ID WHERE M.MITARBEITER_ID > :Kein AND M.GELOESCHT <> \"J\" "
        u"ORDER BY M.PERSONALNUMMER, M.MITARBEITER_ID"_s);
    qu.ParamByName(u"Kein"_s).SetAsString(QString::number(kKeinMitarbeiter));
    qu.Open();
    std::vector<TListenzeile> zeilen;
    keinePersonalnummer = 0;
    for (; !qu.Eof(); qu.Next()) {
        TListenzeile z;
        z.Personalnummer = qu.FieldByName(u"PERSONALNUMMER"_s).AsString();
        if (z.Personalnummer.isEmpty()) {
            ++keinePersonalnummer;
            continue;
        }
        z.Nachname = qu.FieldByName(u"NACHNAME"_s).AsString();
        z.Vorname = qu.FieldByName(u"VORNAME"_s).AsString();
        z.Abteilung = qu.FieldByName(u"ABTEILUNG"_s).AsString();
        z.Anrede = qu.FieldByName(u"ANREDE"_s).AsString();
        z.Titel = qu.FieldByName(u"TITEL"_s).AsString();
        z.Inaktiv = qu.FieldByName(u"INAKTIV"_s).AsString() == u"J";
        z.Zeile = static_cast<int>(zeilen.size()) + 2;
        zeilen.push_back(std::move(z));
    }
    qu.Close();
    return zeilen;
}

} // namespace Abgleich
