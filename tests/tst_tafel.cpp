// The employee board against a private server: department menu, tiles with colours and photos,
// pages, the inactivity countdown and the photo tap.
#include "EinstellungsDatei.h"
#include "Fensterset.h"
#include "MeldungsProtokoll.h"
#include "Meldungstexte.h"
#include "Start.h"
#include "Stationstreiber.h"
#include "TestServer.h"
#include "Testbilder.h"
#include "Testfirma.h"
#include "uFDM.h"
#include "uFMain.h"
#include "uKontakt.h"
#include "uMessung.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Every case uses this one database, which init recreates before each case, so no rows carry over
// from one case to the next.
const QString kDatenbank = QStringLiteral("TST_TAFEL");
using Testfirma::Jpeg;
using Testfirma::kGrunddaten;
using Testfirma::Mitarbeiter;
using namespace Qt::Literals::StringLiterals;

} // namespace

// Each private slot is a Qt Test case, and each _data slot supplies the rows for the case of the
// same name. A case inserts its own departments and employees, calls Starte, then drives and
// inspects the board through FStation.
class TstTafel : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once before all cases, while init and cleanup wrap every single case.
    void initTestCase();
    void init();
    void cleanup();

    void menuSechs_data();
    void menuSechs();
    void menuSechsSchieben();
    void menuZwoelf_data();
    void menuZwoelf();
    void menuAndererWert();
    void abteilungenNachMandant_data();
    void abteilungenNachMandant();
    void ohneDatenbank();

    void kachelnInNamensfolge();
    void farbeNachKalendertag();
    void fotos();
    void mitarbeiterNachMandant_data();
    void mitarbeiterNachMandant();
    void nichtEindeutigBleibtVerborgen();
    void neuLadenBehaeltAbteilung();
    void leereAbteilung();
    void dreissigMitarbeiterZweiSeiten();

    void countdownZurueckZumWillkommen();
    void pfeileHaltenDieTafel();
    void messungHaeltCountdownAn();
    void countdownLaeuftImDialog();

private:
    // Starts the station against the test database with these menu values.
    QStringList Starte(const QString& mandant, const QString& menu = QStringLiteral("12"));
    // The SQL text may hold several statements separated by semicolons; Abteilungen and most cases
    // send them in one call.
    void Sql(const QString& sql) const { FServer.Sql(sql, kDatenbank); }
    // Inserts departments named 'Abteilung 1' upward; the key is always one above the number in
    // the name.
    void Abteilungen(int anzahl) const;
    // Returns the tags of photo slots 1 to 24 in tile order, with trailing zeros cut off.
    QList<int> Tags() const;
    // Taps button nr (from 1) of the shown department strip, which must be visible.
    void TippeAbteilung(int nr) const;

    // Recreated in init and released in cleanup, so every case starts with new windows.
    std::unique_ptr<TFensterset> FFenster;
    std::unique_ptr<TStationstreiber> FStation;
    // Holds the settings file written by Starte or ohneDatenbank. It stays alive until cleanup, so
    // the directory handed to FDM outlives the call that wrote it.
    std::unique_ptr<TEinstellungsDatei> FDatei;
    // Unlike the other fields it lives for the whole run; init only replaces the database it
    // serves.
    TTestServer FServer;
};

void TstTafel::initTestCase()
{
    BereiteAnwendungVor();
}

void TstTafel::init()
{
    // The base data goes in first. Other cases update or delete rows with key 1, so that key is
    // already taken, and Abteilungen therefore starts its keys at 2.
    FServer.NeueDatenbank(kDatenbank);
    Sql(kGrunddaten);
    FFenster = std::make_unique<TFensterset>();
    // The driver takes FMain and FMessung by reference; cleanup releases it before the window set,
    // the reverse of this order.
    FStation = std::make_unique<TStationstreiber>(*FMain, *FMessung);
    // The hidden measurement screen's first tick would reload the board at random moments.
    FStation->Anhalten(TUhr::Messung);
}

void TstTafel::cleanup()
{
    FStation.reset();
    FFenster.reset();
    FDatei.reset();
}

QStringList TstTafel::Starte(const QString& mandant, const QString& menu)
{
    // The server's station values carry the connection to the test database; only the tenant is
    // changed here.
    TKlarEinstellungen werte = FServer.StationsWerte(kDatenbank);
    werte.Mandant = mandant;
    FDatei = std::make_unique<TEinstellungsDatei>();
    FDatei->Schreibe(werte);
    // This replaces the menu line that Schreibe wrote with value 12. For the default menu "12" the
    // line stays as it is.
    FDatei->Ersetze("Anzahl_Abteilungen=12", "Anzahl_Abteilungen=" + menu.toUtf8());
    // The protocol is created before the settings directory is set and the window is shown, so it
    // captures every message from startup; Starte returns those messages.
    TMeldungsProtokoll protokoll;
    FDM->SetzeEinstellungsVerzeichnis(FDatei->Verzeichnis());
    FMain->ZeigeVollbild();
    // Lets the work queued by showing the window run before the caller checks the board.
    QCoreApplication::processEvents();
    return protokoll.Texte();
}

