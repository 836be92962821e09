// Results journaled while the server is away reach it once it is back: exactly once each, in the
// order of measuring, with their own time stamps, whatever happens to the link or the station.
#include "Aufzeichnung.h"
#include "Buchung.h"
#include "DBAbfrage.h"
#include "DBVerbindung.h"
#include "Journal.h"
#include "Messzyklus.h"
#include "Relais.h"
#include "Stoerdateisystem.h"
#include "TestServer.h"
#include "Testfirma.h"
#include "Weiterleitung.h"
#include "WeiterleitungsThread.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kDatenbank = QStringLiteral("TST_WEITERLEITUNG");
const QString kZeitformat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

struct TMessung
{
    int Mitarbeiter;
    QString Name;
    bool Ok;
    QString Zeit;
};

TBuchungswerte Werte(const TMessung& messung)
{
    TBuchungswerte werte = Buchung::NeuesErgebnis();
    werte.Mitarbeiter_ID = QString::number(messung.Mitarbeiter);
    werte.Name = messung.Name;
    werte.Messwert1 = messung.Ok ? " 0.35" : "-1.5";
    werte.Messwert2 = " 0.40";
    werte.Messwert3 = " 1.1";
    werte.Fehlercode = messung.Ok ? QString() : " 40";
    werte.Messwerte_OK = messung.Ok;
    werte.Zeitstempel = QDateTime::fromString(messung.Zeit, kZeitformat);
    return werte;
}

// A shift at the entrance: passes, fails, a person measured twice, a guest who typed a name.
const QList<TMessung> kSchicht{
    {91, "ma91", false, "2026-12-10 06:00:05"}, {91, "ma91", true, "2026-12-10 06:01:10"},
    {92, "ma92", true, "2026-12-10 06:02:00"},  {99, "Gast Zoë Ünal", true, "2026-12-10 06:03:30"},
    {93, "ma93", true, "2026-12-10 06:04:00"},  {92, "ma92", false, "2026-12-10 06:05:45"},
};

} // namespace

// A station's recording as the window set builds it: a direct booking on a connection of its own,
// the forwarder's thread, and the recording waiting for the forwarder at most `wartezeitMs`.
struct TAufzeichnungsStand
{
    TAufzeichnungsStand(const TTestServer& server, TJournal& journal,
                        TWeiterleitung::TEinrichten einrichten,
                        int wartezeitMs = TWeiterleitungsThread::kWartezeitMs)
        : thread(journal, std::move(einrichten)),
          aufzeichnung(buchung, journal, [this, wartezeitMs](const QString& kennung) {
              return thread.Senden(kennung, wartezeitMs);
          })
    {
        server.Verbinde(verbindung, kDatenbank);
    }

    TDBVerbindung verbindung;
    TDBAbfrage abfrage{verbindung, QStringLiteral("quBuchen")};
    TBuchung buchung{abfrage};
    TWeiterleitungsThread thread;
    TAufzeichnung aufzeichnung;
};

class TstWeiterleitung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ganzeSchichtOhneServer();
    void pausenWachsenBisZurGrenze();
    void ankunftOhneMarkeWirdNichtVerdoppelt();
    void unvermerktesWirdNichtNochmalGesendet_data();
    void unvermerktesWirdNichtNochmalGesendet();
    void ohneQuittungenUnterbrochenesWirdNichtWiederholt();
    void abgewiesen_data();
    void abgewiesen();
    void abgewiesenesHaeltNichtsAuf();
    void linkGeschnittenAmCommit_data();
    void linkGeschnittenAmCommit();
    void ohneQuittungenUnklarWirdNichtWiederholt();
    void imEigenenThread();
    void aufzeichnungMitServer();
    void aufzeichnungOhneServerWartetInReihe();
    void aufzeichnungWartetNichtAufDenServer();
    void aufzeichnungAbgewiesen();
    void aufzeichnungUnklarSagtEs();

private:
    QString Wert(const QString& sql) const { return FServer.Sql(sql, kDatenbank).trimmed(); }
    // "ZEITSTEMPEL|MITARBEITER_ID|NAME|MESSWERTE_OK" per row, in the order stored.
    QStringList Zeilen() const;
    QStringList Quittungen() const;
    void Vormerken(const QList<TMessung>& messungen);
    TWeiterleitung::TEinrichten Einrichten(int port) const;

    TTestServer FServer{QString::fromLocal8Bit(qgetenv("TS_TESTDB_DIR"))};
    std::unique_ptr<QTemporaryDir> FOrdner;
    std::unique_ptr<TJournal> FJournal;
    QList<TBuchungswerte> FVorgemerkt;
};

