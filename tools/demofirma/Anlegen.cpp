// Every value travels as a parameter of the layer; photos as binary parameters.
#include "Anlegen.h"

#include "DBAbfrage.h"
#include "DBVerbindung.h"
#include "Demofirma.h"
#include "Liste.h"
#include "uFehler.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Demofirma {
namespace {

// Rows per insert statement of the measurement history: few round trips, small statements.
constexpr size_t kZeilenJeAnweisung = 100;

// Maps a flag to the one-letter text the yes/no columns hold: true gives "J" and false gives "N".
QString JN(bool wert)
{
    return wert ? u"J"_s : u"N"_s;
}

// An empty text clears the parameter instead of binding "", so a missing street, phone number,
// mail address or Personalnummer reaches the row without a value.
void Text(TDBAbfrage& qu, const QString& name, const QString& wert)
{
    if (wert.isEmpty())
        qu.ParamByName(name).Clear();
    else
        qu.ParamByName(name).SetAsString(wert);
}

// Keys are bound as their decimal text, for example 42 as "42", through the same string setter as
// every other parameter.
void Zahl(TDBAbfrage& qu, const QString& name, int wert)
{
    qu.ParamByName(name).SetAsString(QString::number(wert));
}

// Personalnummer → key of the people the import wrote; throws unless the database holds just
// the company's list.
QHash<QString, int> EingelesenPruefen(TDBAbfrage& qu, const TFirma& firma)
{
    // Only people the list carries (InListe) go into gelistet and abteilungen, because only they
    // can have been written by the import.
    QSet<QString> gelistet;
    QSet<QString> abteilungen;
    for (const TPerson& p : firma.Personen) {
        if (p.InListe()) {
            gelistet.insert(p.Personalnummer);
            abteilungen.insert(p.Abteilung);
        }
    }
    QHash<QString, int> eingelesen;
    int fremde = 0;
    qu.SQL().SetText(u"SELECT MITARBEITER_ID, PERSONALNUMMER FROM MITARBEITER WHERE "
                     u"MITARBEITER_ID > 1"_s);
    // Every employee row above the placeholder key 1 is checked. A listed Personalnummer seen for
    // the first time is kept with its key. An unlisted number, or a second row with a number
    // already kept, counts as foreign. Example: the list holds 10006 and 10009, and the table
    // holds 10006, 10009 and 10009 again; eingelesen then has 2 entries and fremde is 1.
    for (qu.Open(); !qu.Eof(); qu.Next()) {
        const QString nummer = qu.FieldByName(u"PERSONALNUMMER"_s).AsString();
        if (gelistet.contains(nummer) && !eingelesen.contains(nummer))
            eingelesen.insert(nummer, qu.FieldByName(u"MITARBEITER_ID"_s).AsInteger());
        else
            ++fremde;
    }
    qu.Close();
    int fremdeAbteilungen = 0;
    qu.SQL().SetText(u"SELECT ABTEILUNG FROM VORGABEN_ABTEILUNG WHERE ABTEILUNG_ID > 1"_s);
    // A department above key 1 counts as foreign when no listed person belongs to it.
    for (qu.Open(); !qu.Eof(); qu.Next())
        fremdeAbteilungen +=
            abteilungen.contains(qu.FieldByName(u"ABTEILUNG"_s).AsString()) ? 0 : 1;
    qu.Close();
    // Measurements have no placeholder exception: a single row of any kind blocks the fill.
    qu.SQL().SetText(u"SELECT COUNT(*) AS ME FROM ESD_MESSWERTE_SCHUHE"_s);
    qu.Open();
    const int messungen = qu.FieldByName(u"ME"_s).AsInteger();
    qu.Close();

    // Foreign rows first: a site's own database must not be told to take the demo's list.
    if (fremde != 0 || fremdeAbteilungen != 0 || messungen != 0) {
        throw EFehler(
            u"EDatenbankNichtLeer"_s,
            u"Die Datenbank enthält außer der Mitarbeiterliste der Demofirma bereits %1 "
            u"Mitarbeiter, %2 Abteilungen und %3 Messungen (ohne die Platzhalter mit "
            u"Schlüssel 1). Die Demofirma wird nur in eine neue Datenbank geschrieben, "
            u"in die gerade ihre Liste eingelesen wurde; es wurde nichts geändert."_s.arg(fremde)
                .arg(fremdeAbteilungen)
                .arg(messungen));
    }
    // This is reached only when there are no foreign rows, so a gap in size means listed numbers
    // the import never wrote. Example: 70 listed and 68 found gives "2 der 70".
    if (eingelesen.size() != gelistet.size()) {
        throw EFehler(u"ENichtEingelesen"_s,
                      u"In der Datenbank fehlen %1 der %2 Mitarbeiter aus der Liste der "
                      u"Demofirma. Zuerst die Liste schreiben (teststation-demofirma --liste "
                      u"VERZEICHNIS) und mit teststation-mitarbeiter einlesen; es wurde nichts "
                      u"geändert."_s.arg(gelistet.size() - eingelesen.size())
                          .arg(gelistet.size()));
    }
    // The map holds listed people only; unlisted people get their keys later from Person.
    return eingelesen;
}

// Lookup keys by their texts; one statement per text at most.
class TNachschlagen
{
public:
    // Holds the query by reference, so each lookup overwrites its SQL text and parameters.
    // FBekannt caches keys for as long as the object lives.
    explicit TNachschlagen(TDBAbfrage& qu) : FQu(qu) {}