void TstTafel::Abteilungen(int anzahl) const
{
    // Example: anzahl 3 builds keys 2, 3 and 4 named 'Abteilung 1' to 'Abteilung 3' and sends all
    // three inserts in one Sql call.
    QString sql;
    for (int i = 1; i <= anzahl; ++i)
        sql += QStringLiteral("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES "
                              "(%1, 'Abteilung %2');")
                   .arg(i + 1)
                   .arg(i);
    Sql(sql);
}

QList<int> TstTafel::Tags() const
{
    QList<int> tags;
    for (int nr = 1; nr <= 24; ++nr)
        tags << FStation->Foto(nr)->Tag;
    // Only trailing zeros go, so a board of five yields five tags, while a hidden slot in the
    // middle keeps its 0, as in {61, 0, 63}.
    while (!tags.isEmpty() && tags.last() == 0)
        tags.removeLast();
    return tags;
}

void TstTafel::TippeAbteilung(int nr) const
{
    // On failure QVERIFY returns from this helper only; the caller carries on, but the case is
    // already marked failed.
    QVERIFY(FStation->Abteilungsknopf(nr)->isVisible());
    FStation->TippeAbteilung(nr);
}

void TstTafel::menuSechs_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QStringList>("knoepfe");
    QTest::addColumn<bool>("pfeile");
    // With five departments the sixth button reads '-' and no arrows appear. With eight, only the
    // first six show and the arrows do appear.
    QTest::newRow("5") << 5 << QStringList{"Abteilung 1", "Abteilung 2", "Abteilung 3",
                                           "Abteilung 4", "Abteilung 5", "-"}
                       << false;
    QTest::newRow("8") << 8 << QStringList{"Abteilung 1", "Abteilung 2", "Abteilung 3",
                                           "Abteilung 4", "Abteilung 5", "Abteilung 6"}
                       << true;
}

void TstTafel::menuSechs()
{
    QFETCH(int, anzahl);
    QFETCH(QStringList, knoepfe);
    QFETCH(bool, pfeile);
    Abteilungen(anzahl);
    // An empty list means startup produced no message at all.
    QCOMPARE(Starte(QStringLiteral("Muster GmbH"), QStringLiteral("6")), QStringList());
    QCOMPARE(FStation->Menukarte(), u"Card6"_s);
    QCOMPARE(FStation->Abteilungsknoepfe(), knoepfe);
    // The count covers every department, not just the ones on buttons: 8 in the second row,
    // although six are shown.
    QCOMPARE(FMain->iglob_Anzahl_Abteilungen, anzahl);
    QCOMPARE(FStation->AufTafel(u"btnMenu_Abt_Links"_s)->isVisible(), pfeile);
    QCOMPARE(FStation->AufTafel(u"btnMenu_Abt_Rechts"_s)->isVisible(), pfeile);
}

void TstTafel::menuSechsSchieben()
{
    Abteilungen(8);
    Starte(QStringLiteral("Muster GmbH"), QStringLiteral("6"));
    // Setting the countdown to 5 before each tap makes the reset to Wechselzeit visible in the
    // check.
    const auto tippe = [this](QWidget* pfeil) {
        FStation->SetzeCountdown(5);
        TStationstreiber::Tippe(pfeil);
        // Every arrow tap restarts the countdown, also when the row does not move.
        QCOMPARE(FStation->Countdown(), FStation->Wechselzeit());
    };
    // At the left end a left tap leaves the offset at 0.
    tippe(FStation->AufTafel(u"btnMenu_Abt_Links"_s));
    QCOMPARE(FMain->iglobZaehler_Abteilung, 0);
    // Two right taps move the row by one each, so the buttons show departments 3 to 8.
    tippe(FStation->AufTafel(u"btnMenu_Abt_Rechts"_s));
    tippe(FStation->AufTafel(u"btnMenu_Abt_Rechts"_s));
    const QStringList dreiBisAcht{"Abteilung 3", "Abteilung 4", "Abteilung 5",
                                  "Abteilung 6", "Abteilung 7", "Abteilung 8"};
    QCOMPARE(FStation->Abteilungsknoepfe(), dreiBisAcht);
    // Eight departments on six buttons allow an offset of at most 2, so this third right tap
    // changes nothing.
    tippe(FStation->AufTafel(u"btnMenu_Abt_Rechts"_s));
    QCOMPARE(FStation->Abteilungsknoepfe(), dreiBisAcht);
    // One step back gives offset 1, so the first button now shows 'Abteilung 2'.
    tippe(FStation->AufTafel(u"btnMenu_Abt_Links"_s));
    QCOMPARE(FStation->Abteilungsknopf(1)->text(), QStringLiteral("Abteilung 2"));

    // A tap on a slid row loads the department the button shows.
    Sql(Mitarbeiter(10, "Zehn", "Zora", "NULL", "NULL", 3));
    TippeAbteilung(1);
    QCOMPARE(FStation->AktiveAbteilung(), QStringLiteral("Abteilung 2"));
    QCOMPARE(FStation->Kacheltexte(), QStringList{"Zehn Zora"});
}