void TstWeiterleitung::initTestCase()
{
    Stoerdateisystem::Einrichten();
}

void TstWeiterleitung::init()
{
    FServer.NeueDatenbank(kDatenbank);
    FServer.Sql(Testfirma::kGrunddaten + Testfirma::Mitarbeiter(91, "Messbar", "Max") +
                    Testfirma::Mitarbeiter(92, "Prüfling", "Pia", "'2026-12-01 07:00:00'") +
                    // Measured at another station after this shift: the stamp stays.
                    Testfirma::Mitarbeiter(93, "Später", "Sam", "'2026-12-10 09:00:00'") +
                    Testfirma::Mitarbeiter(99, "Gast", "Besucher", "NULL", "NULL", 2, "Gast1"),
                kDatenbank);
    FOrdner = std::make_unique<QTemporaryDir>();
    QVERIFY(FOrdner->isValid());
    FJournal = std::make_unique<TJournal>(FOrdner->path());
    FVorgemerkt.clear();
}

void TstWeiterleitung::cleanup()
{
    Stoerdateisystem::SchreibenScheitert(false);
    FJournal.reset();
    // A test that failed with its server stopped leaves it running for the next.
    FServer.Starten();
}

QStringList TstWeiterleitung::Zeilen() const
{
    return Testfirma::Zeilen(
        FServer.Sql("SELECT ZEITSTEMPEL, MITARBEITER_ID, NAME, MESSWERTE_OK FROM "
                    "ESD_MESSWERTE_SCHUHE ORDER BY MESSUNG_ID",
                    kDatenbank));
}

QStringList TstWeiterleitung::Quittungen() const
{
    return Testfirma::Zeilen(FServer.Sql(
        "SELECT q.KENNUNG, q.ZEITSTEMPEL FROM ESD_MESSUNG_QUITTUNG q JOIN ESD_MESSWERTE_SCHUHE w "
        "USING (MESSUNG_ID) ORDER BY w.MESSUNG_ID",
        kDatenbank));
}

void TstWeiterleitung::Vormerken(const QList<TMessung>& messungen)
{
    for (const TMessung& messung : messungen) {
        const TBuchungswerte werte = Werte(messung);
        const Buchung::TErgebnis ergebnis = Weiterleitung::Vormerken(*FJournal, werte);
        QVERIFY(ergebnis.Gespeichert);
        QVERIFY(ergebnis.Wartet);
        FVorgemerkt << werte;
    }
}

TWeiterleitung::TEinrichten TstWeiterleitung::Einrichten(int port) const
{
    return [port](TDBVerbindung& verbindung) {
        verbindung.SetServer("127.0.0.1");
        verbindung.SetPort(port);
        verbindung.SetUsername(TTestServer::kBenutzer);
        verbindung.SetPassword(TTestServer::kPasswort);
        verbindung.SetDatabase(kDatenbank);
    };
}

