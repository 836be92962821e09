// Contact records against a real private server: search, load, save.
#include "DBVerbindung.h"
#include "KontaktSpalten.h"
#include "MeldungsProtokoll.h"
#include "Meldungstexte.h"
#include "TestServer.h"
#include "ToolHashMD5.h"
#include "uFehler.h"
#include "uGlobal.h"
#include "uKontakt.h"
#include "ufdmDB_Key.h"
#include "ufdmKontakt.h"

#include <QDate>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

#include <utility>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace {

// The one database every slot works in. Because init drops and refills it before each slot, no
// slot depends on rows left by another.
const QString kDatenbank = u"TST_KONTAKT"_s;

// The lookups every found contact needs, and the three options of the save; the schema's
// empty postcode 1 and random initial password get known values.
const QString kGrunddaten =
    u"REPLACE INTO LAENDER VALUES (1, 'Deutschland');"
    u"REPLACE INTO PLZ VALUES (1, '79100', 'Freiburg', 1);"
    u"INSERT INTO VORGABEN_ANREDE VALUES (2, 'Herr');"
    u"INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Montage');"
    u"INSERT INTO EINSTELLUNGEN_MASTER (MODUL, KEY1, WERT, KLONEN) VALUES "
    u"('DEBITOR', 'STARTNUMMER', '20000', ''), ('KREDITOR', 'STARTNUMMER', '70000', '');"
    u"UPDATE EINSTELLUNGEN_MASTER SET WERT = 'geheim' WHERE MODUL = 'MITARBEITER' AND "
    u"KEY1 = 'STANDARDPASSWORT';"_s;

} // namespace

// Drives TKontakt through search, load and save against a live database. The two data modules are
// created once and reused, so every slot shares the same quKontakt. Anything a slot reads from
// that query belongs to the most recent search on any TKontakt.
class TstKontakt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Search slots: the statement Suchen builds, which rows it finds, and what it leaves behind
    // after success or failure.
    void spaltentabelleStimmig();
    void initLeertUndMeldetFalscheArt();
    void suchanweisungDesStationsaufrufs();
    void schluesselGanzOderAnfang();
    void schluesselNachWertWieLike();
    void nachnameSortiertInBeideRichtungen();
    void kleingeschriebenesIndexfeldIstBedingung();
    void geloeschteNurMitEigenerSuche();
    void fehlendeAnredeVerbirgtKontakt();
    void anfuehrungszeichenBleibenImSuchbegriff();
    void sanduhrVerschwindetAuchNachFehler();

    // Load slots: when LadeDaten takes values, how flags, dates and texts are converted, and which
    // fields a kind leaves untouched.
    void nichtGenauEinTrefferAendertNichts();
    void ladenSagtObGeladen_data();
    void ladenSagtObGeladen();
    void flaggenNurBeiJ_data();
    void flaggenNurBeiJ();
    void lieferantUndTexte();
    void messdatumUndAnmerkungen_data();
    void messdatumUndAnmerkungen();
    void fotoGiltBisZurNaechstenSuche();

    // Save slots: keys, numbers and defaults of new records, updates, deletion, and the partial
    // writes left by failed steps.
    void neuerMitarbeiterMitLeerenFeldern();
    void neuerMitarbeiterAufFrischerDatenbank();
    void neuerKundeErhaeltNummern();
    void neuerLieferantMitKurzmeldung();
    void zweitesSpeichernAendertNur();
    void geloeschtVerbirgtKontakt();
    void fehlschlaegeBeimSpeichern();

private:
    // Runs statements through the test server rather than FVerbindung, so seeding and checking
    // never go through the code under test.
    void Sql(const QString& sql) const { FServer.Sql(sql, kDatenbank); }
    // The output without its last line break.
    QString Wert(const QString& sql) const { return FServer.Sql(sql, kDatenbank).chopped(1); }
    // An employee with the key id and the contact key kontakt (id when 0), found by a search
    // unless changed.
    void Mitarbeiter(int id, const QString& nachname, const QString& vorname = u"Eva"_s,
                     int kontakt = 0) const;
    void Kunde(int id, const QString& nachname) const;
    TKontakt Geladen(const QString& art, const QString& suchbegriff, const QString& indexfeld);
    QStringList Gefunden(const QString& spalte) const;

    // Owns the database that is created and reset for each slot and executes the statements of Sql
    // and Wert.
    TTestServer FServer;
    // The connection both data modules are built on. init closes and reopens it around each
    // recreation of the database.
    TDBVerbindung FVerbindung;
    // Created in initTestCase and kept for the whole run; every TKontakt in this file is built on
    // it, and Gefunden reads its quKontakt.
    std::unique_ptr<TfdmKontakt> FKontaktDM;
    // The option store the save reads its start numbers and default password from, as
    // fehlschlaegeBeimSpeichern shows when an option is missing.
    std::unique_ptr<TfdmDB_Key> FOptionenDM;
    // The save reads its options on behalf of the empty workstation and employee.
    TUser FBenutzer;
    // Never handed to the code under test, yet Texte and Kurzmeldungen show what that code
    // reported. init empties it so each slot sees only its own messages.
    TMeldungsProtokoll FProtokoll;
};

// Both data modules take FVerbindung here. The later reconnects in init therefore reuse them
// instead of creating new ones.
void TstKontakt::initTestCase()
{
    FKontaktDM = std::make_unique<TfdmKontakt>(FVerbindung);
    FOptionenDM = std::make_unique<TfdmDB_Key>(FVerbindung);
}

// The connection is closed before the database is replaced and reopened only after the seed rows
// are in. A slot therefore starts on the schema plus kGrunddaten and never on rows from an earlier
// slot.
void TstKontakt::init()
{
    FVerbindung.SetConnected(false);
    FServer.NeueDatenbank(kDatenbank);
    Sql(kGrunddaten);
    FServer.Verbinde(FVerbindung, kDatenbank);
    FProtokoll.Leeren();
}

// .arg(id) fills both %1, then the contact key fills %2 and the two names fill %3 and %4.
// Mitarbeiter(10, "Nr10", "Eva", 5) puts employee 10 on contact 5 with login "ma10". Salutation 2
// and department 2 are the seeded "Herr" and "Montage". Names go into the literal as they are, so
// "Back\\slash" arrives at the server with a doubled backslash.
void TstKontakt::Mitarbeiter(int id, const QString& nachname, const QString& vorname,
                             int kontakt) const
{
    Sql(u"INSERT INTO KONTAKTDATEN (KONTAKTDATEN_ID, ANREDE_ID, TITEL_ID, PLZ_ID, NACHNAME, "
        u"VORNAME, MITARBEITER) VALUES (%2, 2, 1, 1, '%3', '%4', 'J');"
        u"INSERT INTO MITARBEITER (MITARBEITER_ID, KONTAKTDATEN_ID, ABTEILUNG_ID, "
        u"MA_ANG_STATUS_ID, LOGINNAME) VALUES (%1, %2, 2, 1, 'ma%1');"_s.arg(id)
            .arg(kontakt != 0 ? kontakt : id)
            .arg(nachname, vorname));
}