void TstTafel::menuZwoelf_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("sichtbar");
    // Four departments show four buttons; of fifteen, only the first twelve fit.
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("15") << 15 << 12;
}

void TstTafel::menuZwoelf()
{
    QFETCH(int, anzahl);
    QFETCH(int, sichtbar);
    Abteilungen(anzahl);
    Starte(QStringLiteral("Muster GmbH"), QStringLiteral("12"));
    QCOMPARE(FStation->Menukarte(), u"Card12"_s);
    QVERIFY(FStation->AufTafel(u"btnMenu_Abt_Links"_s)->isHidden());
    // All twelve buttons are checked, so those beyond the department count must be hidden.
    for (int i = 0; i < 12; ++i) {
        const QPushButton* knopf = FStation->Abteilungsknopf(i + 1);
        QCOMPARE(knopf->isVisible(), i < sichtbar);
        if (i < sichtbar)
            QCOMPARE(knopf->text(), QStringLiteral("Abteilung %1").arg(i + 1));
    }
    // Entries 1 to 6 in the upper row, 7 to 12 below, each row left to right.
    if (sichtbar == 12) {
        QVERIFY(FStation->Abteilungsknopf(7)->y() > FStation->Abteilungsknopf(6)->y());
        QCOMPARE(FStation->Abteilungsknopf(7)->x(), FStation->Abteilungsknopf(1)->x());
    }
}

void TstTafel::menuAndererWert()
{
    Abteilungen(3);
    Starte(QStringLiteral("Muster GmbH"), QStringLiteral("8"));
    // Even with three departments, all six buttons read '-': a value other than 6 or 12 gives the
    // six-button card but puts no names on it.
    QCOMPARE(FStation->Menukarte(), u"Card6"_s);
    QCOMPARE(FStation->Abteilungsknoepfe(), QStringList(6, QStringLiteral("-")));
    QVERIFY(FStation->AufTafel(u"btnMenu_Abt_Links"_s)->isHidden());
}

void TstTafel::abteilungenNachMandant_data()
{
    QTest::addColumn<QString>("mandant");
    QTest::addColumn<QStringList>("liste");
    // For one tenant the inactive Lager is listed and the deleted Archiv is not. For any other
    // tenant name, the empty one included, it is the other way round.
    QTest::newRow("Quellmark AG") << "Quellmark AG" << QStringList{"Montage", "Lager"};
    QTest::newRow("andere") << "Muster GmbH" << QStringList{"Montage", "Archiv"};
    QTest::newRow("leer") << "" << QStringList{"Montage", "Archiv"};
}

void TstTafel::abteilungenNachMandant()
{
    QFETCH(QString, mandant);
    QFETCH(QStringList, liste);
    // Key 1 is also made active and undeleted, yet the expected lists hold only keys 2 to 4, so
    // the menu leaves it out.
    Sql("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG, GELOESCHT, INAKTIV) VALUES "
        "(2, 'Montage', 'N', 'N'), (3, 'Archiv', 'J', 'N'), (4, 'Lager', 'N', 'J');"
        "UPDATE VORGABEN_ABTEILUNG SET INAKTIV = 'N', GELOESCHT = 'N' WHERE ABTEILUNG_ID = 1;");
    Starte(mandant);
    QStringList gezeigt = FStation->Abteilungsknoepfe();
    // Removing the placeholders leaves the named buttons in their order.
    gezeigt.removeAll(QStringLiteral("-"));
    QCOMPARE(gezeigt, liste);
}

void TstTafel::ohneDatenbank()
{
    // Starte is not used here because the port must change; without Ersetze the file keeps its
    // menu value of 12.
    TKlarEinstellungen werte = FServer.StationsWerte(kDatenbank);
    werte.Mandant = QStringLiteral("Muster GmbH");
    werte.Port = 1; // nothing listens there
    FDatei = std::make_unique<TEinstellungsDatei>();
    FDatei->Schreibe(werte);
    // Created before the connection attempt, so it catches the startup failure.
    TMeldungsProtokoll protokoll;
    FDM->SetzeEinstellungsVerzeichnis(FDatei->Verzeichnis());
    FMain->ZeigeVollbild();
    QCoreApplication::processEvents();
    // The connection failure is the only message: the menu stays empty without one.
    QCOMPARE(protokoll.Texte().size(), 1);
    QVERIFY(protokoll.Texte().first().startsWith(kVerbindungsfehler));
    // Twelve placeholders: the twelve-button card is there, but no names could be loaded.
    QCOMPARE(FStation->Abteilungsknoepfe(), QStringList(12, QStringLiteral("-")));
}