void TstWeiterleitung::ganzeSchichtOhneServer()
{
    FServer.Stoppen();
    Vormerken(kSchicht);
    TWeiterleitung weiterleitung(*FJournal, Einrichten(FServer.Port()));
    QSignalSpy wartend(&weiterleitung, &TWeiterleitung::Wartend);
    QCOMPARE(weiterleitung.Weiterleiten(), 0);
    QVERIFY(!weiterleitung.LetzteRunde().Gespeichert);
    QVERIFY(weiterleitung.NaechsteRundeMs() > 0);
    QCOMPARE(wartend.takeLast().first().toInt(), int(kSchicht.size()));

    FServer.Starten();
    QCOMPARE(weiterleitung.Weiterleiten(), int(kSchicht.size()));
    QVERIFY(weiterleitung.LetzteRunde().Gespeichert);
    QCOMPARE(weiterleitung.NaechsteRundeMs(), -1);
    QCOMPARE(wartend.takeLast().first().toInt(), 0);

    // Every result once, in the order of measuring, with its own time and identity.
    QStringList erwartet;
    QStringList quittungen;
    for (const TBuchungswerte& werte : std::as_const(FVorgemerkt)) {
        const QString zeit = werte.Zeitstempel.toString(kZeitformat);
        erwartet << zeit + "|" + werte.Mitarbeiter_ID + "|" + werte.Name + "|" +
                        (werte.Messwerte_OK ? "J" : "N");
        quittungen << werte.Kennung + "|" + zeit;
    }
    QCOMPARE(Zeilen(), erwartet);
    QCOMPARE(Quittungen(), quittungen);
    // Each stamp ends at the person's newest pass, and a newer stamp from elsewhere stays.
    QCOMPARE(Testfirma::Zeilen(FServer.Sql("SELECT MITARBEITER_ID, IFNULL(DATUM_ESD_MESSUNG, "
                                           "'NULL') FROM MITARBEITER WHERE MITARBEITER_ID > 1 "
                                           "ORDER BY MITARBEITER_ID",
                                           kDatenbank)),
             (QStringList{"91|2026-12-10 06:01:10", "92|2026-12-10 06:02:00",
                          "93|2026-12-10 09:00:00", "99|2026-12-10 06:03:30"}));
    // The journal knows each as forwarded, with the server's row.
    QCOMPARE(FJournal->AnzahlWartend(), 0);
    for (const TBuchungswerte& werte : std::as_const(FVorgemerkt)) {
        const TJournalEintrag eintrag = FJournal->Suchen(werte.Kennung).value();
        QCOMPARE(eintrag.Zustand, TJournalEintrag::TZustand::Weitergeleitet);
        QCOMPARE(QString::number(eintrag.Messung_ID),
                 Wert("SELECT MESSUNG_ID FROM ESD_MESSUNG_QUITTUNG WHERE KENNUNG = '" +
                      werte.Kennung + "'"));
    }

    // A further round sends nothing again.
    QCOMPARE(weiterleitung.Weiterleiten(), 0);
    QCOMPARE(Zeilen().size(), kSchicht.size());
}

void TstWeiterleitung::pausenWachsenBisZurGrenze()
{
    FServer.Stoppen();
    Vormerken(kSchicht.mid(0, 1));
    TWeiterleitung weiterleitung(*FJournal, Einrichten(FServer.Port()));
    QList<int> pausen;
    for (int runde = 0; runde < 5; ++runde) {
        weiterleitung.Weiterleiten();
        pausen << weiterleitung.NaechsteRundeMs();
    }
    QCOMPARE(pausen, (QList<int>{500, 1000, 2000, 4000, 4000}));
    // A new result starts the pauses again from the first.
    Vormerken(kSchicht.mid(1, 1));
    weiterleitung.Anstossen();
    QCOMPARE(weiterleitung.NaechsteRundeMs(), 500);
}

void TstWeiterleitung::ankunftOhneMarkeWirdNichtVerdoppelt()
{
    // The station died after the server committed a result and before the journal marked it:
    // the receipt makes the next round count it instead of storing it twice.
    Vormerken(kSchicht.mid(0, 3));
    {
        TDBVerbindung verbindung;
        FServer.Verbinde(verbindung, kDatenbank);
        TDBAbfrage abfrage(verbindung, "quBuchen");
        TBuchung buchung(abfrage);
        QVERIFY(buchung.Speichern(FVorgemerkt[0]).Gespeichert);
        QVERIFY(buchung.Speichern(FVorgemerkt[1]).Gespeichert);
    }
    TWeiterleitung weiterleitung(*FJournal, Einrichten(FServer.Port()));
    QCOMPARE(weiterleitung.Weiterleiten(), 3);
    QCOMPARE(Zeilen().size(), 3);
    QCOMPARE(Quittungen().size(), 3);
    QCOMPARE(FJournal->AnzahlWartend(), 0);
}

void TstWeiterleitung::unvermerktesWirdNichtNochmalGesendet_data()
{
    QTest::addColumn<bool>("quittungen");
    QTest::newRow("ohne Quittungen") << false;
    QTest::newRow("mit Quittungen") << true;
}