    // Table and column names are the program's own constants, never input.
    int Schluessel(const QString& tabelle, const QString& schluessel, const QString& spalte,
                   const QString& text)
    {
        // The cache key joins table and text with a newline, so the same text in two tables keeps
        // two separate keys.
        const QString merker = tabelle + u'\n' + text;
        if (const auto bekannt = FBekannt.constFind(merker); bekannt != FBekannt.cend())
            return *bekannt;
        FQu.SQL().Clear();
        // When a text occurs more than once, the smallest key wins.
        FQu.SQL().Add(u"SELECT %1 FROM %2 WHERE %3 = :Text ORDER BY %1 LIMIT 1"_s.arg(
            schluessel, tabelle, spalte));
        FQu.ParamByName(u"Text"_s).SetAsString(text);
        // With no matching row, the lambda replaces the SELECT with an insert of the text, and
        // Gefunden returns the key that insert generated.
        const int id = Gefunden(schluessel, [&] {
            FQu.SQL().Clear();
            FQu.SQL().Add(u"INSERT INTO %1 (%2) VALUES (:Text)"_s.arg(tabelle, spalte));
            FQu.ParamByName(u"Text"_s).SetAsString(text);
        });
        // Found and inserted keys are both cached, so a second call for the same table and text
        // runs no statement at all.
        FBekannt.insert(merker, id);
        return id;
    }

    // A place is matched by postcode, place name and country together, and it is inserted with all
    // three when missing.
    int Ort(int land, const QString& plz, const QString& ort)
    {
        const QString merker = u"PLZ\n"_s + plz + u'\n' + ort;
        if (const auto bekannt = FBekannt.constFind(merker); bekannt != FBekannt.cend())
            return *bekannt;
        // The same three parameters are bound once for the SELECT and again after the insert text
        // replaces it.
        const auto binden = [&] {
            Zahl(FQu, u"Land"_s, land);
            FQu.ParamByName(u"Plz"_s).SetAsString(plz);
            FQu.ParamByName(u"Ort"_s).SetAsString(ort);
        };
        FQu.SQL().Clear();
        FQu.SQL().Add(u"SELECT PLZ_ID FROM PLZ WHERE PLZ = :Plz AND ORT = :Ort AND "
                      u"LAENDER_ID = :Land ORDER BY PLZ_ID LIMIT 1"_s);
        binden();
        const int id = Gefunden(u"PLZ_ID"_s, [&] {
            FQu.SQL().Clear();
            FQu.SQL().Add(u"INSERT INTO PLZ (PLZ, ORT, LAENDER_ID) VALUES (:Plz, :Ort, :Land)"_s);
            binden();
        });
        FBekannt.insert(merker, id);
        return id;
    }

private:
    // Runs the prepared SELECT; without a row prepares and runs the insert and takes its key.
    template <typename TEinfuegen> int Gefunden(const QString& schluessel, TEinfuegen einfuegen)
    {
        // Precondition: FQu already holds the SELECT with its parameters bound.
        FQu.Open();
        if (!FQu.Eof()) {
            const int id = FQu.FieldByName(schluessel).AsInteger();
            FQu.Close();
            return id;
        }
        // einfuegen only sets the insert's text and parameters; the statement runs here.
        einfuegen();
        FQu.ExecSQL();
        FQu.SQL().Clear();
        // LAST_INSERT_ID() is read on the same connection right after the insert, so it returns
        // the key that insert just generated.
        FQu.SQL().Add(u"SELECT LAST_INSERT_ID() AS SCHLUESSEL"_s);
        FQu.Open();
        const int id = FQu.FieldByName(u"SCHLUESSEL"_s).AsInteger();
        FQu.Close();
        return id;
    }