void TstTafel::kachelnInNamensfolge()
{
    // An older database may hold a real person under key 1, where the schema reserves nobody:
    // the board hides key 1 all the same.
    Sql("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Montage'), "
        "(3, 'Lager'); DELETE FROM MITARBEITER WHERE MITARBEITER_ID = 1;" +
        Mitarbeiter(1, "Admin", "Anton") + Mitarbeiter(21, "Zander", "Zoe") +
        Mitarbeiter(22, "Becker", "Ben") + Mitarbeiter(23, "Mayer", "Mia") +
        Mitarbeiter(24, "Adler", "Ada") + Mitarbeiter(25, "Krause", "Kai") +
        Mitarbeiter(26, "Anders", "Axel", "NULL", "NULL", 3) + Mitarbeiter(27, "Nie", "Nils") +
        "UPDATE MITARBEITER SET ESD_MESSUNG = 'N' WHERE MITARBEITER_ID = 27;");
    // Nils has ESD_MESSUNG = 'N' and Anton has key 1; neither is expected on the board, and Axel
    // belongs to department 3.
    QCOMPARE(Starte(QStringLiteral("Muster GmbH")), QStringList());
    // A second protocol, started after Starte, collects only messages from the tap.
    TMeldungsProtokoll protokoll;
    TippeAbteilung(1);
    QCOMPARE(protokoll.Texte(), QStringList());
    QCOMPARE(FStation->Karte(), u"cardMitarbeiter"_s);
    QCOMPARE(FStation->Kacheltexte(),
             (QStringList{"Adler Ada", "Becker Ben", "Krause Kai", "Mayer Mia", "Zander Zoe"}));
    // The tags are the employee keys in tile order: Adler is 24, Becker 22, Krause 25, and so on.
    QCOMPARE(Tags(), (QList<int>{24, 22, 25, 23, 21}));
    // All 24 slots are checked, so every tile and photo after the fifth must be hidden.
    for (int n = 0; n < 24; ++n) {
        QCOMPARE(FStation->Kachel(n + 1)->isVisible(), n < 5);
        QCOMPARE(FStation->Foto(n + 1)->isVisible(), n < 5);
    }
    // Pages only appear when there is more than one.
    QVERIFY(FStation->AufTafel(u"lblSeite"_s)->isHidden());

    // Another department replaces the board completely.
    TippeAbteilung(2);
    QCOMPARE(FStation->Kacheltexte(), QStringList{"Anders Axel"});
    QVERIFY(FStation->Kachel(2)->isHidden());
}

void TstTafel::farbeNachKalendertag()
{
    // The names are prefixed A to F so that name order equals row order. The dates are today at
    // midnight, the last second of today, one second before today, tomorrow, never, and one year
    // back.
    Sql("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Montage');" +
        Mitarbeiter(31, "A-Heute", "Frueh", "CURDATE()") +
        Mitarbeiter(32, "B-Heute", "Spaet", "CURDATE() + INTERVAL 86399 SECOND") +
        Mitarbeiter(33, "C-Gestern", "Spaet", "CURDATE() - INTERVAL 1 SECOND") +
        Mitarbeiter(34, "D-Morgen", "Frueh", "CURDATE() + INTERVAL 1 DAY") +
        Mitarbeiter(35, "E-Nie", "Gemessen", "NULL") +
        Mitarbeiter(36, "F-Letztes", "Jahr", "NOW() - INTERVAL 1 YEAR"));
    Starte(QStringLiteral("Muster GmbH"));
    TMeldungsProtokoll protokoll;
    TippeAbteilung(1);
    QCOMPARE(protokoll.Texte(), QStringList());
    // Only the two dates on today's calendar day give green; yesterday's last second, tomorrow,
    // never and last year all give red.
    const QList<QColor> erwartet{QColor(0, 128, 0), QColor(0, 128, 0), QColor(255, 0, 0),
                                 QColor(255, 0, 0), QColor(255, 0, 0), QColor(255, 0, 0)};
    QCOMPARE(FStation->Kacheltexte().size(), erwartet.size());
    for (int n = 0; n < erwartet.size(); ++n)
        QCOMPARE(FStation->Kachelfarbe(n + 1), erwartet[n]);
}