void TstWeiterleitung::unvermerktesWirdNichtNochmalGesendet()
{
    // The disk fills up right after the server took the first result, before the journal notes
    // it: no statement goes out for it again, nor for those behind it, until the journal can be
    // written; an administrator hears of it once.
    QFETCH(bool, quittungen);
    if (!quittungen)
        FServer.Sql("DROP TABLE ESD_MESSUNG_QUITTUNG", kDatenbank);
    Vormerken(kSchicht.mid(0, 3));
    TWeiterleitung weiterleitung(*FJournal, Einrichten(FServer.Port()));
    QSignalSpy gestoert(&weiterleitung, &TWeiterleitung::JournalGestoert);
    QSignalSpy erreichbar(&weiterleitung, &TWeiterleitung::Erreichbar);
    weiterleitung.SetzeBeobachter({{},
                                   [](const QString&, const Buchung::TErgebnis&) {
                                       Stoerdateisystem::SchreibenScheitert(true);
                                   },
                                   {}});
    QCOMPARE(weiterleitung.Weiterleiten(), 0);
    QCOMPARE(Zeilen().size(), 1);
    weiterleitung.SetzeBeobachter({});
    for (int runde = 0; runde < 3; ++runde)
        weiterleitung.Weiterleiten();
    QCOMPARE(Zeilen().size(), 1);
    QCOMPARE(gestoert.size(), 1);
    QVERIFY(weiterleitung.NaechsteRundeMs() > 0);
    // The server took what it got: no reason for the board to leave it.
    QCOMPARE(erreichbar.size(), 1);
    QCOMPARE(erreichbar.first().first().toBool(), true);

    Stoerdateisystem::SchreibenScheitert(false);
    QCOMPARE(weiterleitung.Weiterleiten(), 2);
    QCOMPARE(Zeilen().size(), 3);
    QCOMPARE(FJournal->AnzahlWartend(), 0);
    QCOMPARE(FJournal->Suchen(FVorgemerkt[0].Kennung)->Zustand,
             TJournalEintrag::TZustand::Weitergeleitet);
}

void TstWeiterleitung::ohneQuittungenUnterbrochenesWirdNichtWiederholt()
{
    // Without receipts the station ended between the server's COMMIT and the journal's note:
    // the entry is marked as sent, so the next run settles it as unclear instead of storing it a
    // second time, and sends the one behind it.
    FServer.Sql("DROP TABLE ESD_MESSUNG_QUITTUNG", kDatenbank);
    Vormerken(kSchicht.mid(0, 2));
    {
        TDBVerbindung verbindung;
        FServer.Verbinde(verbindung, kDatenbank);
        TDBAbfrage abfrage(verbindung, "quBuchen");
        TBuchung buchung(abfrage);
        QVERIFY(buchung.Speichern(FVorgemerkt[0]).Gespeichert);
    }
    QVERIFY(FJournal->AlsGesendet(FVorgemerkt[0].Kennung));
    QCOMPARE(FJournal->Wartende().size(), 1);
    QCOMPARE(FJournal->AnzahlWartend(), 2);

    TWeiterleitung weiterleitung(*FJournal, Einrichten(FServer.Port()));
    QSignalSpy abgewiesen(&weiterleitung, &TWeiterleitung::Abgewiesen);
    QCOMPARE(weiterleitung.Weiterleiten(), 1);
    QCOMPARE(Zeilen().size(), 2);
    QCOMPARE(abgewiesen.size(), 1);
    const TJournalEintrag eintrag = FJournal->Suchen(FVorgemerkt[0].Kennung).value();
    QCOMPARE(eintrag.Zustand, TJournalEintrag::TZustand::Abgewiesen);
    QVERIFY2(eintrag.Grund.startsWith("unklar"), qPrintable(eintrag.Grund));
    // Every entry this forwarder sends without receipts is marked first and settled after.
    QVERIFY(!FJournal->Suchen(FVorgemerkt[1].Kennung)->Gesendet);
    QCOMPARE(FJournal->AnzahlWartend(), 0);
}

void TstWeiterleitung::abgewiesen_data()
{
    QTest::addColumn<bool>("gespeichert");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("abgewiesen");
    QTest::newRow("gespeichert") << true << "" << false;
    QTest::newRow("name zu lang") << false << "1406" << true;
    QTest::newRow("veto eines triggers") << false << "1644" << true;
    QTest::newRow("unbekannter mitarbeiter") << false << "1452" << true;
    QTest::newRow("link beim commit gerissen") << false << "2013" << false;
    QTest::newRow("server nicht erreichbar") << false << "2003" << false;
    QTest::newRow("sperre abgelaufen") << false << "1205" << false;
    QTest::newRow("tabelle fehlt") << false << "1146" << false;
    QTest::newRow("keine rechte") << false << "1142" << false;
    QTest::newRow("ohne nummer") << false << "" << false;
}

