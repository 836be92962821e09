// Reads only; every value reaches the server as a bound parameter.
#include "Berichtsdaten.h"

#include "DBAbfrage.h"
#include "DBVerbindung.h"
#include "TafelAbfragen.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A DATETIME as the server sends it ("yyyy-MM-dd HH:mm:ss"), read by hand: a period's hundred
// thousand rows would spend seconds in the general date parser.
QDateTime Zeitpunkt(const QByteArray& text)
{
    // Text shorter than the 19 characters of "yyyy-MM-dd HH:mm:ss" gives a default, invalid
    // QDateTime instead of reading past the end; anything after the seconds is ignored.
    if (text.size() < 19)
        return {};
    // Reads a fixed run of characters as a decimal number by subtracting '0' from each, e.g.
    // "1234" gives ((1*10+2)*10+3)*10+4 = 1234; the characters are not checked to be digits.
    const auto zahl = [&text](qsizetype von, qsizetype laenge) {
        int wert = 0;
        for (qsizetype i = von; i < von + laenge; ++i)
            wert = wert * 10 + (text.at(i) - '0');
        return wert;
    };
    // Fixed offsets: year at 0, month at 5, day at 8, hour at 11, minute at 14, second at 17; the
    // separators between them are skipped, not checked.
    return QDateTime(QDate(zahl(0, 4), zahl(5, 2), zahl(8, 2)),
                     QTime(zahl(11, 2), zahl(14, 2), zahl(17, 2)));
}

} // namespace

bool TPerson::Gast() const
{
    // Whether an account is a guest is decided by Tafel::IstGast from the login name alone.
    return Tafel::IstGast(Loginname);
}

QString TPerson::Name() const
{
    // Last name first with a comma, so Nachname "X" and Vorname "Y" give "X, Y".
    return Nachname + u", "_s + Vorname;
}

QList<TTafelAbteilung> TBerichtsdaten::Tafel(const QString& mandant)
{
    // All department names are read into a list first; the per-department statement below is then
    // run once for each name in that order.
    TDBAbfrage abteilungen(FVerbindung, u"quAbteilungen"_s);
    abteilungen.SQL().Add(Tafel::AbteilungenSql(mandant));
    abteilungen.Open();
    QStringList namen;
    for (; !abteilungen.Eof(); abteilungen.Next())
        namen << abteilungen.FieldByName(u"ABTEILUNG"_s).AsString();

    // One statement per department, as the board loads them: the same people in the same order.
    TDBAbfrage mitarbeiter(FVerbindung, u"quMitarbeiter"_s);
    // One statement with the :Abteilung parameter serves every department; its column list fixes
    // the field positions 0 to 3 read below.
    mitarbeiter.SQL().Add(
        Tafel::MitarbeiterSql(mandant, u"MITARBEITER.MITARBEITER_ID, KONTAKTDATEN.NACHNAME, "
                                       "KONTAKTDATEN.VORNAME, MITARBEITER.LOGINNAME"_s));
    QList<TTafelAbteilung> tafel;
    for (const QString& abteilung : namen) {
        // A button is appended before its people are read, so a department without people still
        // appears, with an empty list.
        TTafelAbteilung& knopf = tafel.emplace_back();
        knopf.Name = abteilung;
        // The new value is bound before Open, and the Close below ends each pass so the next
        // department starts on a fresh result.
        mitarbeiter.ParamByName(u"Abteilung"_s).SetAsString(abteilung);
        mitarbeiter.Open();
        for (; !mitarbeiter.Eof(); mitarbeiter.Next()) {
            TPerson person;
            person.Id = mitarbeiter.Fields(0).AsInteger();
            person.Abteilung = abteilung;
            person.Nachname = mitarbeiter.Fields(1).AsString();
            person.Vorname = mitarbeiter.Fields(2).AsString();
            person.Loginname = mitarbeiter.Fields(3).AsString();
            knopf.Personen << person;
        }
        mitarbeiter.Close();
    }
    return tafel;
}

bool TBerichtsdaten::HatQuittungen()
{
    TDBAbfrage tabelle(FVerbindung, u"quQuittungstabelle"_s);
    // COUNT(*) yields exactly one row, so the first field is read without an Eof check.
    tabelle.SQL().Add(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                      "DATABASE() AND TABLE_NAME = \"ESD_MESSUNG_QUITTUNG\""_s);
    tabelle.Open();
    return tabelle.Fields(0).AsInteger() > 0;
}