void TstTafel::fotos()
{
    // A 600 by 750 JPEG, much larger than a tile, tests scaling; the PNG is valid image data but
    // not JPEG.
    const QByteArray grossesFoto = Jpeg({600, 750}, QColor(40, 90, 200));
    const QByteArray png = Kodiert(QImage(20, 25, QImage::Format_RGB32), "PNG");
    // In tile order: JPEG, NULL, PNG, JPEG, empty string, JPEG.
    Sql("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Montage');" +
        Mitarbeiter(41, "A-Foto", "Anna", "NULL", "X'" + grossesFoto.toHex() + "'") +
        Mitarbeiter(42, "B-Ohne", "Bert") +
        Mitarbeiter(43, "C-Png", "Cleo", "NULL", "X'" + png.toHex() + "'") +
        Mitarbeiter(44, "D-Foto", "Dora", "NULL", "X'" + grossesFoto.toHex() + "'") +
        Mitarbeiter(45, "E-Leer", "Emil", "NULL", "''") +
        Mitarbeiter(46, "F-Foto", "Fritz", "NULL", "X'" + grossesFoto.toHex() + "'"));
    Starte(QStringLiteral("Muster GmbH"));
    TMeldungsProtokoll protokoll;
    // What the board shows while each warning is open: it must be complete by then.
    QList<QStringList> tafelBeiWarnung;
    // The lambda captures protokollieren by reference. It holds the handler returned by
    // SetzeHandler before any message arrives, and forwarding to it keeps the protocol recording.
    const Meldung::Handler protokollieren =
        Meldung::SetzeHandler([&](Meldung::Art art, const QString& text) {
            QStringList tafel;
            // Each of the six slots is recorded as hidden, its SVG placeholder path, an empty
            // pixmap, or a photo.
            for (int n = 1; n <= 6; ++n) {
                const TKachelFoto* foto = FStation->Foto(n);
                tafel << (!foto->isVisible()           ? u"verborgen"_s
                          : !foto->SvgPfad().isEmpty() ? foto->SvgPfad()
                          : foto->Pixmap().isNull()    ? u"leer"_s
                                                       : u"Foto"_s);
            }
            tafelBeiWarnung << tafel;
            return protokollieren(art, text);
        });
    TippeAbteilung(1);
    // Puts the returned handler back, so later messages skip the snapshot.
    Meldung::SetzeHandler(protokollieren);

    // A picture that is not JPEG warns and the filling goes on; the warnings come in the order
    // of the tiles, each telling the size of its data.
    const QStringList texte = protokoll.Texte();
    QCOMPARE(texte.size(), 2);
    // The PNG warning ends with its byte size, and the empty string ends with 0 Bytes; the NULL
    // photo of tile 2 gives no warning.
    const QString anfang = kFotoFehler + QStringLiteral("EJPEGFehler: ");
    QVERIFY2(texte[0].startsWith(anfang) &&
                 texte[0].endsWith(QStringLiteral(", %1 Bytes).").arg(png.size())),
             qPrintable(texte[0]));
    QVERIFY2(texte[1].startsWith(anfang) && texte[1].endsWith(QStringLiteral(", 0 Bytes).")),
             qPrintable(texte[1]));
    QCOMPARE(FStation->Kacheltexte().size(), 6);
    // Index 1 is the picture for data that could not be decoded (tiles 3 and 5), and index 2 the
    // picture for no data at all (tile 2).
    const QString fehlt = FMain->imglWorstCase[1];
    const QString ohne = FMain->imglWorstCase[2];
    const QStringList komplett{u"Foto"_s, ohne, fehlt, u"Foto"_s, fehlt, u"Foto"_s};
    // Both snapshots equal the final board, so tiles 4 to 6 after the PNG were already filled when
    // the first warning came up.
    QCOMPARE(tafelBeiWarnung, (QList<QStringList>{komplett, komplett}));

    const TKachelFoto* mitFoto = FStation->Foto(1);
    // Decoded at the tile's size on the screen, never at the photo's own.
    QCOMPARE(mitFoto->Pixmap().size(), mitFoto->size() * mitFoto->devicePixelRatioF());
    QVERIFY(mitFoto->SvgPfad().isEmpty());
    QCOMPARE(FStation->Foto(2)->SvgPfad(), ohne);
    QVERIFY(!FStation->Foto(4)->Pixmap().isNull());
    QVERIFY(FStation->Foto(4)->SvgPfad().isEmpty());
    // Tiles 1 and 6 hold the same JPEG at the same tile size, so their pixmaps match.
    QCOMPARE(FStation->Foto(6)->Pixmap().size(), mitFoto->Pixmap().size());
}

void TstTafel::mitarbeiterNachMandant_data()
{
    QTest::addColumn<QString>("mandant");
    QTest::addColumn<QStringList>("kacheln");
    // The inactive employee appears only on one tenant's board.
    QTest::newRow("Quellmark AG") << "Quellmark AG" << QStringList{"Aktiv Anna", "Inaktiv Ina"};
    QTest::newRow("andere") << "Muster GmbH" << QStringList{"Aktiv Anna"};
}