// The contact key is 5000 plus the customer key, for example 5005 for Kunde(5). A customer and an
// employee built with the same number therefore never share a KONTAKTDATEN row. Only the last name
// is set; salutation, title and postcode all use key 1.
void TstKontakt::Kunde(int id, const QString& nachname) const
{
    Sql(u"INSERT INTO KONTAKTDATEN (KONTAKTDATEN_ID, ANREDE_ID, TITEL_ID, PLZ_ID, NACHNAME, "
        u"DEBITOR) VALUES (%1, 1, 1, 1, '%2', 'J');"
        u"INSERT INTO DEBITOREN (DEBITOR_ID, KONTAKTDATEN_ID) VALUES (%3, %1);"_s.arg(5000 + id)
            .arg(nachname)
            .arg(id));
}

// Init, search in descending order and load on a fresh object. The returned contact's photo still
// points into the shared query, so the next search on any contact invalidates it, as
// fotoGiltBisZurNaechstenSuche shows.
TKontakt TstKontakt::Geladen(const QString& art, const QString& suchbegriff,
                             const QString& indexfeld)
{
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(art);
    kontakt.Suchen(suchbegriff, indexfeld, false);
    kontakt.LadeDaten();
    return kontakt;
}

// Walks the last search's result from its first row, in the statement's order, and leaves the
// shared cursor at the end. An empty result gives an empty list.
QStringList TstKontakt::Gefunden(const QString& spalte) const
{
    QStringList werte;
    TDBAbfrage& qu = FKontaktDM->quKontakt;
    for (qu.First(); !qu.Eof(); qu.Next())
        werte.append(qu.FieldByName(spalte).AsString());
    return werte;
}

// Each rule compares one row's kind with the member it points to, so a row that contradicts its
// kind fails here rather than at load or save time.
void TstKontakt::spaltentabelleStimmig()
{
    // A new row must fit the conversions that Init, the load and the save apply to it.
    using Art = TKontaktSpalte::Art;
    for (const TKontaktSpalte& spalte : TKontaktSpalte::Tabelle()) {
        // A row without a column name still needs a label for the failure message.
        const QByteArray spaltenname =
            spalte.spalte.isEmpty() ? QByteArray("(ohne Spalte)") : spalte.spalte.toUtf8();
        const char* name = spaltenname.constData();
        // Flag rows, and only they, point at a bool member.
        QVERIFY2(std::holds_alternative<bool TgsKontakt::*>(spalte.feld) ==
                     (spalte.art == Art::Flagge),
                 name);
        // Photo rows, and only they, point at a TDBFeld member.
        QVERIFY2(std::holds_alternative<TDBFeld TgsKontakt::*>(spalte.feld) ==
                     (spalte.art == Art::Foto),
                 name);
        // The bitwise or is zero only when both the load mask and the write mask are zero, so a
        // nameless row may take part in neither.
        QVERIFY2(!spalte.spalte.isEmpty() || (spalte.laden | spalte.schreiben) == 0, name);
        // Photos are loaded but never written.
        QVERIFY2(spalte.schreiben == 0 || spalte.art != Art::Foto, name);
        // Flags carry no default text.
        QVERIFY2(spalte.vorgabe.isEmpty() || spalte.art != Art::Flagge, name);
    }
}

// Before Init, the loaded contact carries supplier fields, a measurement date and the new-record
// mark, and it passes Datenpruefung. Init with a kind it rejects must still clear the common and
// employee fields while keeping these.
void TstKontakt::initLeertUndMeldetFalscheArt()
{
    Mitarbeiter(7, u"Alt"_s);
    TKontakt kontakt = Geladen(u"Mitarbeiter"_s, u"7"_s, u"MITARBEITER_ID"_s);
    QCOMPARE(kontakt.Nachname(), u"Alt"_s);
    kontakt.SetKreditor_Nr(u"70001"_s);
    kontakt.SetDatum_ESD_Messung(u"05.03.2024 07:41:09"_s);
    kontakt.SetNeuerDatensatz(true);
    QVERIFY(kontakt.Datenpruefung());

    // The kind comparison distinguishes case: "mitarbeiter" is refused with the message that lists
    // the three accepted spellings.
    kontakt.Init(u"mitarbeiter"_s);
    QCOMPARE(FProtokoll.Texte(),
             QStringList{u"Das Objekt TKontakt wurde fehlerhaft initialisiert.\r\nErlaubte "
                         u"Übergabeparameter sind: \r\n- Debitor\r\n- Kreditor\r\n- "
                         u"Mitarbeiter"_s});
    // The refused kind is stored anyway, and the new-record mark is reset.
    QCOMPARE(kontakt.KontaktArt(), u"mitarbeiter"_s);
    QVERIFY(!kontakt.NeuerDatensatz());
    for (const QString& wert :
         {kontakt.Nachname(), kontakt.Kontaktdaten_ID(), kontakt.Mitarbeiter_ID(),
          kontakt.Loginname(), kontakt.Anrede(), kontakt.Ort(), kontakt.Abteilung_ID()})
        QCOMPARE(wert, QString());
    QVERIFY(!kontakt.Mitarbeiter());
    QVERIFY(!kontakt.Foto().Assigned());
    // Supplier fields and the measurement date survive.
    QCOMPARE(kontakt.Kreditor_Nr(), u"70001"_s);
    QCOMPARE(kontakt.Datum_ESD_Messung(), u"05.03.2024 07:41:09"_s);
}