void TstWeiterleitung::abgewiesen()
{
    QFETCH(bool, gespeichert);
    QFETCH(QString, nummer);
    QFETCH(bool, abgewiesen);
    QCOMPARE(Buchung::Abgewiesen(Buchung::TErgebnis{gespeichert, nummer, "Meldung", 0}),
             abgewiesen);
}

void TstWeiterleitung::abgewiesenesHaeltNichtsAuf()
{
    // The server refuses the second result's name in strict mode; the ones after it still go.
    QList<TMessung> messungen = kSchicht.mid(0, 3);
    messungen[1].Name = QString(101, QChar(0xDC));
    Vormerken(messungen);
    TWeiterleitung weiterleitung(*FJournal, Einrichten(FServer.Port()));
    QSignalSpy abgewiesen(&weiterleitung, &TWeiterleitung::Abgewiesen);
    QCOMPARE(weiterleitung.Weiterleiten(), 2);
    QCOMPARE(Zeilen(),
             (QStringList{"2026-12-10 06:00:05|91|ma91|N", "2026-12-10 06:02:00|92|ma92|J"}));
    QCOMPARE(abgewiesen.size(), 1);
    QCOMPARE(abgewiesen.first().first().toString(), FVorgemerkt[1].Kennung);
    const TJournalEintrag eintrag = FJournal->Suchen(FVorgemerkt[1].Kennung).value();
    QCOMPARE(eintrag.Zustand, TJournalEintrag::TZustand::Abgewiesen);
    QVERIFY2(eintrag.Grund.startsWith("1406:"), qPrintable(eintrag.Grund));
    QCOMPARE(FJournal->AnzahlWartend(), 0);
    QCOMPARE(weiterleitung.NaechsteRundeMs(), -1);
    // Its stamp was never set: the refused pass left employee 91 as it was.
    QCOMPARE(Wert("SELECT IFNULL(DATUM_ESD_MESSUNG, 'NULL') FROM MITARBEITER WHERE "
                  "MITARBEITER_ID = 91"),
             QString("NULL"));
}

void TstWeiterleitung::linkGeschnittenAmCommit_data()
{
    QTest::addColumn<TRelais::TSchnitt>("schnitt");
    QTest::newRow("vor dem commit") << TRelais::TSchnitt::VorCommit;
    QTest::newRow("nach dem commit") << TRelais::TSchnitt::NachCommit;
}

void TstWeiterleitung::linkGeschnittenAmCommit()
{
    QFETCH(TRelais::TSchnitt, schnitt);
    Vormerken(kSchicht.mid(0, 3));
    TRelais relais(FServer.Port());
    TWeiterleitung weiterleitung(*FJournal, Einrichten(relais.Port()));
    QCOMPARE(weiterleitung.Weiterleiten(), 3);
    QCOMPARE(Zeilen().size(), 3);
    // The next result's COMMIT meets the cut.
    relais.Schneiden(schnitt);
    Vormerken(kSchicht.mid(3, 2));
    // Rounds until nothing waits; a cut link may cost a round, never a result nor a double.
    for (int runde = 0; runde < 3 && FJournal->AnzahlWartend() > 0; ++runde)
        weiterleitung.Weiterleiten();
    QCOMPARE(relais.Schnitte(), 1);
    QCOMPARE(FJournal->AnzahlWartend(), 0);
    QCOMPARE(Zeilen().size(), 5);
    QCOMPARE(Quittungen().size(), 5);
    QCOMPARE(Wert("SELECT COUNT(DISTINCT KENNUNG) FROM ESD_MESSUNG_QUITTUNG"), QString("5"));
}

void TstWeiterleitung::ohneQuittungenUnklarWirdNichtWiederholt()
{
    // Before the upgrade there are no receipts: after a link cut at the COMMIT nobody can tell
    // whether the result arrived. Sending it again could double it, so it is kept for an
    // administrator instead, and the results behind it still go.
    FServer.Sql("DROP TABLE ESD_MESSUNG_QUITTUNG", kDatenbank);
    Vormerken(kSchicht.mid(0, 3));
    TRelais relais(FServer.Port());
    TWeiterleitung weiterleitung(*FJournal, Einrichten(relais.Port()));
    QSignalSpy abgewiesen(&weiterleitung, &TWeiterleitung::Abgewiesen);
    relais.Schneiden(TRelais::TSchnitt::NachCommit);
    for (int runde = 0; runde < 3 && FJournal->AnzahlWartend() > 0; ++runde)
        weiterleitung.Weiterleiten();
    QCOMPARE(FJournal->AnzahlWartend(), 0);
    // The cut one arrived; it is there once, and the other two after it.
    QCOMPARE(Zeilen().size(), 3);
    QCOMPARE(abgewiesen.size(), 1);
    const TJournalEintrag eintrag = FJournal->Suchen(abgewiesen.first().first().toString()).value();
    QCOMPARE(eintrag.Zustand, TJournalEintrag::TZustand::Abgewiesen);
    QVERIFY2(eintrag.Grund.startsWith("unklar 2013:"), qPrintable(eintrag.Grund));
}