void TstTafel::mitarbeiterNachMandant()
{
    QFETCH(QString, mandant);
    QFETCH(QStringList, kacheln);
    Sql("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Montage');" +
        Mitarbeiter(51, "Aktiv", "Anna") + Mitarbeiter(52, "Inaktiv", "Ina") +
        "UPDATE MITARBEITER SET INAKTIV = 'J' WHERE MITARBEITER_ID = 52;");
    Starte(mandant);
    TMeldungsProtokoll protokoll;
    TippeAbteilung(1);
    QCOMPARE(FStation->Kacheltexte(), kacheln);
    // Hiding the inactive employee raises no message.
    QCOMPARE(protokoll.Texte(), QStringList());
}

void TstTafel::nichtEindeutigBleibtVerborgen()
{
    // A deleted but active employee is on this tenant's board, yet the contact search skips
    // deleted records: the load tells the user and the tile must not show the previous person.
    const QByteArray rot = Jpeg({60, 75}, QColor(220, 0, 0));
    const QByteArray blau = Jpeg({60, 75}, QColor(0, 0, 220));
    Sql("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Montage'), "
        "(3, 'Lager');" +
        Mitarbeiter(61, "Albers", "Alf", "NULL", "X'" + blau.toHex() + "'") +
        Mitarbeiter(62, "Berg", "Bea") + Mitarbeiter(63, "Czech", "Carl") +
        Mitarbeiter(71, "Lang", "Lea", "NULL", "X'" + rot.toHex() + "'", 3) +
        "UPDATE MITARBEITER SET GELOESCHT = 'J' WHERE MITARBEITER_ID = 62;");
    Starte(QStringLiteral("Muster GmbH"));
    // Loading Lager first leaves Lea's red photo in tile 1.
    TippeAbteilung(2);
    QVERIFY(!FStation->Foto(1)->Pixmap().isNull());

    TMeldungsProtokoll protokoll;
    // The message box lets the half-built board be painted: its first tile must not show the
    // previous board's photo then.
    QList<bool> fotoBeiMeldung;
    const Meldung::Handler protokollieren =
        Meldung::SetzeHandler([&](Meldung::Art art, const QString& text) {
            // Records whether tile 1 still held a pixmap at the moment the message was shown.
            fotoBeiMeldung << !FStation->Foto(1)->Pixmap().isNull();
            return protokollieren(art, text);
        });
    TippeAbteilung(1);
    Meldung::SetzeHandler(protokollieren);
    QCOMPARE(protokoll.Texte(), QStringList{kNichtEindeutig});
    // False: the old red pixmap was cleared before the message appeared.
    QCOMPARE(fotoBeiMeldung, QList<bool>{false});
    // Bea's slot keeps an empty text and tag 0 between her neighbours.
    QCOMPARE(FStation->Kacheltexte(), (QStringList{"Albers Alf", "", "Czech Carl"}));
    QCOMPARE(Tags(), (QList<int>{61, 0, 63}));
    QVERIFY(FStation->Kachel(2)->isHidden());
    QVERIFY(FStation->Foto(2)->isHidden());
    const QImage alf = FStation->Foto(1)->Pixmap().toImage();
    QVERIFY(!alf.isNull());
    // Alf's own photo: the background is blue.
    const QColor ecke = alf.pixelColor(1, 1);
    QVERIFY2(ecke.blue() > 150 && ecke.red() < 80, qPrintable(ecke.name()));
}

void TstTafel::neuLadenBehaeltAbteilung()
{
    Sql("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Montage');" +
        Mitarbeiter(71, "Alt", "Anna", "CURDATE() - INTERVAL 3 DAY") +
        Mitarbeiter(72, "Neu", "Nina", "CURDATE() - INTERVAL 3 DAY"));
    Starte(QStringLiteral("Muster GmbH"));
    TippeAbteilung(1);
    // Three days ago is not today, so Nina's tile starts red.
    QCOMPARE(FStation->Kachelfarbe(2), QColor(255, 0, 0));

    // What a measurement leaves behind; the screen then reloads with an empty argument.
    Sql("UPDATE MITARBEITER SET DATUM_ESD_MESSUNG = NOW() WHERE MITARBEITER_ID = 72;");
    // The welcome card is shown first, so the last check proves that the reload does not switch
    // back to the employee card.
    FStation->ZeigeKarte(u"cardWelcome"_s);
    // The empty argument keeps the active department, Montage.
    FMain->Lade_MA_Abteilung(QString());
    QCOMPARE(FStation->AktiveAbteilung(), QStringLiteral("Montage"));
    QCOMPARE(FStation->Kachelfarbe(1), QColor(255, 0, 0));
    QCOMPARE(FStation->Kachelfarbe(2), QColor(0, 128, 0));
    // The reload leaves the card alone.
    QCOMPARE(FStation->Karte(), u"cardWelcome"_s);
}