    TDBAbfrage& FQu;
    QHash<QString, int> FBekannt;
};

// Marks the departments the import made and adds the others; returns every department's key by
// its name.
QHash<QString, int> Abteilungen(TDBAbfrage& qu, const TFirma& firma)
{
    QHash<QString, int> schluessel;
    for (const TAbteilung& abteilung : firma.Abteilungen) {
        // There is one SELECT per department of the company. Keys above 1 only, so the placeholder
        // row is never matched or changed.
        qu.SQL().SetText(u"SELECT ABTEILUNG_ID FROM VORGABEN_ABTEILUNG WHERE ABTEILUNG = "
                         u":Abteilung AND ABTEILUNG_ID > 1 ORDER BY ABTEILUNG_ID LIMIT 1"_s);
        qu.ParamByName(u"Abteilung"_s).SetAsString(abteilung.Name);
        qu.Open();
        int id = qu.Eof() ? 0 : qu.FieldByName(u"ABTEILUNG_ID"_s).AsInteger();
        qu.Close();
        // A department the import wrote keeps its key and only gets its marks updated. Any other
        // department is inserted with its name and both marks.
        if (id != 0) {
            qu.SQL().SetText(u"UPDATE VORGABEN_ABTEILUNG SET GELOESCHT = :Geloescht, INAKTIV = "
                             u":Inaktiv WHERE ABTEILUNG_ID = :Abteilung_ID"_s);
            Zahl(qu, u"Abteilung_ID"_s, id);
        } else {
            qu.SQL().SetText(u"INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG, GELOESCHT, INAKTIV) "
                             u"VALUES (:Abteilung, :Geloescht, :Inaktiv)"_s);
            qu.ParamByName(u"Abteilung"_s).SetAsString(abteilung.Name);
        }
        qu.ParamByName(u"Geloescht"_s).SetAsString(JN(abteilung.Geloescht));
        qu.ParamByName(u"Inaktiv"_s).SetAsString(JN(abteilung.Inaktiv));
        qu.ExecSQL();
        // Only an inserted row needs the generated key; an updated row keeps the key it was found
        // with.
        if (id == 0)
            id = static_cast<int>(qu.InsertId());
        // Every department of the company gets a key here, including one that holds only guests or
        // leavers.
        schluessel.insert(abteilung.Name, id);
    }
    return schluessel;
}

// What a person's row holds beyond the list's columns; the import wrote the rest.
void Nachtragen(TDBAbfrage& qu, TNachschlagen& nachschlagen, int land, const TPerson& p, int id)
{
    // Looked up first: the lookups run on the same query.
    const int ort = nachschlagen.Ort(land, p.Plz, p.Ort);
    const int status = nachschlagen.Schluessel(u"VORGABEN_MA_ANG_STATUS"_s, u"MA_ANG_STATUS_ID"_s,
                                               u"MA_ANG_STATUS"_s, p.Status);
    // The join reaches the person's contact row through KONTAKTDATEN_ID, so one statement updates
    // both tables for the key id.
    qu.SQL().SetText(
        u"UPDATE MITARBEITER M JOIN KONTAKTDATEN K ON K.KONTAKTDATEN_ID = M.KONTAKTDATEN_ID SET "
        u"K.STRASSE1 = :Strasse, K.PLZ_ID = :Plz_ID, K.TEL_G1 = :Telefon, K.EMAIL_G = :Email, "
        u"K.GEBURTSTAG = :Geburtstag, M.LOGINNAME = :Loginname, M.MA_ANG_STATUS_ID = "
        u":Status_ID, M.ESD_MESSUNG = :Esd_Messung, M.DATUM_ESD_MESSUNG = :Datum_Esd_Messung, "
        u"M.ANMERKUNGEN = :Anmerkungen WHERE M.MITARBEITER_ID = :Mitarbeiter_ID"_s);
    Text(qu, u"Strasse"_s, p.Strasse);
    Zahl(qu, u"Plz_ID"_s, ort);
    Text(qu, u"Telefon"_s, p.Telefon);
    Text(qu, u"Email"_s, p.Email);
    // The contact data's own mark for "no birthday given".
    qu.ParamByName(u"Geburtstag"_s)
        .SetAsDate(p.Geburtstag.isValid() ? p.Geburtstag : QDate(1000, 1, 1));
    qu.ParamByName(u"Loginname"_s).SetAsString(p.Loginname);
    Zahl(qu, u"Status_ID"_s, status);
    qu.ParamByName(u"Esd_Messung"_s).SetAsString(JN(p.EsdMessung));
    // A person never measured has no valid time, so the date column is cleared.
    if (p.DatumEsdMessung.isValid())
        qu.ParamByName(u"Datum_Esd_Messung"_s).SetAsDateTime(p.DatumEsdMessung);
    else
        qu.ParamByName(u"Datum_Esd_Messung"_s).Clear();
    // Empty remarks are stored without a value rather than as an empty memo.
    if (p.Anmerkungen.isEmpty())
        qu.ParamByName(u"Anmerkungen"_s).Clear();
    else
        qu.ParamByName(u"Anmerkungen"_s).SetAsMemo(p.Anmerkungen);
    // id must already exist in MITARBEITER: for listed people it comes from EingelesenPruefen, for
    // the others from the insert in Person.
    Zahl(qu, u"Mitarbeiter_ID"_s, id);
    qu.ExecSQL();
}

// A guest or a leaver, whom no list carries: the whole person. Returns the new key.
int Person(TDBAbfrage& qu, TNachschlagen& nachschlagen, int land, int abteilung, const TPerson& p)
{
    // Both lookups run before the INSERT text is set, because they rewrite the shared query.
    const int anrede =
        nachschlagen.Schluessel(u"VORGABEN_ANREDE"_s, u"ANREDE_ID"_s, u"ANREDE"_s, p.Anrede);
    const int titel =
        nachschlagen.Schluessel(u"VORGABEN_TITEL"_s, u"TITEL_ID"_s, u"TITEL"_s, p.Titel);

    // The contact row goes in first, with GESCHLECHT_ID fixed at 1 and the type flags as literal
    // J/N texts.
    qu.SQL().SetText(u"INSERT INTO KONTAKTDATEN (ANREDE_ID, TITEL_ID, GESCHLECHT_ID, VORNAME, "
                     u"NACHNAME, ABTEILUNG, MITARBEITER, DEBITOR, KREDITOR, WEBKONTAKT, "
                     u"GELOESCHT) VALUES (:Anrede_ID, :Titel_ID, 1, :Vorname, :Nachname, "
                     u":Abteilung, \"J\", \"N\", \"N\", \"N\", \"N\")"_s);
    Zahl(qu, u"Anrede_ID"_s, anrede);
    Zahl(qu, u"Titel_ID"_s, titel);
    qu.ParamByName(u"Vorname"_s).SetAsString(p.Vorname);
    qu.ParamByName(u"Nachname"_s).SetAsString(p.Nachname);
    qu.ParamByName(u"Abteilung"_s).SetAsString(p.Abteilung);
    qu.ExecSQL();

    // LAST_INSERT_ID() inside this statement takes the key of the contact row just inserted, so no
    // other insert may run on the connection between the two statements.
    qu.SQL().SetText(
        u"INSERT INTO MITARBEITER (KONTAKTDATEN_ID, PERSONALNUMMER, BENUTZERGRUPPE_ID, "
        u"ABTEILUNG_ID, GESPERRT, GELOESCHT, INAKTIV, FOTO) VALUES (LAST_INSERT_ID(), "
        u":Personalnummer, 1, :Abteilung_ID, \"N\", :Geloescht, :Inaktiv, :Foto)"_s);
    Text(qu, u"Personalnummer"_s, p.Personalnummer);
    Zahl(qu, u"Abteilung_ID"_s, abteilung);
    qu.ParamByName(u"Geloescht"_s).SetAsString(JN(p.Geloescht));
    qu.ParamByName(u"Inaktiv"_s).SetAsString(JN(p.Inaktiv));
    // Portrait bytes are generated only for people whose Foto flag is set.
    if (p.Foto)
        qu.ParamByName(u"Foto"_s).SetAsBlob(Portraet(p));
    else
        qu.ParamByName(u"Foto"_s).Clear();
    qu.ExecSQL();
    // The new employee key is taken first, because Nachtragen then updates the row through it.
    const int id = static_cast<int>(qu.InsertId());
    Nachtragen(qu, nachschlagen, land, p, id);
    return id;
}

// Rows in the order of their time stamps, as a station's log grows; schluessel[i] is the key of
// firma.Personen[i].
void Messungen(TDBAbfrage& qu, const TFirma& firma, const std::vector<int>& schluessel)
{
    struct TZeile
    {
        int Mitarbeiter_ID;
        const TMessung* Messung;
    };
    std::vector<TZeile> zeilen;
    // schluessel must run parallel to firma.Personen, one key per person in the same order. zeilen
    // points into firma's measurements, so firma must stay unchanged during the call.
    for (size_t i = 0; i < firma.Personen.size(); ++i) {
        for (const TMessung& m : firma.Personen[i].Messungen)
            zeilen.push_back({schluessel[i], &m});
    }
    // Among equal time stamps, stable_sort keeps the order of the people.
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const TZeile& a, const TZeile& b) {
        return a.Messung->Zeitstempel < b.Messung->Zeitstempel;
    });

    // Rows are written in batches. For example, 250 rows give statements of 100, 100 and 50 rows.
    for (size_t beginn = 0; beginn < zeilen.size(); beginn += kZeilenJeAnweisung) {
        const size_t ende = std::min(zeilen.size(), beginn + kZeilenJeAnweisung);
        QStringList text{u"INSERT INTO ESD_MESSWERTE_SCHUHE (ZEITSTEMPEL, MITARBEITER_ID, NAME, "
                         u"MESSWERT_SCHUH_L, MESSWERT_SCHUH_R, MESSWERT_ARMBAND, FEHLERCODE, "
                         u"MESSWERTE_OK) VALUES"_s};
        for (size_t i = beginn; i < ende; ++i) {
            // Parameter names carry the row's overall index i, for example :Z137 in the second
            // batch. Only the last tuple of a batch has no trailing comma.
            text << u"(:Z%1, :M%1, :N%1, :L%1, :R%1, :A%1, :F%1, :O%1)%2"_s.arg(i).arg(
                i + 1 < ende ? u","_s : QString());
        }
        // One change of the text: every change parses the whole statement again.
        qu.SQL().SetText(text.join(u'\n'));
        // Binding comes after the text is set, because setting the text prepares the whole batch's
        // parameter list.
        for (size_t i = beginn; i < ende; ++i) {
            const TMessung& m = *zeilen[i].Messung;
            const QString n = QString::number(i);
            qu.ParamByName(u"Z"_s + n).SetAsDateTime(m.Zeitstempel);
            Zahl(qu, u"M"_s + n, zeilen[i].Mitarbeiter_ID);
            qu.ParamByName(u"N"_s + n).SetAsString(m.Name);
            qu.ParamByName(u"L"_s + n).SetAsString(m.Werte.Schuh_L);
            qu.ParamByName(u"R"_s + n).SetAsString(m.Werte.Schuh_R);
            qu.ParamByName(u"A"_s + n).SetAsString(m.Werte.Armband);
            qu.ParamByName(u"F"_s + n).SetAsString(m.Werte.Fehlercode);
            qu.ParamByName(u"O"_s + n).SetAsString(JN(m.Werte.Ok));
        }
        qu.ExecSQL();
    }
}

} // namespace