// Zeilen splits the statement into three lines. Only the middle line depends on the search term,
// which is why later slots compare Zeilen().at(1) alone. A numeric key term is compared with "=".
// The order puts the index field first and ends with last and first name, all descending because
// the last argument is false.
void TstKontakt::suchanweisungDesStationsaufrufs()
{
    Mitarbeiter(17, u"Siebzehn"_s);
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    kontakt.Suchen(u"17"_s, u"MITARBEITER_ID"_s, false);
    QCOMPARE(FKontaktDM->quKontakt.SQL().Zeilen(),
             (QStringList{
                 u"Select * From MITARBEITER INNER JOIN (KONTAKTDATEN, PLZ, LAENDER, "
                 u"VORGABEN_ANREDE, VORGABEN_TITEL, VORGABEN_ABTEILUNG,VORGABEN_MA_ANG_STATUS) "
                 u"ON MITARBEITER.KONTAKTDATEN_ID = KONTAKTDATEN.KONTAKTDATEN_ID AND "_s,
                 u"MITARBEITER.MITARBEITER_ID = 17 AND "_s,
                 u"KONTAKTDATEN.PLZ_ID = PLZ.PLZ_ID AND KONTAKTDATEN.ANREDE_ID = "
                 u"VORGABEN_ANREDE.ANREDE_ID AND KONTAKTDATEN.TITEL_ID = VORGABEN_TITEL.TITEL_ID "
                 u"AND MITARBEITER.ABTEILUNG_ID = VORGABEN_ABTEILUNG.ABTEILUNG_ID AND "
                 u"MITARBEITER.MA_ANG_STATUS_ID = VORGABEN_MA_ANG_STATUS.MA_ANG_STATUS_ID AND "
                 u"KONTAKTDATEN.MITARBEITER = \"J\" AND MITARBEITER.GELOESCHT <> \"J\"   AND "
                 u"PLZ.LAENDER_ID = LAENDER.LAND_ID   ORDER by "_s,
                 u"MITARBEITER_ID DESC, KONTAKTDATEN.NACHNAME DESC, KONTAKTDATEN.VORNAME DESC"_s,
             }));
    QCOMPARE(Gefunden(u"NACHNAME"_s), QStringList{u"Siebzehn"_s});
    // The search enables the bound controls again once it has finished.
    QVERIFY(!FKontaktDM->quKontakt.ControlsDisabled());
}

// The same term "5" behaves differently per kind. Customer keys match as a prefix: 5, 50, 55, 59
// and 500 are found, but 6 and 15 are not. Employee keys match only 5. Ascending order is numeric,
// since 500 follows 59, whereas text order would give 5, 50, 500, 55, 59.
void TstKontakt::schluesselGanzOderAnfang()
{
    for (int id : {5, 50, 55, 59, 500, 6, 15})
        Kunde(id, u"Kunde%1"_s.arg(id));
    Mitarbeiter(5, u"Fuenf"_s);
    Mitarbeiter(50, u"Fuenfzig"_s);
    TKontakt kunde(*FKontaktDM, *FOptionenDM, FBenutzer);
    kunde.Init(u"Debitor"_s);
    kunde.Suchen(u"5"_s, u"DEBITOR_ID"_s, true);
    QCOMPARE(Gefunden(u"DEBITOR_ID"_s), (QStringList{u"5"_s, u"50"_s, u"55"_s, u"59"_s, u"500"_s}));

    TKontakt mitarbeiter(*FKontaktDM, *FOptionenDM, FBenutzer);
    mitarbeiter.Init(u"Mitarbeiter"_s);
    mitarbeiter.Suchen(u"5"_s, u"MITARBEITER_ID"_s, false);
    QCOMPARE(Gefunden(u"MITARBEITER_ID"_s), QStringList{u"5"_s});
    // An empty key term finds no employee at all.
    mitarbeiter.Suchen(QString(), u"MITARBEITER_ID"_s, false);
    QCOMPARE(Gefunden(u"MITARBEITER_ID"_s), QStringList());
    // "_" stays a wildcard of one character.
    mitarbeiter.Suchen(u"5_"_s, u"MITARBEITER_ID"_s, false);
    QCOMPARE(Gefunden(u"MITARBEITER_ID"_s), QStringList{u"50"_s});
}

// Each term is searched on both key columns. The middle statement line must be "= term" exactly
// for the terms marked true and a Like otherwise. The rows found must equal those of the same
// statement rerun with Like, so comparing by value never changes a result.
void TstKontakt::schluesselNachWertWieLike()
{
    // Employee and contact keys differ, so that a term matches other people in each field.
    const std::pair<int, int> schluessel[] = {{5, 100}, {10, 5}, {15, 150}, {50, 15}, {100, 1000}};
    for (const auto& [id, kontakt] : schluessel)
        Mitarbeiter(id, u"Nr%1"_s.arg(id), u"Eva"_s, kontakt);
    // One database for all cases: term, and whether it is compared by value.
    const std::pair<QString, bool> begriffe[] = {
        {u"5"_s, true},
        {u"100"_s, true},
        {u"7"_s, true},
        {u"0"_s, true},
        {u"99999999999999999999"_s, true},
        {u"999999999999999999999"_s, false},
        {u"05"_s, false},
        {u"1%"_s, false},
        {u"_"_s, false},
        {u"-5"_s, false},
        {u"+5"_s, false},
        {u"5 "_s, false},
        {u"\u0665"_s, false},
        {QString(), false},
    };
    for (const QString& spalte :
         {u"MITARBEITER.MITARBEITER_ID"_s, u"KONTAKTDATEN.KONTAKTDATEN_ID"_s}) {
        for (const auto& [begriff, nachWert] : begriffe) {
            // The case label for the failure message, for example MITARBEITER.MITARBEITER_ID mit
            // "05".
            const QByteArray fall = (spalte + u" mit \""_s + begriff + u'"').toUtf8();
            TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
            kontakt.Init(u"Mitarbeiter"_s);
            // Suchen receives the bare column name. The condition line prefixes it with its table,
            // as the expected text shows.
            kontakt.Suchen(begriff, spalte.section(u'.', 1), false);
            QStringList zeilen = FKontaktDM->quKontakt.SQL().Zeilen();
            const QString like = spalte + u" Like \""_s + begriff + u"\" AND "_s;
            // value(1) gives an empty string when the statement has fewer lines, so a missing
            // condition line fails the check instead of aborting the run.
            QVERIFY2(zeilen.value(1) ==
                         (nachWert ? spalte + u" = "_s + begriff + u" AND "_s : like),
                     fall.constData());
            const QStringList gefunden = Gefunden(u"MITARBEITER_ID"_s);

            // The statement every search sent before, run as it is.
            zeilen[1] = like;
            // A separate query on the same connection leaves quKontakt, and the list already read
            // from it, untouched. The lines are joined with CRLF to rebuild the statement text.
            TDBAbfrage alt(FVerbindung, u"quAlt"_s);
            alt.SQL().SetText(zeilen.join(u"\r\n"_s));
            alt.Open();
            QStringList erwartet;
            for (alt.First(); !alt.Eof(); alt.Next())
                erwartet.append(alt.FieldByName(u"MITARBEITER_ID"_s).AsString());
            QVERIFY2(gefunden == erwartet,
                     qPrintable(u"%1: %2 statt %3"_s.arg(
                         QString::fromUtf8(fall), gefunden.join(u','), erwartet.join(u','))));
        }
    }
}