void TstTafel::leereAbteilung()
{
    Sql("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Montage'), "
        "(3, 'Leer');" +
        Mitarbeiter(81, "Voll", "Vera"));
    Starte(QStringLiteral("Muster GmbH"));
    TippeAbteilung(1);
    QCOMPARE(FStation->Kacheltexte(), QStringList{"Voll Vera"});
    TMeldungsProtokoll protokoll;
    TippeAbteilung(2);
    // An empty department leaves no tiles, no tags and no message.
    QCOMPARE(FStation->Kacheltexte(), QStringList());
    QCOMPARE(Tags(), QList<int>());
    QCOMPARE(protokoll.Texte(), QStringList());
    // A name not in the employee query's department column shows nothing either.
    FMain->sglobAktive_Abteilung = QStringLiteral("Gibt es nicht");
    FMain->actLade_MitarbeiterExecute(nullptr);
    QCOMPARE(FStation->Kacheltexte(), QStringList());
    QCOMPARE(protokoll.Texte(), QStringList());
}

void TstTafel::dreissigMitarbeiterZweiSeiten()
{
    // Gross gets key 2 and B key 3.
    QString sql =
        "INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Gross'), (3, 'B');";
    // Zero padding turns 5 into Name05, so name order is number order and page 1 ends with Name24.
    for (int i = 1; i <= 30; ++i)
        sql += Mitarbeiter(100 + i, QStringLiteral("Name%1").arg(i, 2, 10, QLatin1Char('0')),
                           QStringLiteral("V"));
    Sql(sql + Mitarbeiter(200, "Einzeln", "Eva", "NULL", "NULL", 3));
    Starte(QStringLiteral("Muster GmbH"));
    TippeAbteilung(1);
    QCOMPARE(FStation->Kacheltexte().size(), 24);
    QCOMPARE(FStation->Kacheltexte().last(), QStringLiteral("Name24 V"));
    QVERIFY(FStation->AufTafel(u"lblSeite"_s)->isVisible());
    QCOMPARE(FStation->Seitenanzeige(), QStringLiteral("Seite 1/2"));
    QVERIFY(!FStation->AufTafel(u"btnSeite_Zurueck"_s)->isEnabled());

    // A countdown of 3 makes the reset to Wechselzeit on paging visible.
    FStation->SetzeCountdown(3);
    FStation->BlaettereVor();
    QCOMPARE(FStation->Countdown(), FStation->Wechselzeit());
    QCOMPARE(FStation->Seitenanzeige(), QStringLiteral("Seite 2/2"));
    QCOMPARE(FStation->Kacheltexte(),
             (QStringList{"Name25 V", "Name26 V", "Name27 V", "Name28 V", "Name29 V", "Name30 V"}));
    // Page 2 holds keys 125 to 130.
    QCOMPARE(Tags(), (QList<int>{125, 126, 127, 128, 129, 130}));
    // Page 2 has six tiles, so tile 7 is hidden.
    QVERIFY(FStation->Kachel(7)->isHidden());

    // The reload after a measurement keeps the page.
    FMain->Lade_MA_Abteilung(QString());
    QCOMPARE(FStation->Seitenanzeige(), QStringLiteral("Seite 2/2"));
    QCOMPARE(FStation->Kacheltexte().first(), QStringLiteral("Name25 V"));

    // A swipe to the right on the board goes back.
    FMain->Wischen(TWischen::NachRechts, FStation->Foto(3));
    QCOMPARE(FStation->Seitenanzeige(), QStringLiteral("Seite 1/2"));
    FMain->Wischen(TWischen::NachLinks, FStation->AufTafel(u"panMitarbeiter"_s));
    QCOMPARE(FStation->Seitenanzeige(), QStringLiteral("Seite 2/2"));

    // A department tap starts on page 1; a department of one page shows no paging.
    TippeAbteilung(1);
    QCOMPARE(FStation->Seitenanzeige(), QStringLiteral("Seite 1/2"));
    // Department B holds only Eva, one page.
    TippeAbteilung(2);
    QVERIFY(FStation->AufTafel(u"lblSeite"_s)->isHidden());
    QVERIFY(FStation->AufTafel(u"btnSeite_Vor"_s)->isHidden());
    // There a swipe is a gesture like any other: the countdown runs on.
    FStation->SetzeCountdown(3);
    // The countdown stays at 3: without pages, the swipe does not reset it.
    FMain->Wischen(TWischen::NachLinks, FStation->AufTafel(u"panMitarbeiter"_s));
    QCOMPARE(FStation->Countdown(), 3);
}

