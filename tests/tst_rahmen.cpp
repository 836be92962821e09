// The main window's frame on Qt's offscreen platform: app bar and keys, gestures drawn on the
// window, the close question and the uniform scaling to other screen sizes.
#include "Bedienelemente.h"
#include "Bilder.h"
#include "EinstellungsDatei.h"
#include "Fensterset.h"
#include "GestenFilter.h"
#include "MeldungsProtokoll.h"
#include "Meldungstexte.h"
#include "Start.h"
#include "Stationstreiber.h"
#include "TouchKeyboard.h"
#include "uFDM.h"
#include "uFMain.h"
#include "uMessung.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The close question as the message log records it; every test that draws a closing gesture
// compares the log against exactly this text, so it must match the main window's wording letter
// for letter.
const QString kFrage = QStringLiteral("Wollen Sie das Programm wirklich beenden?");

// Mouse points every few pixels along the corners given.
QList<QPoint> Strich(const QList<QPoint>& ecken)
{
    // Starts with the first corner, and each segment then adds only its own points after its
    // start, so no corner appears twice; at least one corner must be given.
    QList<QPoint> punkte{ecken.first()};
    for (qsizetype i = 1; i < ecken.size(); ++i) {
        const QPoint von = ecken[i - 1];
        const QPoint nach = ecken[i];
        // About one point every 8 pixels. From (700, 200) to (1100, 200) the Manhattan length is
        // 400, which gives 50 steps, and s equal to schritte lands exactly on the corner. The max
        // keeps a zero-length segment at one step instead of dividing by zero.
        const int schritte = std::max(1, (nach - von).manhattanLength() / 8);
        for (int s = 1; s <= schritte; ++s)
            punkte << von + (nach - von) * s / schritte;
    }
    return punkte;
}

// Presses at the first point, moves through every point and releases at the last, all in the
// widget's own coordinates, so the gesture filter sees one unbroken stroke.
void Zeichne(QWidget* widget, const QList<QPoint>& punkte)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, punkte.first());
    for (const QPoint& p : punkte)
        QTest::mouseMove(widget, p);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, punkte.last());
}

} // namespace

class TstRahmen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void escapeSchaltetAppBar();
    void tastenAnDasFokusfeld();
    void groesseAendern_data();
    void groesseAendern();
    // Reuses the four rows of groesseAendern, so the measurement screen is checked at the same
    // sizes against the same stage rectangles.
    void messungSkaliert_data() { groesseAendern_data(); }
    void messungSkaliert();
    void quadratFragtNachDemEnde();
    void aufAbVerstecktNurDieAppBar();
    void schliessenBildBeendetSofort();

private:
    std::unique_ptr<TFensterset> FFenster;
    std::unique_ptr<TStationstreiber> FStation;
    // Names a settings file that does not exist; init points the settings directory here and
    // expects exactly one read error for that path.
    TEinstellungsDatei FOhneDatei;
};

void TstRahmen::initTestCase()
{
    BereiteAnwendungVor();
}

void TstRahmen::init()
{
    FFenster = std::make_unique<TFensterset>();
    FStation = std::make_unique<TStationstreiber>(*FMain, *FMessung);
    FStation->Anhalten(TUhr::Messung);
    // Lives only through init, so it catches just the messages raised while the window goes full
    // screen and settles.
    TMeldungsProtokoll protokoll;
    FDM->SetzeEinstellungsVerzeichnis(FOhneDatei.Verzeichnis());
    FMain->ZeigeVollbild();
    // Each test starts at the base size of 1920 by 1080, whatever an earlier row resized it to.
    FMain->setGeometry(0, 0, 1920, 1080);
    QCoreApplication::processEvents();
    QCOMPARE(protokoll.Texte(),
             QStringList{Lesefehler("Die Datei " + FOhneDatei.Pfad() + " gibt es nicht.")});
}

void TstRahmen::cleanup()
{
    FStation.reset();
    FFenster.reset();
}

void TstRahmen::escapeSchaltetAppBar()
{
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isHidden());
    // With no focus widget the key goes straight to the main window.
    QCOMPARE(FMain->focusWidget(), nullptr);
    QTest::keyClick(FMain, Qt::Key_Escape);
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isVisible());
    QTest::keyClick(FMain, Qt::Key_Escape);
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isHidden());

    QTest::keyClick(FMain, Qt::Key_Escape);
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isVisible());
    // A letter hides the visible bar as well.
    QTest::keyClick(FMain, Qt::Key_A);
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isHidden());
    // Other keys only hide.
    QTest::keyClick(FMain, Qt::Key_B);
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isHidden());
}

void TstRahmen::tastenAnDasFokusfeld()
{
    // A focused line edit ignores Escape, so the key travels up to the window: it must still
    // toggle once, not once per parent. Letters it takes hide the bar all the same.
    auto* feld = new QLineEdit(FStation->AufTafel(u"cardWelcome"_s));
    feld->show();
    feld->setFocus();
    QCOMPARE(FMain->focusWidget(), feld);
    QTest::keyClick(feld, Qt::Key_Escape);
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isVisible());
    QTest::keyClick(feld, Qt::Key_Escape);
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isHidden());
    QTest::keyClick(feld, Qt::Key_Escape);
    // Escape shows the bar again, then X both types a lowercase x into the field and hides the
    // bar.
    QTest::keyClick(feld, Qt::Key_X);
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isHidden());
    QCOMPARE(feld->text(), QStringLiteral("x"));
}