// Ascending by last name, then first name: Abel, Mai, mühlig, Müller Anna, Müller Zoe, which gives
// 1002, 1005, 1004, 1003, 1001. "mühlig" falls between Mai and Müller, so the server's collation
// ignores case here.
void TstKontakt::nachnameSortiertInBeideRichtungen()
{
    Mitarbeiter(1001, u"Müller"_s, u"Zoe"_s);
    Mitarbeiter(1002, u"Abel"_s);
    Mitarbeiter(1003, u"Müller"_s, u"Anna"_s);
    Mitarbeiter(1004, u"mühlig"_s);
    Mitarbeiter(1005, u"Mai"_s);
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    // A last-name term matches as a prefix, so the empty term lists every employee, whereas an
    // empty key term found none.
    kontakt.Suchen(QString(), u"NACHNAME"_s, true);
    QCOMPARE(Gefunden(u"MITARBEITER_ID"_s),
             (QStringList{u"1002"_s, u"1005"_s, u"1004"_s, u"1003"_s, u"1001"_s}));
    kontakt.Suchen(QString(), u"NACHNAME"_s, false);
    QCOMPARE(Gefunden(u"MITARBEITER_ID"_s),
             (QStringList{u"1001"_s, u"1003"_s, u"1004"_s, u"1005"_s, u"1002"_s}));
    // For a last-name search the order line starts with the qualified column, not the bare field
    // name seen in key searches.
    QVERIFY(FKontaktDM->quKontakt.SQL().Zeilen().last().startsWith(u" KONTAKTDATEN.NACHNAME DESC"));

    // The collation decides on case: "mühlig" begins with "Mü" too.
    kontakt.Suchen(u"Mü"_s, u"NACHNAME"_s, true);
    QCOMPARE(Gefunden(u"NACHNAME"_s), (QStringList{u"mühlig"_s, u"Müller"_s, u"Müller"_s}));
}

// An index field written in lower case is not one of the known columns. It is put into the order
// line as given, and the term is put into the condition line unchanged, so the caller's text
// becomes the condition.
void TstKontakt::kleingeschriebenesIndexfeldIstBedingung()
{
    Mitarbeiter(2, u"Eins"_s);
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    kontakt.Suchen(QString(), u"nachname"_s, false);
    const QStringList zeilen = FKontaktDM->quKontakt.SQL().Zeilen();
    QCOMPARE(zeilen.size(), 3);
    QCOMPARE(zeilen.last(),
             u"nachname DESC, KONTAKTDATEN.NACHNAME DESC, KONTAKTDATEN.VORNAME DESC"_s);
    QCOMPARE(Gefunden(u"NACHNAME"_s), QStringList{u"Eins"_s});

    // The term ends in " AND " because it is inserted between the join conditions as it stands.
    kontakt.Suchen(u"KONTAKTDATEN.VORNAME = \"Eva\" AND "_s, u"nachname"_s, false);
    QCOMPARE(FKontaktDM->quKontakt.SQL().Zeilen().at(1), u"KONTAKTDATEN.VORNAME = \"Eva\" AND "_s);
    QCOMPARE(Gefunden(u"NACHNAME"_s), QStringList{u"Eins"_s});
}

// Employee 8 exists with GELOESCHT = 'J'. The normal search skips it, the inclusive search finds
// it, and afterwards the inclusive mark is off again, so the next plain search hides deleted rows
// once more.
void TstKontakt::geloeschteNurMitEigenerSuche()
{
    Mitarbeiter(8, u"Weg"_s);
    Sql(u"UPDATE MITARBEITER SET GELOESCHT = 'J' WHERE MITARBEITER_ID = 8;"_s);
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    kontakt.Suchen(u"8"_s, u"MITARBEITER_ID"_s, false);
    QCOMPARE(FKontaktDM->quKontakt.RecordCount(), 0);
    kontakt.SuchenInklGeloeschterDS(u"8"_s, u"MITARBEITER_ID"_s, false);
    QCOMPARE(Gefunden(u"NACHNAME"_s), QStringList{u"Weg"_s});
    QVERIFY(!kontakt.bGeloeschteDS);
    kontakt.LadeDaten();
    QVERIFY(kontakt.Geloescht());
}

// Salutation 99 has no row in VORGABEN_ANREDE. The inner join drops the contact: the query opens
// without error but returns no rows.
void TstKontakt::fehlendeAnredeVerbirgtKontakt()
{
    Mitarbeiter(9, u"Ohne"_s);
    Sql(u"UPDATE KONTAKTDATEN SET ANREDE_ID = 99 WHERE KONTAKTDATEN_ID = 9;"_s);
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    kontakt.Suchen(u"9"_s, u"MITARBEITER_ID"_s, false);
    QVERIFY(FKontaktDM->quKontakt.Active());
    QCOMPARE(FKontaktDM->quKontakt.RecordCount(), 0);
}

// Double quotes and backslashes in a term are escaped inside the Like literal, so the whole term
// is compared as one string and matches nothing.
void TstKontakt::anfuehrungszeichenBleibenImSuchbegriff()
{
    Mitarbeiter(3, u"Drei"_s);
    // The server reads the doubled backslash in the string literal as one, so the stored name is
    // Back\slash.
    Mitarbeiter(4, u"Back\\\\slash"_s);
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    // Unescaped, this term would turn the condition into one that every employee meets.
    kontakt.Suchen(u"3\" OR \"1\" = \"1"_s, u"MITARBEITER_ID"_s, false);
    QVERIFY(FKontaktDM->quKontakt.Active());
    QCOMPARE(FKontaktDM->quKontakt.RecordCount(), 0);
    QCOMPARE(FKontaktDM->quKontakt.SQL().Zeilen().at(1),
             u"MITARBEITER.MITARBEITER_ID Like \"3\\\" OR \\\"1\\\" = \\\"1\" AND "_s);

    // A lone backslash still yields a valid statement with no rows. "Back\" matches Back\slash as
    // a literal prefix.
    kontakt.Suchen(u"\\"_s, u"NACHNAME"_s, true);
    QVERIFY(FKontaktDM->quKontakt.Active());
    QCOMPARE(FKontaktDM->quKontakt.RecordCount(), 0);
    kontakt.Suchen(u"Back\\"_s, u"NACHNAME"_s, true);
    QCOMPARE(Gefunden(u"NACHNAME"_s), QStringList{u"Back\\slash"_s});
    // Key 1 is the schema's reserved nobody.
    QCOMPARE(Wert(u"SELECT COUNT(*) FROM MITARBEITER WHERE MITARBEITER_ID > 1"_s), u"2"_s);
}

// The busy cursor must be gone after a successful search and after one the server refuses. The
// failed search also leaves the query closed, the controls enabled and the log empty.
void TstKontakt::sanduhrVerschwindetAuchNachFehler()
{
    Mitarbeiter(2, u"Zwei"_s);
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    kontakt.Suchen(u"2"_s, u"MITARBEITER_ID"_s, false);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // A column of another kind's table: the server refuses the statement.
    kontakt.Suchen(u"2"_s, u"DEBITORNR"_s, false);
    QVERIFY(!FKontaktDM->quKontakt.Active());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(!FKontaktDM->quKontakt.ControlsDisabled());
    QCOMPARE(FProtokoll.Texte(), QStringList());
}

