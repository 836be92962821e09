// The notification cards above the open measurement screen, on a real display under a window
// manager (tests/mit_fenstermanager.sh): what the screen shows is read back from the display.
#include "Fensterset.h"
#include "MeldungsProtokoll.h"
#include "Meldungsfenster.h"
#include "Pruefgeraet.h"
#include "PseudoTerminal.h"
#include "Start.h"
#include "Stationsanzeige.h"
#include "Stationstreiber.h"
#include "TestServer.h"
#include "Testfirma.h"
#include "uFKurzmeldung.h"
#include "uFMain.h"
#include "uFehlermeldung.h"
#include "uMeldung.h"
#include "uMessung.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString kDatenbank = QStringLiteral("TST_STAPEL");

bool Gleich(const QColor& farbe, const QColor& soll)
{
    // The card may be drawn slightly see-through.
    return std::abs(farbe.red() - soll.red()) < 40 && std::abs(farbe.green() - soll.green()) < 40 &&
           std::abs(farbe.blue() - soll.blue()) < 40;
}

// Whether the display shows the panel's colour just inside its corner (clear of its texts) once
// the window manager has stacked it and it is painted, which a slow build may take a while for;
// a window hidden behind another shows that one there instead. With sichtbar false: whether the
// colour has gone from there.
bool ObenAufDemSchirm(const QWidget* flaeche, QString& gesehen, bool sichtbar = true)
{
    const QPoint ecke = flaeche->mapToGlobal(QPoint(4, 4));
    const QColor soll = flaeche->palette().color(QPalette::Window);
    QDeadlineTimer frist(5000);
    for (;;) {
        QTest::qWait(100);
        const QColor farbe =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(ecke);
        gesehen = farbe.name() + (sichtbar ? " statt " : " wie ") + soll.name();
        if (Gleich(farbe, soll) == sichtbar)
            return true;
        if (frist.hasExpired())
            return false;
    }
}

const QWidget* Karte(const QWidget* fenster)
{
    return fenster->findChild<QFrame*>(QStringLiteral("panKarte"));
}

// Keeps what the display shows for a look by eye (in the test's working directory).
void Bildschirmfoto(const QString& name)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(name);
}

} // namespace

class TstStapel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void kartenUeberDerMessmaske();
    void karteBleibtNachDerMessmaske();
    void meldungBleibtNachDerMessmaske();

private:
    // Opens the measurement screen for the one employee and waits until it is on the display;
    // with the key released too early, the red card over it.
    void OeffneMessmaske(bool roteKarte);

    TTestServer FServer;
    std::unique_ptr<TPseudoTerminal> FPty;
    std::unique_ptr<TMeldungsProtokoll> FProtokoll;
    std::unique_ptr<TFensterset> FFenster;
    std::unique_ptr<TStationstreiber> FStation;
    std::unique_ptr<TEinstellungsDatei> FDatei;
};

void TstStapel::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == "xcb", "runs on a real display");
    BereiteAnwendungVor();
    FServer.NeueDatenbank(kDatenbank);
    FServer.Sql(Testfirma::EinMitarbeiter(), kDatenbank);
    FPty = std::make_unique<TPseudoTerminal>();
    FProtokoll = std::make_unique<TMeldungsProtokoll>();
    FFenster = std::make_unique<TFensterset>();
    FStation = std::make_unique<TStationstreiber>(*FMain, *FMessung, FPty.get());
    FStation->Anhalten(TUhr::Messung);
    FDatei = ZeigeStation(FServer, kDatenbank, FPty->Geraet());
}

void TstStapel::cleanupTestCase()
{
    FStation.reset();
    FFenster.reset();
    FProtokoll.reset();
    FDatei.reset();
    FPty.reset();
}

void TstStapel::OeffneMessmaske(bool roteKarte)
{
    FStation->TippeAbteilung(1);
    FStation->TippeKachel(1);
    QVERIFY(QTest::qWaitForWindowExposed(FMessung));
    if (!roteKarte)
        return;
    QVERIFY(FStation->Sende({"ERG -10"}, Pruefgeraet::TRahmen::CR));
    QTRY_VERIFY(Fehlermeldung->isVisible());
}

void TstStapel::kartenUeberDerMessmaske()
{
    // The key released too early: the red card must be seen while the screen is still open.
    OeffneMessmaske(true);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(FMessung->isVisible());
    QString gesehen;
    QVERIFY2(ObenAufDemSchirm(Karte(Fehlermeldung), gesehen), qPrintable(gesehen));
    Fehlermeldung->Image1Click();

    // The short message stacks the same way.
    FKurzmeldung->Start(QStringLiteral("Titel"), QStringLiteral("Text"));
    QVERIFY2(ObenAufDemSchirm(Karte(FKurzmeldung), gesehen), qPrintable(gesehen));
    FStation->Tick(TUhr::Messung);
}

void TstStapel::karteBleibtNachDerMessmaske()
{
    OeffneMessmaske(true);
    if (QTest::currentTestFailed())
        return;

    // The screen closes while the card is up: it must stay above the board until tapped.
    FStation->Tick(TUhr::Messung);
    QTRY_VERIFY(!FMessung->isVisible());
    QString gesehen;
    QVERIFY2(ObenAufDemSchirm(Karte(Fehlermeldung), gesehen), qPrintable(gesehen));
    Bildschirmfoto(QStringLiteral("karte-nach-der-messmaske.png"));

    QTest::mouseClick(Fehlermeldung->findChild<QWidget*>(QStringLiteral("Image1")), Qt::LeftButton);
    QTRY_VERIFY(!Fehlermeldung->isVisible());
    QVERIFY2(ObenAufDemSchirm(Karte(Fehlermeldung), gesehen, false), qPrintable(gesehen));
    Bildschirmfoto(QStringLiteral("karte-weggetippt.png"));
}

void TstStapel::meldungBleibtNachDerMessmaske()
{
    OeffneMessmaske(false);
    if (QTest::currentTestFailed())
        return;

    // A modal box opened over the screen (as the administrator's messages are), the screen
    // closing behind it: the box must stay above the board until its button is tapped.
    const Meldung::Handler vorher = Meldung::SetzeHandler({});
    InstalliereMeldungsfenster();
    QString ueberDerMaske = QStringLiteral("nicht geprüft");
    QString ueberDerTafel = ueberDerMaske;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !QTest::qWaitForWindowExposed(box))
            return;
        QPalette farbe = box->palette();
        farbe.setColor(QPalette::Window, QColor(200, 0, 200));
        box->setPalette(farbe);
        QString gesehen;
        if (ObenAufDemSchirm(box, gesehen))
            ueberDerMaske.clear();
        else
            ueberDerMaske = gesehen;
        FStation->Tick(TUhr::Messung);
        QTest::qWait(200);
        if (!FMessung->isVisible() && ObenAufDemSchirm(box, gesehen))
            ueberDerTafel.clear();
        else
            ueberDerTafel = FMessung->isVisible() ? QStringLiteral("Messmaske offen") : gesehen;
        Bildschirmfoto(QStringLiteral("meldung-nach-der-messmaske.png"));
        box->buttons().constFirst()->click();
    });
    Meldung::Zeigen(Meldung::Art::Fehler, QStringLiteral("Eine Meldung für den Administrator."));
    Meldung::SetzeHandler(vorher);
    QVERIFY2(ueberDerMaske.isEmpty(), qPrintable(ueberDerMaske));
    QVERIFY2(ueberDerTafel.isEmpty(), qPrintable(ueberDerTafel));
}

QTEST_MAIN(TstStapel)
#include "tst_stapel.moc"