void TstRahmen::groesseAendern_data()
{
    QTest::addColumn<QSize>("bildschirm");
    QTest::addColumn<QRect>("buehne");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QRect(0, 0, 1920, 1080);
    // Not quite 16:9: the height decides and a pixel column stays black.
    QTest::newRow("1366x768") << QSize(1366, 768) << QRect(0, 0, 1365, 768);
    QTest::newRow("3840x2160") << QSize(3840, 2160) << QRect(0, 0, 3840, 2160);
    // Here the width decides: 1280 × 9 / 16 = 720 high, and (1024 − 720) / 2 = 152 leaves equal
    // bars above and below.
    QTest::newRow("1280x1024") << QSize(1280, 1024) << QRect(0, 152, 1280, 720);
}

void TstRahmen::groesseAendern()
{
    QFETCH(QSize, bildschirm);
    QFETCH(QRect, buehne);
    FMain->resize(bildschirm);
    QCoreApplication::processEvents();
    QCOMPARE(FMain->Buehne()->geometry(), buehne);

    // The app bar follows the real bottom edge at full width.
    const int hoehe = FMain->Massstab().Skaliert(75);
    QCOMPARE(FStation->AufTafel(u"AppBar"_s)->geometry(),
             QRect(0, bildschirm.height() - hoehe, bildschirm.width(), hoehe));
    QCOMPARE(FStation->AufTafel(u"CloseButton"_s)->geometry().right(), bildschirm.width() - 1);

    // Tiles and menu buttons keep their places in proportion: inside the stage, none on
    // another, none cut off.
    const qreal f = FMain->Massstab().Faktor();
    // 210 pixels is the base tile width. One pixel of slack allows for rounding at factors such as
    // the one for 1366 by 768.
    QVERIFY(qAbs(FStation->Kachel(1)->width() - 210 * f) <= 1);
    const QRect karte = FStation->AufTafel(u"panMitarbeiter"_s)->rect();
    // All 24 tiles are checked, and each pair (i, j) with j greater than i is tested for overlap
    // once.
    for (int i = 1; i <= 24; ++i) {
        QVERIFY(karte.contains(FStation->Kachel(i)->geometry()));
        QVERIFY(karte.contains(FStation->Kachelname(i)->geometry()));
        QVERIFY(FStation->Kachel(i)->geometry().contains(FStation->Foto(i)->geometry()));
        for (int j = i + 1; j <= 24; ++j)
            QVERIFY(!FStation->Kachel(i)->geometry().intersects(FStation->Kachel(j)->geometry()));
    }
    const QRect menu = FStation->AufTafel(u"Card12"_s)->rect();
    const auto knopf = [this](int nr) {
        return FStation->AufTafel(u"btnAbteilung_B"_s + QString::number(nr))->geometry();
    };
    for (int i = 1; i <= 12; ++i) {
        QVERIFY(menu.contains(knopf(i)));
        for (int j = i + 1; j <= 12; ++j)
            QVERIFY(!knopf(i).intersects(knopf(j)));
    }
    const QRect mitte = FStation->AufTafel(u"cpAbteilungen"_s)->geometry();
    QVERIFY(FStation->AufTafel(u"CardPanel"_s)->geometry().bottom() < mitte.top());
    // The arrow button is nested deeper than the stage, so its position is mapped to stage
    // coordinates before its right edge is compared with the centre area's left edge.
    QVERIFY(FStation->AufTafel(u"btnMenu_Abt_Links"_s)->mapTo(FMain->Buehne(), QPoint(0, 0)).x() +
                FStation->AufTafel(u"btnMenu_Abt_Links"_s)->width() <=
            mitte.left());
    QVERIFY(FMain->Buehne()->rect().contains(mitte));
    // Fonts scale with the layout.
    QCOMPARE(FStation->AufTafel(u"lblWelcome"_s)->font().pixelSize(), qRound(80 * f));
    // Pictures are drawn at their real size, so they stay sharp.
    const TBild* bild = FStation->AufTafel<TBild>(u"Image1"_s);
    // A pixmap of widget size times device pixel ratio means one pixmap pixel per device pixel.
    QCOMPARE(bild->Pixmap().size(), bild->size() * bild->devicePixelRatioF());
}