// Ada is loaded first. Three searches then fail to give exactly one row: two matches, no match,
// and a refused statement. Each following load logs kNichtEindeutig once and keeps Ada's values
// rather than emptying them.
void TstKontakt::nichtGenauEinTrefferAendertNichts()
{
    Mitarbeiter(21, u"Zwilling"_s, u"Ada"_s);
    Mitarbeiter(22, u"Zwilling"_s, u"Bea"_s);
    TKontakt kontakt = Geladen(u"Mitarbeiter"_s, u"21"_s, u"MITARBEITER_ID"_s);
    QCOMPARE(kontakt.Vorname(), u"Ada"_s);

    struct TFall
    {
        QString begriff;
        QString feld;
    };
    for (const TFall& fall : {TFall{u"Zwilling"_s, u"NACHNAME"_s},
                              TFall{u"99"_s, u"MITARBEITER_ID"_s}, TFall{u"1"_s, u"DEBITORNR"_s}}) {
        FProtokoll.Leeren();
        kontakt.Suchen(fall.begriff, fall.feld, false);
        kontakt.LadeDaten();
        QCOMPARE(FProtokoll.Texte(), QStringList{kNichtEindeutig});
        QCOMPARE(kontakt.Vorname(), u"Ada"_s);
        QCOMPARE(kontakt.Mitarbeiter_ID(), u"21"_s);
    }
}

// Rows: term, field, and the employee key expected after the load, empty when LadeDaten must
// refuse.
void TstKontakt::ladenSagtObGeladen_data()
{
    QTest::addColumn<QString>("begriff");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("mitarbeiterId");
    QTest::newRow("genau einer") << u"21"_s << u"MITARBEITER_ID"_s << u"21"_s;
    QTest::newRow("zwei") << u"Zwilling"_s << u"NACHNAME"_s << QString();
    QTest::newRow("keiner") << u"99"_s << u"MITARBEITER_ID"_s << QString();
    QTest::newRow("Suche gescheitert") << u"1"_s << u"DEBITORNR"_s << QString();
}

// LadeDaten returns true only for exactly one row. Otherwise the fresh object's key stays empty
// and exactly one message is logged; even a refused search adds nothing of its own.
void TstKontakt::ladenSagtObGeladen()
{
    QFETCH(QString, begriff);
    QFETCH(QString, feld);
    QFETCH(QString, mitarbeiterId);
    Mitarbeiter(21, u"Zwilling"_s, u"Ada"_s);
    Mitarbeiter(22, u"Zwilling"_s, u"Bea"_s);
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    kontakt.Suchen(begriff, feld, false);
    const bool geladen = !mitarbeiterId.isEmpty();
    QCOMPARE(kontakt.LadeDaten(), geladen);
    QCOMPARE(kontakt.Mitarbeiter_ID(), mitarbeiterId);
    QCOMPARE(FProtokoll.Texte(), geladen ? QStringList() : QStringList{kNichtEindeutig});
}

// Only upper-case "J" sets a flag. UVP_Bindung is reduced to "J" or "N" in the same way, so "j",
// "Y" and an empty value all read as "N".
void TstKontakt::flaggenNurBeiJ_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("flagge");
    QTest::addColumn<QString>("uvp");
    QTest::newRow("J") << u"J"_s << true << u"J"_s;
    QTest::newRow("j") << u"j"_s << false << u"N"_s;
    QTest::newRow("Y") << u"Y"_s << false << u"N"_s;
    QTest::newRow("N") << u"N"_s << false << u"N"_s;
    QTest::newRow("leer") << QString() << false << u"N"_s;
}

void TstKontakt::flaggenNurBeiJ()
{
    QFETCH(QString, wert);
    QFETCH(bool, flagge);
    QFETCH(QString, uvp);
    // The supplier search itself needs KREDITOR = 'J'; the other flags vary.
    Sql(u"INSERT INTO KONTAKTDATEN (KONTAKTDATEN_ID, ANREDE_ID, TITEL_ID, PLZ_ID, KREDITOR, "
        u"MITARBEITER, DEBITOR, WEBKONTAKT) VALUES (30, 1, 1, 1, 'J', '%1', '%1', '%1');"
        u"INSERT INTO KREDITOREN (KREDITOR_ID, KONTAKTDATEN_ID, UVP_BINDUNG) "
        u"VALUES (31, 30, '%1');"_s.arg(wert));
    const TKontakt kontakt = Geladen(u"Kreditor"_s, u"31"_s, u"KREDITOR_ID"_s);
    QCOMPARE(FProtokoll.Texte(), QStringList());
    QVERIFY(kontakt.Kreditor());
    QCOMPARE(kontakt.Mitarbeiter(), flagge);
    QCOMPARE(kontakt.Debitor(), flagge);
    QCOMPARE(kontakt.Webkontakt(), flagge);
    QCOMPARE(kontakt.UVP_Bindung(), uvp);
}

// A supplier load fills the common contact fields and the supplier fields. Salutation 2 and
// postcode 1 come from the joined lookups, for example "Herr" and "79100", "Freiburg",
// "Deutschland". The stored date 1000-01-01 reads back as 01.01.1000.
void TstKontakt::lieferantUndTexte()
{
    Sql(u"INSERT INTO KONTAKTDATEN (KONTAKTDATEN_ID, ANREDE_ID, TITEL_ID, PLZ_ID, FIRMA, "
        u"ABTEILUNG, GEBURTSTAG, KREDITOR) VALUES (40, 2, 1, 1, 'Lötzinn & Co', 'Einkauf', "
        u"'1000-01-01', 'J');"
        u"INSERT INTO KREDITOREN (KREDITOR_ID, KONTAKTDATEN_ID, KREDITOR_NR, KUNDEN_NR, "
        u"KREDITOR_ART_PF, USTID, SKONTO_TAGE, RABATT_PROZENT) "
        u"VALUES (41, 40, '70040', 'K-9', 'P', 'DE123', '14', '3');"_s);
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Kreditor"_s);
    // Set after Init, so only the load itself could overwrite them.
    kontakt.SetDebitorNr(u"vorher"_s);
    kontakt.SetLoginname(u"vorher"_s);
    kontakt.Suchen(u"41"_s, u"KREDITOR_ID"_s, false);
    kontakt.LadeDaten();
    QCOMPARE(kontakt.Firma(), u"Lötzinn & Co"_s);
    QCOMPARE(kontakt.Anrede(), u"Herr"_s);
    QCOMPARE(kontakt.PLZ(), u"79100"_s);
    QCOMPARE(kontakt.Ort(), u"Freiburg"_s);
    QCOMPARE(kontakt.Land(), u"Deutschland"_s);
    QCOMPARE(kontakt.Abteilung(), u"Einkauf"_s);
    QCOMPARE(kontakt.Geburtstag(), u"01.01.1000"_s);
    QCOMPARE(kontakt.Kontaktdaten_ID(), u"40"_s);
    QCOMPARE(kontakt.Kreditor_ID(), u"41"_s);
    QCOMPARE(kontakt.Kreditor_Nr(), u"70040"_s);
    QCOMPARE(kontakt.Kunden_Nr(), u"K-9"_s);
    QCOMPARE(kontakt.Kreditor_Art_PF(), u"P"_s);
    QCOMPARE(kontakt.MWST_Nr(), u"DE123"_s);
    QCOMPARE(kontakt.Skonto_Tage(), u"14"_s);
    QCOMPARE(kontakt.Rabatt_Prozent(), u"3"_s);
    // Neither the customer fields nor the employee fields belong to a supplier load.
    QCOMPARE(kontakt.DebitorNr(), u"vorher"_s);
    QCOMPARE(kontakt.Loginname(), u"vorher"_s);
}