void TstWeiterleitung::imEigenenThread()
{
    // Waiting from an earlier run: the thread's first round sends them.
    Vormerken(kSchicht.mid(0, 2));
    TWeiterleitungsThread thread(*FJournal, Einrichten(FServer.Port()));
    QSignalSpy wartend(&thread, &TWeiterleitungsThread::Wartend);
    QTRY_COMPARE(Zeilen().size(), 2);
    // A new result, journaled here while the thread works on its own connection.
    Vormerken(kSchicht.mid(2, 3));
    thread.Anstossen();
    QTRY_COMPARE(Zeilen().size(), 5);
    QTRY_VERIFY(!wartend.isEmpty() && wartend.last().first().toInt() == 0);
    QCOMPARE(FJournal->AnzahlWartend(), 0);
    QCOMPARE(Quittungen().size(), 5);
}

void TstWeiterleitung::aufzeichnungMitServer()
{
    // Nothing waits: the forwarder stores the result while the screen waits for its answer.
    TAufzeichnungsStand stand(FServer, *FJournal, Einrichten(FServer.Port()));
    TAufzeichnung& aufzeichnung = stand.aufzeichnung;
    const TBuchungswerte werte = Werte(kSchicht[1]);
    const Buchung::TErgebnis ergebnis = aufzeichnung.Speichern(werte);
    QVERIFY(ergebnis.Gespeichert);
    QVERIFY(!ergebnis.Wartet);
    QCOMPARE(Zeilen(), QStringList{"2026-12-10 06:01:10|91|ma91|J"});
    QCOMPARE(QString::number(ergebnis.Messung_ID),
             Wert("SELECT MESSUNG_ID FROM ESD_MESSWERTE_SCHUHE"));
    QTRY_COMPARE(FJournal->Suchen(werte.Kennung).value().Zustand,
                 TJournalEintrag::TZustand::Weitergeleitet);

    // Without a journal the station records as it always did, over its own connection.
    TAufzeichnung ohneJournal(stand.buchung);
    const Buchung::TErgebnis direkt = ohneJournal.Speichern(Werte(kSchicht[2]));
    QVERIFY(direkt.Gespeichert);
    QVERIFY(!direkt.Wartet);
    QCOMPARE(Zeilen().size(), 2);
}

void TstWeiterleitung::aufzeichnungOhneServerWartetInReihe()
{
    TAufzeichnungsStand stand(FServer, *FJournal, Einrichten(FServer.Port()));
    TAufzeichnung& aufzeichnung = stand.aufzeichnung;

    FServer.Stoppen();
    const Buchung::TErgebnis erstes = aufzeichnung.Speichern(Werte(kSchicht[0]));
    QVERIFY(erstes.Gespeichert);
    QVERIFY(erstes.Wartet);
    QVERIFY2(!erstes.Fehlernummer.isEmpty(), qPrintable(erstes.Meldung));
    const Buchung::TErgebnis zweites = aufzeichnung.Speichern(Werte(kSchicht[1]));
    QVERIFY(zweites.Wartet);
    QCOMPARE(FJournal->AnzahlWartend(), 2);

    // The server is back: the next result goes behind the two, and all three arrive in order.
    FServer.Starten();
    const Buchung::TErgebnis drittes = aufzeichnung.Speichern(Werte(kSchicht[2]));
    QVERIFY(drittes.Gespeichert);
    QVERIFY(!drittes.Wartet);
    QCOMPARE(Zeilen(),
             (QStringList{"2026-12-10 06:00:05|91|ma91|N", "2026-12-10 06:01:10|91|ma91|J",
                          "2026-12-10 06:02:00|92|ma92|J"}));
    QTRY_COMPARE(FJournal->AnzahlWartend(), 0);
}