void TstRahmen::messungSkaliert()
{
    QFETCH(QSize, bildschirm);
    QFETCH(QRect, buehne);
    FMessung->resize(bildschirm);
    FMessung->show();
    QCoreApplication::processEvents();
    const QWidget* stage = FStation->InMessung(u"Buehne"_s);
    QCOMPARE(stage->geometry(), buehne);

    // For the 1366 row, 1365 / 1920 ≈ 0.711, so the grey shoe is expected near 249 × 0.711 ≈ 177
    // pixels wide.
    const qreal f = qreal(buehne.width()) / 1920;
    QVERIFY(qAbs(FStation->InMessung(u"imgSchuh_L_grau"_s)->width() - 249 * f) <= 1);
    // The pass image lies exactly over the grey shoe, so switching between them does not shift the
    // picture.
    QCOMPARE(FStation->InMessung(u"imgSchuh_L_Gut"_s)->geometry(),
             FStation->InMessung(u"imgSchuh_L_grau"_s)->geometry());
    QCOMPARE(FStation->InMessung(u"memFehler"_s)->font().pixelSize(), qRound(28 * f));
    // Only direct children of the stage are checked; the failure message names the child that
    // sticks out.
    for (const QWidget* kind : stage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(stage->rect().contains(kind->geometry()), qPrintable(kind->objectName()));
    QVERIFY(FStation->InMessung(u"panTastatur"_s)
                ->rect()
                .contains(FStation->InMessung(u"TouchKeyboard1"_s)->geometry()));
    QVERIFY(
        FStation->InMessung(u"panTastatur"_s)->rect().contains(FStation->Namensfeld()->geometry()));
    const TBild* messgeraet = FStation->InMessung<TBild>(u"imgMessgeraet"_s);
    QCOMPARE(messgeraet->Pixmap().size(), messgeraet->size() * messgeraet->devicePixelRatioF());
    FMessung->hide();
}

void TstRahmen::quadratFragtNachDemEnde()
{
    // The last corner stops 5 pixels short of the start, as a finger's square seldom closes
    // exactly.
    const QList<QPoint> quadrat =
        Strich({{700, 200}, {1100, 200}, {1100, 600}, {700, 600}, {700, 205}});
    for (const QString& flaeche : {u"cardWelcome"_s, u"cardMitarbeiter"_s}) {
        FStation->ZeigeKarte(flaeche);
        TMeldungsProtokoll protokoll;
        // Queues No for the next question, so the window must stay open and keep the card it
        // showed.
        protokoll.NaechsteAntwort(Meldung::Antwort::Nein);
        Zeichne(FStation->AufTafel(flaeche), quadrat);
        QCOMPARE(protokoll.Texte(), QStringList{kFrage});
        QVERIFY(FMain->isVisible());
        QCOMPARE(FStation->Karte(), flaeche);
    }

    // A curlicue asks as well; Yes closes the main window and so ends the program.
    // A line from the left that ends in a loop, as a finger draws it.
    QList<QPoint> schnoerkel = Strich({{380, 502}, {623, 502}});
    // 61 points from t = −π to π. At t = −π, x = 780 − 50π ≈ 623 and y = 417 + 85 = 502, so the
    // loop joins the line's end. A factor of 1.7 above 1 makes the curve cross itself.
    for (int i = 0; i <= 60; ++i) {
        const double t = -M_PI + 2 * M_PI * i / 60;
        schnoerkel << QPoint(int(780 + 50 * (t - 1.7 * std::sin(t))),
                             int(417 - 50 * 1.7 * std::cos(t)));
    }
    TMeldungsProtokoll protokoll;
    protokoll.NaechsteAntwort(Meldung::Antwort::Ja);
    Zeichne(FStation->AufTafel(u"cardWelcome"_s), schnoerkel);
    QCOMPARE(protokoll.Texte(), QStringList{kFrage});
    // Yes closed the main window, which ends the program.
    QVERIFY(!FMain->isVisible());
}

void TstRahmen::aufAbVerstecktNurDieAppBar()
{
    QTest::keyClick(FMain, Qt::Key_Escape);
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isVisible());
    TMeldungsProtokoll protokoll;
    // A stroke up and down again: it hides the shown bar, asks nothing and leaves the card in
    // place.
    Zeichne(FStation->AufTafel(u"cardWelcome"_s), Strich({{900, 700}, {930, 250}, {960, 700}}));
    QVERIFY(FStation->AufTafel(u"AppBar"_s)->isHidden());
    QCOMPARE(protokoll.Texte(), QStringList());
    QVERIFY(FMain->isVisible());
    QCOMPARE(FStation->Karte(), u"cardWelcome"_s);
}

void TstRahmen::schliessenBildBeendetSofort()
{
    QTest::keyClick(FMain, Qt::Key_Escape);
    TMeldungsProtokoll protokoll;
    // The tap is queued for when exec below runs the loop, since the close picture ends the
    // program through the running event loop.
    QTimer::singleShot(0,
                       [this] { TStationstreiber::Tippe(FStation->AufTafel(u"CloseButton"_s)); });
    // Guard: a close picture that does nothing would leave the loop running.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    // A deliberate end: the status the service does not restart after.
    QCOMPARE(QCoreApplication::exec(), TFMain::kEndeBestaetigt);
    // The close picture ends without the close question.
    QCOMPARE(protokoll.Texte(), QStringList());
}

// Creates the application object and runs every private slot above as a test, with init and
// cleanup around each one.
QTEST_MAIN(TstRahmen)
#include "tst_rahmen.moc"