void TstKontakt::messdatumUndAnmerkungen_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("anmerkungen");
    QTest::addColumn<QString>("datumText");
    QTest::addColumn<QString>("anmerkungenText");
    // The backslash pairs reach the server as \r\n inside the literal, which it stores as CR LF;
    // the load must return them unchanged.
    QTest::newRow("mit Uhrzeit") << u"'2024-03-05 07:41:09'"_s << u"'Zeile 1\\r\\nZeile 2'"_s
                                 << u"05.03.2024 07:41:09"_s << u"Zeile 1\r\nZeile 2"_s;
    // A midnight time is dropped from the text, and an empty remark reads as an empty string, just
    // like NULL.
    QTest::newRow("Mitternacht") << u"'2024-03-05 00:00:00'"_s << u"''"_s << u"05.03.2024"_s
                                 << QString();
    QTest::newRow("NULL") << u"NULL"_s << u"NULL"_s << QString() << QString();
}

// Besides the date and the remarks, an employee load reads every employee column set here and the
// marital status from KONTAKTDATEN. The customer and supplier numbers preset after Init must
// survive.
void TstKontakt::messdatumUndAnmerkungen()
{
    QFETCH(QString, datum);
    QFETCH(QString, anmerkungen);
    QFETCH(QString, datumText);
    QFETCH(QString, anmerkungenText);
    Mitarbeiter(12, u"Zwoelf"_s);
    Sql(u"UPDATE MITARBEITER SET DATUM_ESD_MESSUNG = %1, ANMERKUNGEN = %2, PERSONALNUMMER = "
        u"'P12', PASSWORT = 'ABC', GESPERRT = 'J', BENUTZERGRUPPE_ID = 4 WHERE MITARBEITER_ID = 12;"
        u"UPDATE KONTAKTDATEN SET ZIVILSTAND_ID = 3 WHERE KONTAKTDATEN_ID = 12;"_s.arg(
            datum, anmerkungen));
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    kontakt.SetKreditor_Nr(u"vorher"_s);
    kontakt.SetDebitorNr(u"vorher"_s);
    kontakt.Suchen(u"12"_s, u"MITARBEITER_ID"_s, false);
    kontakt.LadeDaten();
    QCOMPARE(kontakt.Datum_ESD_Messung(), datumText);
    QCOMPARE(kontakt.Anmerkungen(), anmerkungenText);
    QCOMPARE(kontakt.Mitarbeiter_ID(), u"12"_s);
    QCOMPARE(kontakt.Loginname(), u"ma12"_s);
    QCOMPARE(kontakt.Personalnummer(), u"P12"_s);
    QCOMPARE(kontakt.Passwort(), u"ABC"_s);
    QCOMPARE(kontakt.Gesperrt(), u"J"_s);
    QCOMPARE(kontakt.Benutzergruppe_ID(), u"4"_s);
    QCOMPARE(kontakt.Abteilung_ID(), u"2"_s);
    QCOMPARE(kontakt.MA_ANG_Status_ID(), u"1"_s);
    QCOMPARE(kontakt.Zivilstand_ID(), u"3"_s);
    // KONTAKTDATEN's free-text department comes before the department list's name.
    QCOMPARE(kontakt.Abteilung(), QString());
    QCOMPARE(kontakt.Kreditor_Nr(), u"vorher"_s);
    QCOMPARE(kontakt.DebitorNr(), u"vorher"_s);
}

// The four bytes are loaded as a blob. After a second contact's search replaces the shared result,
// reading the first contact's photo throws EFehler, while its plain text fields keep their values.
void TstKontakt::fotoGiltBisZurNaechstenSuche()
{
    Mitarbeiter(13, u"Foto"_s);
    Mitarbeiter(14, u"Andere"_s);
    Sql(u"UPDATE MITARBEITER SET FOTO = X'FFD8FFE0' WHERE MITARBEITER_ID = 13;"_s);
    const TKontakt a = Geladen(u"Mitarbeiter"_s, u"13"_s, u"MITARBEITER_ID"_s);
    QVERIFY(a.Foto().IsBlob());
    QCOMPARE(a.Foto().AsBytes(), QByteArray::fromHex("FFD8FFE0"));

    const TKontakt b = Geladen(u"Mitarbeiter"_s, u"14"_s, u"MITARBEITER_ID"_s);
    QCOMPARE(b.Nachname(), u"Andere"_s);
    QCOMPARE(a.Nachname(), u"Foto"_s);
    // A's photo belonged to the replaced result: reading it fails instead of showing B's.
    QVERIFY_THROWS_EXCEPTION(EFehler, a.Foto().AsBytes());
    QVERIFY(b.Foto().IsNull());
}