void TstTafel::countdownZurueckZumWillkommen()
{
    Sql("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Montage');");
    Starte(QStringLiteral("Muster GmbH"));
    // The board clock is stopped so that only the manual ticks advance it; the tap starts it
    // again.
    FStation->Anhalten(TUhr::Tafel);
    TippeAbteilung(1);
    QVERIFY(FStation->Laeuft(TUhr::Tafel));
    // Focus is put on a button so the return can be shown to clear it.
    FStation->Abteilungsknopf(1)->setFocus();
    // The countdown starts at 30: after 29 ticks the employee card remains, and the 30th switches.
    for (int tick = 1; tick < 30; ++tick)
        FStation->Tick(TUhr::Tafel);
    QCOMPARE(FStation->Karte(), u"cardMitarbeiter"_s);
    FStation->Tick(TUhr::Tafel);
    QCOMPARE(FStation->Karte(), u"cardWelcome"_s);
    QVERIFY(!FStation->Laeuft(TUhr::Tafel));
    QCOMPARE(FStation->Countdown(), 30);
    QCOMPARE(FMain->focusWidget(), nullptr);

    // An arrow tap on the welcome card sets the countdown but starts nothing.
    FStation->SetzeCountdown(4);
    // On the welcome card the right arrow resets the countdown to 30 but does not start the clock.
    FMain->btnMenu_Abt_RechtsClick();
    QCOMPARE(FStation->Countdown(), 30);
    QVERIFY(!FStation->Laeuft(TUhr::Tafel));
}

void TstTafel::pfeileHaltenDieTafel()
{
    Abteilungen(8);
    Starte(QStringLiteral("Muster GmbH"), QStringLiteral("6"));
    TippeAbteilung(1);
    // 100 ticks in all, well over 30, but each arrow tap after 20 ticks resets the countdown
    // before it runs out.
    for (int runde = 0; runde < 5; ++runde) {
        for (int tick = 0; tick < 20; ++tick)
            FStation->Tick(TUhr::Tafel);
        if (runde % 2 == 0)
            FStation->TippeMenuRechts();
        else
            FStation->TippeMenuLinks();
    }
    QCOMPARE(FStation->Karte(), u"cardMitarbeiter"_s);
    QVERIFY(FStation->Laeuft(TUhr::Tafel));
}

void TstTafel::messungHaeltCountdownAn()
{
    Sql("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Montage');" +
        Mitarbeiter(91, "Messbar", "Max", "CURDATE() - INTERVAL 2 DAY"));
    Starte(QStringLiteral("Muster GmbH"));
    TippeAbteilung(1);
    // Ten ticks bring the countdown below 30, so the reset on opening the measurement shows.
    for (int tick = 0; tick < 10; ++tick)
        FStation->Tick(TUhr::Tafel);

    // Tapping the tile opens the measurement and stops the board clock.
    FStation->TippeKachel(1);
    QVERIFY(!FStation->Laeuft(TUhr::Tafel));
    QCOMPARE(FStation->Countdown(), 30);
    QVERIFY(FMessung->isVisible());
    QCOMPARE(FMessung->Kontakt()->Mitarbeiter_ID(), QStringLiteral("91"));

    // The measurement's end reloads the board and gives the countdown back to it.
    Sql("UPDATE MITARBEITER SET DATUM_ESD_MESSUNG = NOW() WHERE MITARBEITER_ID = 91;");
    // One measurement tick ends it here, once the date is set.
    FStation->Tick(TUhr::Messung);
    QVERIFY(!FMessung->isVisible());
    QVERIFY(FStation->Laeuft(TUhr::Tafel));
    QCOMPARE(FStation->Countdown(), 30);
    // Two days ago gave red; after the reload the new date gives green.
    QCOMPARE(FStation->Kachelfarbe(1), QColor(0, 128, 0));
}

void TstTafel::countdownLaeuftImDialog()
{
    Starte(QStringLiteral("Muster GmbH"));
    FStation->ZeigeKarte(u"cardMitarbeiter"_s);
    FStation->SetzeCountdown(3);
    // The board starts with 3 left, so it reaches the welcome card quickly while the box is open.
    FStation->Starten(TUhr::Tafel, 5);
    // The real message box: its own loop must deliver the ticks while it waits for its OK.
    bool willkommenImDialog = false;
    // Polls every 10 ms and closes the box only once the welcome card appears during it.
    QTimer pruefer;
    connect(&pruefer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || FStation->Karte() != u"cardWelcome"_s)
            return;
        willkommenImDialog = true;
        box->close();
    });
    pruefer.start(10);
    // A fallback after 5000 ms closes the box so the case cannot hang; willkommenImDialog then
    // stays false and the check fails.
    QTimer::singleShot(5000, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    // Zeigen blocks until the box is closed, so the ticks must arrive through the box's own event
    // loop.
    Meldung::Zeigen(Meldung::Art::Warnung, QStringLiteral("Bitte warten"));
    QVERIFY(willkommenImDialog);
    QVERIFY(!FStation->Laeuft(TUhr::Tafel));
}

// QTEST_MAIN creates the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TstTafel)
#include "tst_tafel.moc"