QString TBerichtsdaten::Messungsschluessel()
{
    // The key the server numbers itself: the one LAST_INSERT_ID() gives and a receipt keeps.
    TDBAbfrage spalte(FVerbindung, u"quMessungsschluessel"_s);
    // Asks for the column whose EXTRA mentions auto_increment; only the first row found is used.
    spalte.SQL().Add(u"SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                     "DATABASE() AND TABLE_NAME = \"ESD_MESSWERTE_SCHUHE\" AND EXTRA LIKE "
                     "\"%auto_increment%\""_s);
    spalte.Open();
    // No such column: the empty result tells Messungen to neither join the receipts nor order by
    // the key.
    if (spalte.Eof())
        return {};
    // A name from the server, quoted as an identifier all the same.
    return u'`' + spalte.Fields(0).AsString().replace(u"`"_s, u"``"_s) + u'`';
}

QList<TMessung> TBerichtsdaten::Messungen(const QDateTime& von, const QDateTime& bis)
{
    const QString schluessel = Messungsschluessel();
    // The receipt table is only looked up when a key exists, because the join below needs the key.
    const bool quittungen = !schluessel.isEmpty() && HatQuittungen();
    TDBAbfrage abfrage(FVerbindung, u"quMessungen"_s);
    abfrage.SQL().Add(u"SELECT M.ZEITSTEMPEL, M.MITARBEITER_ID, M.NAME, M.MESSWERT_SCHUH_L, "
                      "M.MESSWERT_SCHUH_R, M.MESSWERT_ARMBAND, M.FEHLERCODE, M.MESSWERTE_OK, "_s);
    // Both branches give a ninth column, so Fields(8) exists either way; without a receipt the
    // station is an empty string.
    if (quittungen) {
        abfrage.SQL().Add(u"COALESCE(Q.STATION, \"\") FROM ESD_MESSWERTE_SCHUHE M LEFT JOIN "
                          "ESD_MESSUNG_QUITTUNG Q ON Q.MESSUNG_ID = M."_s +
                          schluessel);
    } else {
        abfrage.SQL().Add(u"\"\" FROM ESD_MESSWERTE_SCHUHE M"_s);
    }
    // Rows of one second keep the order in which they were stored where the key tells it.
    abfrage.SQL().Add(u"WHERE M.ZEITSTEMPEL >= :Von AND M.ZEITSTEMPEL < :Bis "
                      "ORDER BY M.ZEITSTEMPEL"_s +
                      (schluessel.isEmpty() ? QString() : u", M."_s + schluessel));
    // The period is half-open: rows stamped exactly at bis belong to the next period.
    abfrage.ParamByName(u"Von"_s).SetAsDateTime(von);
    abfrage.ParamByName(u"Bis"_s).SetAsDateTime(bis);
    abfrage.Open();
    QList<TMessung> messungen;
    // The row count is known once the result is open, so the list grows in one allocation.
    messungen.reserve(abfrage.RecordCount());
    for (; !abfrage.Eof(); abfrage.Next()) {
        TMessung m;
        // Raw bytes go to the hand parser, with no conversion through the driver's date handling.
        m.Zeit = Zeitpunkt(abfrage.Fields(0).AsBytes());
        m.MitarbeiterId = abfrage.Fields(1).AsInteger();
        m.Name = abfrage.Fields(2).AsString();
        m.SchuhL = abfrage.Fields(3).AsString();
        m.SchuhR = abfrage.Fields(4).AsString();
        m.Armband = abfrage.Fields(5).AsString();
        m.Fehlercode = abfrage.Fields(6).AsString();
        // Only the exact value "J" counts as passed; any other value, empty included, is a
        // failure.
        m.Bestanden = abfrage.Fields(7).AsString() == u"J"_s;
        m.Station = abfrage.Fields(8).AsString();
        messungen << m;
    }
    return messungen;
}

// Holds only people with at least one pass strictly before bis; looking up anyone else gives a
// default, invalid QDateTime.
QHash<qint32, QDateTime> TBerichtsdaten::LetzteBestanden(const QDateTime& bis)
{
    TDBAbfrage abfrage(FVerbindung, u"quLetzteBestanden"_s);
    abfrage.SQL().Add(
        u"SELECT MITARBEITER_ID, MAX(ZEITSTEMPEL) FROM ESD_MESSWERTE_SCHUHE "
        "WHERE MESSWERTE_OK = \"J\" AND ZEITSTEMPEL < :Bis GROUP BY MITARBEITER_ID"_s);
    abfrage.ParamByName(u"Bis"_s).SetAsDateTime(bis);
    abfrage.Open();
    QHash<qint32, QDateTime> letzte;
    letzte.reserve(abfrage.RecordCount());
    for (; !abfrage.Eof(); abfrage.Next())
        letzte.insert(abfrage.Fields(0).AsInteger(), Zeitpunkt(abfrage.Fields(1).AsBytes()));
    return letzte;
}