// A new employee with nothing set still saves. Both keys are assigned and the defaults are
// written: birthday 1000-01-01, salutation, title, sex and department 1, and the MD5 hex of the
// seeded password "geheim". Only the employee flag is J. The save logs no message and shows no
// short note.
void TstKontakt::neuerMitarbeiterMitLeerenFeldern()
{
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    kontakt.SetNeuerDatensatz(true);
    QVERIFY(kontakt.SpeichereDaten());

    const QString hash = MD5HexVonText(u"geheim"_s);
    QVERIFY(!kontakt.NeuerDatensatz());
    QVERIFY(!kontakt.Kontaktdaten_ID().isEmpty());
    QVERIFY(!kontakt.Mitarbeiter_ID().isEmpty());
    QCOMPARE(kontakt.Geburtstag(), u"01.01.1000"_s);
    QCOMPARE(kontakt.Anrede_ID(), u"1"_s);
    QCOMPARE(kontakt.Passwort(), hash);
    QCOMPARE(kontakt.Abteilung_ID(), u"1"_s);
    QVERIFY(kontakt.Mitarbeiter());

    // The last column is empty text, not NULL: a NULL would print as "NULL", as it does for PLZ_ID
    // and ZIVILSTAND_ID.
    QCOMPARE(Wert(u"SELECT ANREDE_ID, TITEL_ID, GESCHLECHT_ID, GEBURTSTAG, MITARBEITER, DEBITOR, "
                  u"KREDITOR, WEBKONTAKT, GELOESCHT, PLZ_ID, ZIVILSTAND_ID, NACHNAME "
                  u"FROM KONTAKTDATEN WHERE KONTAKTDATEN_ID = "_s +
                  kontakt.Kontaktdaten_ID()),
             u"1\t1\t1\t1000-01-01\tJ\tN\tN\tN\tN\tNULL\tNULL\t"_s);
    QCOMPARE(Wert(u"SELECT KONTAKTDATEN_ID, PERSONALNUMMER, LOGINNAME, MA_ANG_STATUS_ID, "
                  u"BENUTZERGRUPPE_ID, ABTEILUNG_ID, PASSWORT, GESPERRT, GELOESCHT "
                  u"FROM MITARBEITER WHERE MITARBEITER_ID = "_s +
                  kontakt.Mitarbeiter_ID()),
             kontakt.Kontaktdaten_ID() + u"\t\t\t1\t1\t1\t"_s + hash + u"\tN\tN"_s);
    QCOMPARE(FProtokoll.Texte(), QStringList());
    QCOMPARE(FProtokoll.Kurzmeldungen(), QStringList());
}

// This slot recreates the database itself after init, without kGrunddaten. It then checks that a
// save works with the schema's own options and reserved rows alone.
void TstKontakt::neuerMitarbeiterAufFrischerDatenbank()
{
    // The database as db/schema.sql leaves it, without this test's own rows.
    FVerbindung.SetConnected(false);
    FServer.NeueDatenbank(kDatenbank);
    FServer.Verbinde(FVerbindung, kDatenbank);
    // The shape check, sixty-four lower-case hex digits, shows the schema filled the option. The
    // saved password must be the MD5 hex of exactly that text.
    const QString vorgabe = Wert(u"SELECT WERT FROM EINSTELLUNGEN_MASTER WHERE MODUL = "
                                 u"'MITARBEITER' AND KEY1 = 'STANDARDPASSWORT'"_s);
    QVERIFY2(QRegularExpression(u"^[0-9a-f]{64}$"_s).match(vorgabe).hasMatch(),
             qPrintable(vorgabe));

    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    kontakt.SetNeuerDatensatz(true);
    kontakt.SetNachname(u"Erste"_s);
    kontakt.SetPLZ_ID(u"1"_s);
    QVERIFY(kontakt.SpeichereDaten());
    // Key 1 is reserved; the option is there, and its value is no password anybody knows.
    QCOMPARE(kontakt.Mitarbeiter_ID(), u"2"_s);
    QCOMPARE(FProtokoll.Texte(), QStringList());
    QCOMPARE(kontakt.Passwort(), MD5HexVonText(vorgabe));
    QVERIFY(kontakt.Passwort() != MD5HexVonText(QString()));
    // Postcode 1 and every other key at "none": the inner joins find the seeded rows.
    QCOMPARE(Geladen(u"Mitarbeiter"_s, u"2"_s, u"MITARBEITER_ID"_s).Nachname(), u"Erste"_s);
}

void TstKontakt::neuerKundeErhaeltNummern()
{
    // Sets the next customer key to 57, so both numbers of the save can be predicted.
    Sql(u"ALTER TABLE DEBITOREN AUTO_INCREMENT = 57;"_s);
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Debitor"_s);
    kontakt.SetNeuerDatensatz(true);
    kontakt.SetNachname(u"Kunde"_s);
    kontakt.SetPLZ_ID(u"1"_s);
    kontakt.SetGeburtstag(u"7.3.1980"_s);
    kontakt.SetAnmerkungen(u"erste Zeile\r\nzweite Zeile"_s);
    kontakt.SetDebitorNr_RE(u"alt"_s);
    // DebitorNr_RE was set to "alt" beforehand, yet the table shows the new number in it, so the
    // save writes its own value there.
    QVERIFY(kontakt.SpeichereDaten());
    QCOMPARE(kontakt.Debitor_ID(), u"57"_s);
    // The customer number is start number plus key minus one: 20000 + 57 - 1 = 20056.
    QCOMPARE(kontakt.DebitorNr(), u"20056"_s);
    // Empty group and shop keys are written as their defaults, the record keeps them empty.
    QCOMPARE(kontakt.Debitoren_Gruppe_ID(), QString());
    QCOMPARE(Wert(u"SELECT DEBITORNR, DEBITORNR_RE, DEBITORNR_WE, DEBITOREN_GRUPPE_ID, "
                  u"DEBITOR_SHOP_ID, DEBITOR_SEIT = CURDATE(), GELOESCHT, KONTAKTDATEN_ID "
                  u"FROM DEBITOREN"_s),
             u"20056\t20056\t20056\t0\t-1\t1\tN\t"_s + kontakt.Kontaktdaten_ID());
    // "7.3.1980" with one-digit day and month is stored as 1980-03-07.
    QCOMPARE(Wert(u"SELECT DEBITOR, GEBURTSTAG FROM KONTAKTDATEN"_s), u"J\t1980-03-07"_s);

    // Loading it back gives what was saved, remarks with their line breaks.
    const TKontakt geladen = Geladen(u"Debitor"_s, u"57"_s, u"DEBITOR_ID"_s);
    QCOMPARE(geladen.DebitorNr_RE(), u"20056"_s);
    QCOMPARE(geladen.Debitor_Shop_ID(), u"-1"_s);
    QCOMPARE(geladen.Geburtstag(), u"07.03.1980"_s);
    QCOMPARE(geladen.Anmerkungen(), u"erste Zeile\r\nzweite Zeile"_s);
    QCOMPARE(FProtokoll.Texte(), QStringList());
}

// A new supplier gets a key, the number 70000 + key - 1, and the short note "Gespeichert!|" with
// no further message.
void TstKontakt::neuerLieferantMitKurzmeldung()
{
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Kreditor"_s);
    kontakt.SetNeuerDatensatz(true);
    kontakt.SetFirma(u"Lieferant"_s);
    kontakt.SetKunden_Nr(u"K-1"_s);
    QVERIFY(kontakt.SpeichereDaten());
    QCOMPARE(FProtokoll.Kurzmeldungen(), QStringList{u"Gespeichert!|"_s});
    QCOMPARE(FProtokoll.Texte(), QStringList());
    const QString nummer = QString::number(70000 + kontakt.Kreditor_ID().toInt() - 1);
    QCOMPARE(kontakt.Kreditor_Nr(), nummer);
    QCOMPARE(Wert(u"SELECT NAE_FREIE_ARTNR, KREDITOR_SEIT = CURDATE(), KREDITOR_NR, KUNDEN_NR, "
                  u"GELOESCHT, KONTAKTDATEN_ID FROM KREDITOREN"_s),
             u"1\t1\t"_s + nummer + u"\tK-1\tN\t"_s + kontakt.Kontaktdaten_ID());
}