void TstWeiterleitung::aufzeichnungWartetNichtAufDenServer()
{
    // Another session holds the employee's row: the pass's locking read waits on the server. The
    // screen gets its answer after the short wait, and the forwarder finishes the result later.
    QProcess andere;
    FServer.SqlNebenher("USE " + kDatenbank +
                            "; START TRANSACTION; SELECT MITARBEITER_ID FROM MITARBEITER WHERE "
                            "MITARBEITER_ID = 91 FOR UPDATE; DO SLEEP(2); COMMIT;",
                        andere);
    QTRY_COMPARE(Wert("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                      "'DO SLEEP%'"),
                 QString("1"));

    TAufzeichnungsStand stand(FServer, *FJournal, Einrichten(FServer.Port()), 200);
    TAufzeichnung& aufzeichnung = stand.aufzeichnung;
    const Buchung::TErgebnis ergebnis = aufzeichnung.Speichern(Werte(kSchicht[1]));
    QVERIFY(ergebnis.Gespeichert);
    QVERIFY(ergebnis.Wartet);

    QVERIFY(Zeilen().isEmpty());
    QVERIFY(andere.waitForFinished(10000));
    QTRY_COMPARE(FJournal->AnzahlWartend(), 0);
    QCOMPARE(Zeilen(), QStringList{"2026-12-10 06:01:10|91|ma91|J"});
    QCOMPARE(Quittungen().size(), 1);
}

void TstWeiterleitung::aufzeichnungAbgewiesen()
{
    // Refused values on a live link: the red card as without a journal, and the entry is kept
    // as refused rather than waiting.
    TAufzeichnungsStand stand(FServer, *FJournal, Einrichten(FServer.Port()));
    TAufzeichnung& aufzeichnung = stand.aufzeichnung;
    QSignalSpy abgewiesen(&stand.thread, &TWeiterleitungsThread::Abgewiesen);
    TMessung messung = kSchicht[1];
    messung.Name = QString(101, QChar(0xDC));
    const TBuchungswerte werte = Werte(messung);
    const Buchung::TErgebnis ergebnis = aufzeichnung.Speichern(werte);
    QVERIFY(!ergebnis.Gespeichert);
    QCOMPARE(ergebnis.Fehlernummer, QString("1406"));
    QTRY_COMPARE(FJournal->Suchen(werte.Kennung).value().Zustand,
                 TJournalEintrag::TZustand::Abgewiesen);
    QTRY_COMPARE(abgewiesen.size(), 1);
    QCOMPARE(FJournal->AnzahlWartend(), 0);
    QVERIFY(Zeilen().isEmpty());
}

void TstWeiterleitung::aufzeichnungUnklarSagtEs()
{
    // Before the upgrade, a link cut after the server's COMMIT: the result may be stored. The
    // red card says so and where to find it, never that it was not stored.
    FServer.Sql("DROP TABLE ESD_MESSUNG_QUITTUNG", kDatenbank);
    TRelais relais(FServer.Port());
    TAufzeichnungsStand stand(FServer, *FJournal, Einrichten(relais.Port()));
    relais.Schneiden(TRelais::TSchnitt::NachCommit);
    struct TKarte : TOhneAnzeige
    {
        void FehlerZeigen(const QString& text1, const QString& text2, const QString&) override
        {
            Zeilen << text1 << text2;
        }
        QStringList Zeilen;
    } karte;
    TMesszyklus zyklus(karte, [&stand](const TBuchungswerte& werte) {
        return stand.aufzeichnung.Speichern(werte);
    });
    zyklus.SetzePerson("91", [] { return QString("ma91"); });
    zyklus.Empfangen("ERG OK\r");
    QCOMPARE(zyklus.Speicherungen(), 1);
    QVERIFY(zyklus.LetztesErgebnis().Unklar);
    QCOMPARE(karte.Zeilen,
             (QStringList{TMesszyklus::kVielleichtGespeichert, TMesszyklus::kImJournal}));
    QCOMPARE(Zeilen().size(), 1);
    QCOMPARE(FJournal->Suchen(zyklus.LetzteWerte().Kennung).value().Zustand,
             TJournalEintrag::TZustand::Abgewiesen);
}

QTEST_GUILESS_MAIN(TstWeiterleitung)
#include "tst_weiterleitung.moc"