void Ergaenzen(TDBVerbindung& verbindung, const TFirma& firma)
{
    // Every step below shares this one query object, so the helpers must run strictly one after
    // another.
    TDBAbfrage qu(verbindung, u"quDemofirma"_s);
    // Everything until Commit is a single transaction. Any exception rolls it back and is rethrown
    // unchanged.
    verbindung.StartTransaction();
    try {
        // The check comes before any write, so its refusals change nothing.
        const QHash<QString, int> eingelesen = EingelesenPruefen(qu, firma);
        TNachschlagen nachschlagen(qu);
        // The country key is needed for each place lookup in Nachtragen.
        const int land = nachschlagen.Schluessel(u"LAENDER"_s, u"LAND_ID"_s, u"LAND"_s, firma.Land);
        const QHash<QString, int> abteilungen = Abteilungen(qu, firma);
        std::vector<int> schluessel;
        schluessel.reserve(firma.Personen.size());
        // schluessel is built in firma.Personen order, as Messungen requires. eingelesen.value
        // finds every listed person, since EingelesenPruefen has made both sizes equal.
        for (const TPerson& p : firma.Personen) {
            if (p.InListe()) {
                schluessel.push_back(eingelesen.value(p.Personalnummer));
                Nachtragen(qu, nachschlagen, land, p, schluessel.back());
            } else {
                schluessel.push_back(
                    Person(qu, nachschlagen, land, abteilungen.value(p.Abteilung), p));
            }
        }
        Messungen(qu, firma, schluessel);
        verbindung.Commit();
    } catch (...) {
        verbindung.Rollback();
        throw;
    }
}

// Einlesen has returned before Ergaenzen starts, so Ergaenzen's checks see the list that was just
// imported.
void Anlegen(TDBVerbindung& verbindung, const TFirma& firma)
{
    Einlesen(verbindung, firma);
    Ergaenzen(verbindung, firma);
}

} // namespace Demofirma