// The first save inserts and clears the new-record mark, so the second save updates the same rows.
// One contact and one employee besides the reserved key remain, with the second name and login.
void TstKontakt::zweitesSpeichernAendertNur()
{
    TKontakt kontakt(*FKontaktDM, *FOptionenDM, FBenutzer);
    kontakt.Init(u"Mitarbeiter"_s);
    kontakt.SetNeuerDatensatz(true);
    kontakt.SetNachname(u"Erst"_s);
    kontakt.SetPLZ_ID(u"1"_s);
    kontakt.SetLoginname(u"erst"_s);
    QVERIFY(kontakt.SpeichereDaten());
    kontakt.SetNachname(u"Zweit"_s);
    kontakt.SetLoginname(u"zweit"_s);
    QVERIFY(kontakt.SpeichereDaten());
    QCOMPARE(Wert(u"SELECT COUNT(*), MAX(NACHNAME) FROM KONTAKTDATEN"_s), u"1\tZweit"_s);
    QCOMPARE(Wert(u"SELECT COUNT(*), MAX(LOGINNAME) FROM MITARBEITER WHERE MITARBEITER_ID > 1"_s),
             u"1\tzweit"_s);

    // Found by its new key, with the values of the second save.
    const TKontakt geladen =
        Geladen(u"Mitarbeiter"_s, kontakt.Mitarbeiter_ID(), u"MITARBEITER_ID"_s);
    QCOMPARE(geladen.Nachname(), u"Zweit"_s);
    QCOMPARE(geladen.Ort(), u"Freiburg"_s);
}

// Marking the employee deleted sets GELOESCHT only in MITARBEITER; the contact row stays N. The
// plain search on the same object then no longer finds it.
void TstKontakt::geloeschtVerbirgtKontakt()
{
    Mitarbeiter(60, u"Bleibt"_s);
    TKontakt kontakt = Geladen(u"Mitarbeiter"_s, u"60"_s, u"MITARBEITER_ID"_s);
    kontakt.SetGeloescht(true);
    QVERIFY(kontakt.SpeichereDaten());
    QCOMPARE(Wert(u"SELECT M.GELOESCHT, K.GELOESCHT FROM MITARBEITER M JOIN KONTAKTDATEN K "
                  u"USING (KONTAKTDATEN_ID)"_s),
             u"J\tN"_s);
    kontakt.Suchen(u"60"_s, u"MITARBEITER_ID"_s, false);
    QCOMPARE(FKontaktDM->quKontakt.RecordCount(), 0);
}

// Four failures, each checked for its return value, its messages and the rows it leaves behind.
void TstKontakt::fehlschlaegeBeimSpeichern()
{
    // A birthday that is no date: nothing but the insert of the new contact happened.
    TKontakt kunde(*FKontaktDM, *FOptionenDM, FBenutzer);
    kunde.Init(u"Debitor"_s);
    kunde.SetNeuerDatensatz(true);
    kunde.SetGeburtstag(u"31.02.2000"_s);
    // 31.02.2000 is no valid date. The save returns false and the contact stays new, although its
    // KONTAKTDATEN row already exists.
    QVERIFY(!kunde.SpeichereDaten());
    QVERIFY(kunde.NeuerDatensatz());
    QCOMPARE(Wert(u"SELECT COUNT(*) FROM KONTAKTDATEN"_s), u"1"_s);
    QCOMPARE(Wert(u"SELECT COUNT(*) FROM DEBITOREN"_s), u"0"_s);
    QCOMPARE(FProtokoll.Texte(), QStringList());

    // A start number that is no number fails the customer step and with it the save, silently;
    // the rows written so far stay.
    Sql(u"UPDATE EINSTELLUNGEN_MASTER SET WERT = 'ab 20000' WHERE MODUL = 'DEBITOR';"_s);
    // Clearing the birthday leaves the start number as the only thing that can fail.
    kunde.SetGeburtstag(QString());
    QVERIFY(!kunde.SpeichereDaten());
    // A DEBITOREN row was inserted, but its number was never set.
    QCOMPARE(Wert(u"SELECT COUNT(*), MAX(DEBITORNR) FROM DEBITOREN"_s), u"1\tNULL"_s);
    QCOMPARE(FProtokoll.Texte(), QStringList());

    // A supplier without a start number: the store reports the option, the step its failure;
    // the save of the common part still counts.
    Sql(u"DELETE FROM EINSTELLUNGEN_MASTER WHERE MODUL = 'KREDITOR';"_s);
    TKontakt lieferant(*FKontaktDM, *FOptionenDM, FBenutzer);
    lieferant.Init(u"Kreditor"_s);
    lieferant.SetNeuerDatensatz(true);
    // The save returns true, but the contact stays new. The log holds the store's message naming
    // the module and the step's own failure, and no short note is shown.
    QVERIFY(lieferant.SpeichereDaten());
    QCOMPARE(FProtokoll.Texte().size(), 2);
    QVERIFY(FProtokoll.Texte().first().contains(u"Modul: KREDITOR"_s));
    QCOMPARE(FProtokoll.Texte().last(), u"NICHT gespeichert"_s);
    QCOMPARE(FProtokoll.Kurzmeldungen(), QStringList());
    QVERIFY(lieferant.NeuerDatensatz());

    // A contact key that is no number never reaches a statement unquoted.
    FProtokoll.Leeren();
    Mitarbeiter(70, u"Ziel"_s);
    TKontakt fremd(*FKontaktDM, *FOptionenDM, FBenutzer);
    fremd.Init(u"Mitarbeiter"_s);
    fremd.SetNeuerDatensatz(true);
    fremd.SetKontaktdaten_ID(u"70, LOGINNAME = 'boese'"_s);
    // Employee 70 is the only employee besides the reserved key, and its login is still ma70
    // afterwards. The text therefore changed no row, added none, and logged nothing.
    QVERIFY(!fremd.SpeichereDaten_Mitarbeiter());
    QCOMPARE(Wert(u"SELECT COUNT(*), MAX(LOGINNAME) FROM MITARBEITER WHERE MITARBEITER_ID > 1"_s),
             u"1\tma70"_s);
    QCOMPARE(FProtokoll.Texte(), QStringList());
}

// Runs each private slot in declaration order, with initTestCase once and init before every slot.
// Each _data slot supplies the rows of its namesake.
QTEST_MAIN(TstKontakt)
#include "tst_kontakt.moc"
