// The measurement window: created hidden at start and shown for each cycle.
#include "uMessung.h"

#include <algorithm>

#include "Aufzeichnung.h"
#include "Bilder.h"
#include "Buchung.h"
#include "DBAbfrage.h"
#include "GestenFilter.h"
#include "PortAuswahl.h"
#include "TafelAbfragen.h"
#include "Tafelkopie.h"
#include "TouchKeyboard.h"
#include "Uhrvergleich.h"
#include "uFDM.h"
#include "uFehlermeldung.h"
#include "uKontakt.h"
#include "uMeldung.h"
#include "ufdmKontakt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Period the countdown starts with at construction, before any cycle. When it runs out,
// Timer1Timer closes the window and asks the board to reload; the board returns at once while no
// department is chosen.
constexpr int kErsterCountdownMs = 2000;
// Photo area in design coordinates. Lade_Foto scales it to the screen and device pixel ratio so
// the photo is decoded at the size it is drawn.
const QRect kFoto(0, 102, 200, 250);

// Creates a label as a child of eltern, registered under name, with its text colour set; font and
// position are left to the caller.
QLabel* Text(QWidget* eltern, const QString& name, const QString& text, const QColor& farbe)
{
    auto* label = TBildschirm::Benannt(new QLabel(text, eltern), name);
    SetzeTextfarbe(label, farbe);
    return label;
}

// Verdana with optional bold and italic; the size comes later from Setze, which takes a pixel
// size.
QFont Verdana(bool fett = false, bool kursiv = false)
{
    QFont schrift(u"Verdana"_s);
    schrift.setBold(fett);
    schrift.setItalic(kursiv);
    return schrift;
}

} // namespace

// Zyklus gets a store callback that hands each finished set of values to FAufzeichnung.Speichern.
// Auswertung refers to the evaluation inside Zyklus, so both see the same trigger handle and
// values.
TFMessung::TFMessung(TFDM& daten, TfdmKontakt& kontakte, TAufzeichnung& aufzeichnung,
                     QWidget* parent)
    : TBildschirm(u"FMessung"_s, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint, parent),
      Zyklus(*this, [this](const TBuchungswerte& werte) { return FAufzeichnung.Speichern(werte); }),
      Auswertung(Zyklus.Auswertung), FDaten(daten), FKontakte(kontakte), FAufzeichnung(aufzeichnung)
{
    // The interface has to be built first: the getter handed to Zyklus reads edName, so the name
    // is read when a measurement is stored, not now.
    BaueOberflaeche();
    Zyklus.SetzePerson(QString(), [this] { return edName->text(); });

    // Byte arrivals and line ends both go to Zyklus: TriggerAvail passes a count of bytes to read,
    // TriggerData the handle of the trigger that fired.
    connect(&ApdComPort1, &TApdComPort::TriggerAvail, this,
            [this](quint16 count) { ApdComPort1TriggerAvail(&ApdComPort1, count); });
    connect(&ApdComPort1, &TApdComPort::TriggerData, this,
            [this](quint16 handle) { ApdComPort1TriggerData(&ApdComPort1, handle); });
    connect(&ApdComPort1, &TApdComPort::Verbindungsverlust, this, &TFMessung::Verbindungsfehler);
    // Port number 0 in the settings: the operator picks the port at each opening.
    ApdComPort1.SetPortAuswahl([this] { return TPortAuswahl::Fragen(this); });

    // The scribble gesture ends the cycle the same way the red X does.
    connect(GestureManager1(), &TGestenFilter::Geste, this, [this](TGeste geste, QWidget*) {
        if (geste == TGeste::Schnoerkel)
            actCloseExecute();
    });

    // The timer starts right away with the start-up period; Start stops it again before a cycle
    // begins.
    Timer1.setObjectName(u"Timer1"_s);
    Timer1.setInterval(kErsterCountdownMs);
    connect(&Timer1, &QTimer::timeout, this, &TFMessung::Timer1Timer);
    Timer1.start();
}

TFMessung::~TFMessung() = default;

void TFMessung::BaueOberflaeche()
{
    // Paints of the stage are watched so the port can be opened after the screen is drawn (see
    // eventFilter).
    Buehne()->installEventFilter(this);

    // An empty svg leaves the image blank; imgMitarbeiter is filled by Start for each person.
    const auto bild = [this](const QString& name, QRect lage, const QString& svg) {
        auto* b = Benannt(new TBild(Buehne()), name);
        Setze(b, lage);
        if (!svg.isEmpty())
            b->SetzeSvg(svg, Qt::IgnoreAspectRatio);
        return b;
    };
    const auto text = [this](const QString& name, QRect lage, int pixel, const QString& inhalt,
                             const QColor& farbe, QFont schrift) {
        QLabel* label = Text(Buehne(), name, inhalt, farbe);
        label->setFont(schrift);
        Setze(label, lage, pixel);
        return label;
    };

    // Header strip across the full design width, behind the banner and the close image.
    auto* Panel1 = Benannt(new QWidget(Buehne()), u"Panel1"_s);
    Setze(Panel1, {0, 0, kEntwurf.width(), 95});
    Image2 = bild(u"Image2"_s, {459, 3, 1014, 82}, Bilder::Banner);
    Image4 = bild(u"Image4"_s, {1835, 8, 80, 80}, Bilder::RoterX);
    // A tap on the red X ends the cycle through actCloseExecute, like the scribble gesture.
    connect(Image4, &TBild::Geklickt, this, &TFMessung::actCloseExecute);

    imgMitarbeiter = bild(u"imgMitarbeiter"_s, kFoto, QString());
    lblName = text(u"lblName"_s, {0, 358, 720, 36}, 24, QString(), Qt::yellow, Verdana(true));

    // Thumbs up and thumbs down sit almost on top of each other; actResetExecute hides both, and
    // the evaluation shows one of them.
    imgGut = bild(u"imgGut"_s, {217, 109, 200, 200}, Bilder::DaumenHoch);
    imgSchlecht = bild(u"imgSchlecht"_s, {220, 110, 200, 200}, Bilder::DaumenRunter);
    // Stacked grey, red, green: the green sole is drawn above the red one.
    imgSchuh_L_grau = bild(u"imgSchuh_L_grau"_s, {737, 110, 249, 517}, Bilder::SohleLinksGrau);
    // Same rectangle as the grey sole; construction order decides which image is drawn on top when
    // several are visible.
    imgSchuh_L_schlecht =
        bild(u"imgSchuh_L_schlecht"_s, {737, 110, 249, 517}, Bilder::SohleLinksRot);
    imgSchuh_L_Gut = bild(u"imgSchuh_L_Gut"_s, {737, 110, 249, 517}, Bilder::SohleLinksGruen);
    imgSchuh_R_grau = bild(u"imgSchuh_R_grau"_s, {992, 110, 241, 517}, Bilder::SohleRechtsGrau);
    imgSchuh_R_schlecht =
        bild(u"imgSchuh_R_schlecht"_s, {992, 110, 241, 517}, Bilder::SohleRechtsRot);
    imgSchuh_R_gut = bild(u"imgSchuh_R_gut"_s, {992, 110, 241, 517}, Bilder::SohleRechtsGruen);
    imgArmband_schlecht =
        bild(u"imgArmband_schlecht"_s, {737, 622, 498, 136}, Bilder::ArmbandSchlecht);
    imgArmband_gut = bild(u"imgArmband_gut"_s, {737, 622, 474, 136}, Bilder::ArmbandGut);

    // The values reach the operator only through the stored record.
    lblSchuh_L = text(u"lblSchuh_L"_s, {769, 88, 200, 20}, 13, QString(), Qt::white, Verdana());
    // The value labels are filled by WertZeigen but stay hidden.
    lblSchuh_R = text(u"lblSchuh_R"_s, {1272, 129, 200, 20}, 13, QString(), Qt::white, Verdana());
    lblArmband = text(u"lblArmband"_s, {640, 758, 200, 20}, 13, QString(), Qt::white, Verdana());
    for (QLabel* wert : {lblSchuh_L, lblSchuh_R, lblArmband})
        wert->hide();

    imgMessgeraet = bild(u"imgMessgeraet"_s, {1379, 129, 465, 305}, Bilder::Messgeraet);
    imgPfeil = bild(u"imgPfeil"_s, {1690, 337, 143, 152}, Bilder::Pfeil);
    // The instruction below and the reasons beside the soles, where the person on the plate
    // looks, in a size readable from there.
    text(u"lblHinweis_1"_s, {737, 776, 1183, 40}, 32, u"Schuh-Test"_s, Qt::yellow, Verdana(true));
    lblHinweis_1a =
        text(u"lblHinweis_1a"_s, {737, 822, 1183, 34}, 24,
             u"Bitte mit beiden Füssen auf die Messplatte stehen und die"_s, Qt::white, Verdana());
    lblHinweis_1b = text(u"lblHinweis_1b"_s, {737, 858, 1183, 34}, 24,
                         u"RECHTE Taste drücken und gedrückt halten!"_s, Qt::white, Verdana());
    lblUebertragung = text(u"lblUebertragung"_s, {737, 900, 1183, 70}, 24, QString(),
                           QColor(0xff, 0xb0, 0x00), Verdana(true));
    // Wrapping lets a long transfer notice spread over the label's two-line height.
    lblUebertragung->setWordWrap(true);
    lblUebertragung->hide();

    memFehler = Benannt(new QPlainTextEdit(Buehne()), u"memFehler"_s);
    memFehler->setReadOnly(true);
    memFehler->setFocusPolicy(Qt::NoFocus);
    memFehler->setFrameShape(QFrame::NoFrame);
    QPalette schwarzWeiss = memFehler->palette();
    schwarzWeiss.setColor(QPalette::Base, Qt::black);
    schwarzWeiss.setColor(QPalette::Text, Qt::white);
    memFehler->setPalette(schwarzWeiss);
    // Read-only, without focus or frame, white on black: the memo only displays the reasons that
    // MemoSetzen and MemoZeile write.
    memFehler->setFont(Verdana(true));
    // Room for the empty first line and all eight reasons, the longest on one line.
    Setze(memFehler, {0, 410, 720, 340}, 28);

    BaueTastaturPanel(Buehne());
    // Starts with every result image hidden and the evaluation values reset, which is the same
    // state each cycle begins in.
    actResetExecute();
}

void TFMessung::BaueTastaturPanel(QWidget* buehne)
{
    // Blue panel holding the hints, the name field and the on-screen keyboard; it is shown only
    // for guest logins.
    panTastatur = Benannt(new TGrund(QColor(0x00, 0x00, 0xff), buehne), u"panTastatur"_s);
    Setze(panTastatur, {8, 360, 1601, 689});

    const auto text = [this](const QString& name, QRect lage, int pixel, const QString& inhalt,
                             QFont schrift) {
        // Only the heading is yellow; the other hint lines are white.
        QLabel* label =
            Text(panTastatur, name, inhalt, name == u"lblHinweis1"_s ? Qt::yellow : Qt::white);
        label->setFont(schrift);
        Setze(label, lage, pixel);
    };
    text(u"lblHinweis1"_s, {16, 9, 600, 34}, 24, u"Hinweis!"_s, Verdana(true));
    text(u"lblHinweis2"_s, {16, 44, 660, 24}, 16,
         u"Bitte Name/Kürzel eingeben und mit der ENTER-Taste abschliessen."_s, Verdana());
    text(u"lblHinweis3"_s, {16, 68, 660, 24}, 16,
         u"Messungen werden nur erfasst, wenn zuvor ein Name angegeben wurde!"_s, Verdana());
    text(u"Label1"_s, {688, 23, 393, 18}, 12, u"Name und Vorname"_s, Verdana(false, true));

    edName = Benannt(new QLineEdit(panTastatur), u"edName"_s);
    // Typed names are limited to kNameLaenge; Start raises the limit for longer login names.
    edName->setMaxLength(kNameLaenge);
    edName->setPlaceholderText(u"Name oder Kürzel"_s);
    edName->setFont(Verdana());
    QPalette palette = edName->palette();
    palette.setColor(QPalette::PlaceholderText, Qt::gray);
    edName->setPalette(palette);
    Setze(edName, {688, 42, 393, 46}, 32);
    // Key presses and releases in the name field go through eventFilter to edNameKeyDown and
    // edNameKeyUp.
    edName->installEventFilter(this);
    // The length limit counts UTF-16 units and can keep half of a character, which could only
    // be stored as a substitute.
    connect(edName, &QLineEdit::textEdited, this, [this](const QString& eingabe) {
        // When the last UTF-16 unit is a lone high surrogate, it is dropped so no half character
        // is kept.
        if (!eingabe.isEmpty() && eingabe.back().isHighSurrogate())
            edName->setText(eingabe.chopped(1));
    });

    TouchKeyboard1 = Benannt(new TTouchKeyboard(panTastatur), u"TouchKeyboard1"_s);
    Setze(TouchKeyboard1, {16, 113, 1569, 521});
    // Hidden until Start finds a guest login.
    panTastatur->hide();
}

void TFMessung::Start(int Mitarbeiter_ID)
{
    // The employee number as text is the search key for both the copy and the database.
    const QString suchbegriff = QString::number(Mitarbeiter_ID);
    // The memo and its kept lines are cleared together so MemoZeile starts from an empty list.
    memFehler->clear();
    FMemoZeilen.clear();
    // A countdown left from start-up must not end the cycle that begins now.
    Timer1.stop();

    // A hidden window gets its resize only when shown; the photo is decoded for the final size.
    if (const QScreen* bildschirm = screen()) {
        // Filling the screen before decoding gives Skalieren the final size, which Lade_Foto then
        // uses for the photo.
        setGeometry(bildschirm->geometry());
        Skalieren(bildschirm->geometry().size());
    }

    FFoto = QImage();
    lblUebertragung->hide();
    // A fresh contact object for each cycle, so no field of the previous person is left behind.
    FKontakt = std::make_unique<TKontakt>(FKontakte);
    // While the server does not answer, the person comes from the board's copy; a photo that is
    // missing there decodes to nothing and shows the placeholder, as a missing one online.
    std::optional<TKopiePerson> ausKopie;
    // The copy is tried first only when the server is already known to be away; otherwise the
    // database is searched, and the copy is used only if that search gets no answer. LadeDaten
    // runs only when the person did not come from the copy.
    try {
        FKontakt->Init(u"Mitarbeiter"_s);
        if (FServerWeg && FKopie)
            ausKopie = FKopie->Person(suchbegriff);
        if (!ausKopie) {
            FKontakt->Suchen(suchbegriff, u"MITARBEITER_ID"_s, false);
            // The search is silent about a server that does not answer; its query then stays
            // closed, and without a link the server is away.
            const bool ohneAntwort = !FKontakte.quKontakt.Active();
            // The board is told the server is away only when the connection has no current server
            // and the board gave a callback for it.
            if (ohneAntwort && FDaten.MyCon.AktuellerServer().isEmpty() && FTafel.ServerWeg)
                FTafel.ServerWeg();
            if (ohneAntwort && FKopie)
                ausKopie = FKopie->Person(suchbegriff);
        }
        if (!ausKopie)
            FKontakt->LadeDaten();
    } catch (const std::exception& fehler) {
        // A failed lookup is reported, but the cycle goes on with whatever person data was set.
        Meldung::Zeigen(Meldung::Art::Fehler, TypNameVon(fehler) + u':' + MeldungVon(fehler));
    }
    // The id comes from the copy or from the loaded record; the name is read from edName when a
    // measurement is stored.
    Zyklus.SetzePerson(ausKopie ? ausKopie->Mitarbeiter_ID : FKontakt->Mitarbeiter_ID(),
                       [this] { return edName->text(); });

    try {
        // A decode failure throws and leaves placeholder 2 in the photo area, so the cycle goes on
        // without a photo.
        Lade_Foto(ausKopie ? ausKopie->Foto : FKontakte.quKontakt.FieldByName(u"FOTO"_s).AsBytes());
        imgMitarbeiter->SetzePixmap(QPixmap::fromImage(FFoto));
    } catch (const std::exception&) {
        imgMitarbeiter->SetzeSvg(Bilder::Portraet(2), Qt::IgnoreAspectRatio);
    }

    // The tester's line, as one guarded block.
    try {
        // Port number and device type come from the settings each cycle, so the port is opened
        // with the current values.
        ApdComPort1.SetComNumber(StrToInt(FDaten.COM_Port));
        ApdComPort1.SetGeraet(FDaten.Geraet);
        Port_oeffnen();
        // The new line-end registration replaces the previous cycle's, so every line is
        // evaluated exactly once.
        const quint16 neu = ApdComPort1.AddDataTrigger(QByteArray(1, '\r'), false);
        // Zero means no trigger is registered yet; a handle that is the same as the new one is
        // kept rather than removed.
        if (Auswertung.CRTrig != 0 && Auswertung.CRTrig != neu)
            ApdComPort1.RemoveTrigger(Auswertung.CRTrig);
        Auswertung.CRTrig = neu;
        actResetExecute();
    } catch (const std::exception&) {
        // Any failure in setting up the port ends in the same connection message as a failed
        // opening.
        Verbindungsfehler();
    }

    const QString loginname = ausKopie ? ausKopie->Loginname : FKontakt->Loginname();
    // Guests type a name: the field is emptied and enabled, the shoe hints stay hidden and the
    // keyboard panel is raised. Pressing Enter in edNameKeyDown later shows the hints and opens
    // the port.
    if (Tafel::IstGast(loginname)) {
        edName->setMaxLength(kNameLaenge);
        edName->show();
        edName->clear();
        edName->setEnabled(true);
        lblName->clear();
        Hinweise_zeigen(false);
        panTastatur->show();
        panTastatur->raise();
    } else {
        edName->hide();
        // The login name is stored as it is, even beyond what a guest may type.
        edName->setMaxLength(std::max<int>(kNameLaenge, static_cast<int>(loginname.size())));
        // With the limit raised just before, setText keeps the whole login name.
        edName->setText(loginname);
        lblName->setText(ausKopie ? ausKopie->Nachname + u' ' + ausKopie->Vorname
                                  : FKontakt->Nachname() + u' ' + FKontakt->Vorname());
        Hinweise_zeigen(true);
        panTastatur->hide();
    }

    // Shown full screen and brought to the front; focus goes to the name field only when it is
    // visible, which happens only for guests.
    showFullScreen();
    raise();
    activateWindow();
    if (edName->isVisibleTo(this))
        edName->setFocus();
}

void TFMessung::HinweisZeigen(const QString& text)
{
    // An empty text hides the notice, any other text shows it above its neighbours.
    lblUebertragung->setText(text);
    lblUebertragung->setVisible(!text.isEmpty());
    lblUebertragung->raise();
}

void TFMessung::Lade_Foto(const QByteArray& jpeg)
{
    // The photo is decoded at physical pixels and tagged with the ratio so it is drawn at logical
    // size. At ratio 2, a scaled area of 200x250 is decoded to 400x500 and drawn over 200x250.
    const qreal dpr = devicePixelRatioF();
    FFoto = Bilder::DekodiereFoto(jpeg, Massstab().Skaliert(kFoto).size() * dpr);
    FFoto.setDevicePixelRatio(dpr);
}

void TFMessung::Hinweise_zeigen(bool sichtbar)
{
    // Grey soles, tester, arrow and both instruction lines are always shown or hidden together.
    for (QWidget* w :
         std::initializer_list<QWidget*>{imgSchuh_L_grau, imgSchuh_R_grau, imgMessgeraet, imgPfeil,
                                         lblHinweis_1a, lblHinweis_1b})
        w->setVisible(sichtbar);
}

// A failed opening is reported on screen instead of reaching the caller; FormPaint and the Enter
// key rely on that.
void TFMessung::Port_oeffnen()
{
    try {
        ApdComPort1.Open();
    } catch (const std::exception&) {
        Verbindungsfehler();
    }
}

void TFMessung::Verbindungsfehler()
{
    // The message names the COM port from the settings so the operator can compare it with the
    // device.
    FehlerZeigen(u"Die Verbindung zum Testgerät konnte nicht hergestellt werden."_s,
                 u"Ev. stimmt die COM-Port Einstellung \"COM "_s + FDaten.COM_Port +
                     u"\" in der INI-Datei nicht."_s,
                 QString());
}

void TFMessung::actResetExecute()
{
    // Hides all eight result images, clears the values and the memo, and resets the evaluation, so
    // the next line starts from nothing.
    for (TBild* b : {imgSchuh_L_Gut, imgSchuh_L_schlecht, imgSchuh_R_gut, imgSchuh_R_schlecht,
                     imgArmband_gut, imgArmband_schlecht, imgGut, imgSchlecht})
        b->hide();
    for (QLabel* wert : {lblSchuh_L, lblSchuh_R, lblArmband})
        wert->clear();
    memFehler->hide();
    memFehler->clear();
    lblUebertragung->hide();
    FMemoZeilen.clear();
    Auswertung.WerteZuruecksetzen();
}

void TFMessung::actCloseExecute()
{
    // Ending the cycle here keeps a late tester line from being stored for a person who has
    // left the screen.
    Timer1Timer();
}

bool TFMessung::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The flag allows only one queued FormPaint, however many paints arrive before it runs.
    if (objekt == Buehne() && ereignis->type() == QEvent::Paint && !FPaintRegelAnstehend) {
        // After the paint: opening may ask the operator for a port, which must not happen
        // inside a paint event.
        FPaintRegelAnstehend = true;
        QMetaObject::invokeMethod(this, &TFMessung::FormPaint, Qt::QueuedConnection);
    } else if (objekt == edName && ereignis->type() == QEvent::KeyPress) {
        // Returning true consumes the key, so a completed Enter does not reach the line edit as
        // well.
        if (edNameKeyDown(static_cast<QKeyEvent*>(ereignis)->key()))
            return true;
    } else if (objekt == edName && ereignis->type() == QEvent::KeyRelease) {
        edNameKeyUp();
    }
    // Everything not consumed above follows the normal event handling.
    return QWidget::eventFilter(objekt, ereignis);
}

void TFMessung::FormPaint()
{
    // The flag is cleared first so a later paint can queue the next check.
    FPaintRegelAnstehend = false;
    // The port question is open; its answer decides.
    if (!isVisible() || ApdComPort1.WaehltPort())
        return;
    // A name is present, so the port is opened; this happens on every paint of the stage. Without
    // a name the port is closed and the field gets focus again.
    if (!edName->text().isEmpty()) {
        Port_oeffnen();
        return;
    }
    ApdComPort1.Close();
    if (edName->isVisible() && edName->isEnabled())
        edName->setFocus();
}

bool TFMessung::edNameKeyDown(int key)
{
    // Enter with a name shows it, hides the keyboard panel and opens the port; Enter in an empty
    // field does nothing but keep the port closed.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && !edName->text().isEmpty()) {
        lblName->setText(edName->text());
        lblName->show();
        Hinweise_zeigen(true);
        panTastatur->hide();
        Port_oeffnen();
        return true;
    }
    // Any key while the field is still empty closes the port and keeps the focus in the field.
    if (edName->text().isEmpty()) {
        ApdComPort1.Close();
        edName->setFocus();
    }
    return false;
}

void TFMessung::edNameKeyUp()
{
    // Once a key is released on an empty field, the keyboard is shown again.
    if (edName->text().isEmpty()) {
        TouchKeyboard1->show();
        edName->setFocus();
    }
}

void TFMessung::ApdComPort1TriggerAvail(QObject* CP, quint16 Count)
{
    Q_UNUSED(CP);
    // Reads exactly Count bytes, one at a time, into the cycle's line buffer.
    for (quint16 i = 0; i < Count; ++i)
        Zyklus.ByteAufnehmen(ApdComPort1.GetChar());
}

void TFMessung::ApdComPort1TriggerData(QObject* CP, quint16 TriggerHandle)
{
    Q_UNUSED(CP);
    // The handle lets the cycle tell whether the line end came from its registered trigger.
    Zyklus.Zeilenende(TriggerHandle);
}

void TFMessung::Messung_speichern()
{
    Zyklus.Messung_speichern();
}

void TFMessung::DatenbankPruefen()
{
    // Each check runs until it succeeds once; a server that does not answer leaves its flag unset,
    // so the next call tries again.
    QuittungenPruefen();
    UhrPruefen();
}

void TFMessung::UhrPruefen()
{
    if (FUhrGeprueft)
        return;
    try {
        // A query of its own on the main connection, so the board's and the contacts' queries are
        // not touched.
        TDBAbfrage abfrage(FDaten.MyCon, u"quUhr"_s);
        // The server's time as text; left(19) keeps date and time to the second and drops any
        // fraction before parsing.
        abfrage.SQL().Add(u"SELECT CAST(NOW() AS CHAR)"_s);
        abfrage.Open();
        const QDateTime server =
            QDateTime::fromString(abfrage.Fields(0).AsString().left(19), u"yyyy-MM-dd hh:mm:ss"_s);
        // Set before the comparison, so a clock warning is shown only once per run of the program.
        FUhrGeprueft = true;
        const QString meldung = Uhrvergleich::Meldung(QDateTime::currentDateTime(), server,
                                                      FDaten.Uhr_Toleranz_Minuten);
        if (!meldung.isEmpty()) {
            // The log gets the message on one line, with its line breaks turned into spaces.
            qWarning("%s", qPrintable(QString(meldung).replace(u"\r\n"_s, u" "_s)));
            Meldung::Zeigen(Meldung::Art::Warnung, meldung);
        }
    } catch (const std::exception&) {
        // The server is away; the next start asks again.
    }
}

void TFMessung::QuittungenPruefen()
{
    if (FQuittungenGeprueft)
        return;
    try {
        // A missing receipt table is reported once: the flag is set afterwards whether or not the
        // warning came up.
        if (!FAufzeichnung.Direktbuchung().QuittungenPruefen())
            Meldung::Zeigen(
                Meldung::Art::Warnung,
                u"Die Datenbank ist nicht auf dem Stand dieser Station: Die Tabelle "
                u"ESD_MESSUNG_QUITTUNG fehlt, oder der Benutzer der Station darf sie nicht "
                u"lesen und beschreiben.\r\n\r\nMessungen werden weiter gespeichert. Bricht "
                u"die Verbindung aber während des Speicherns ab, kann die Station nicht "
                u"feststellen, ob eine Messung angekommen ist.\r\n\r\nBitte lassen Sie die "
                u"Datenbank mit db/upgrade.sql aktualisieren (siehe docs/database.md)."_s);
        FQuittungenGeprueft = true;
    } catch (const std::exception&) {
        // The server is away; the next start asks again, the recording finds out by itself.
    }
}

void TFMessung::Timer1Timer()
{
    // Order matters: the timer stops and the port closes first, so no late line is evaluated; then
    // the screen is reset, the board reloaded and the window closed.
    Timer1.stop();
    ApdComPort1.Close();
    actResetExecute();
    if (FTafel.Lade_MA_Abteilung) {
        try {
            // The reload shows the pass that was just stored on the person's tile.
            FTafel.Lade_MA_Abteilung(QString());
        } catch (const std::exception&) {
            // The board reports its own failures; the cycle ends regardless.
        }
    }
    close();
}

void TFMessung::closeEvent(QCloseEvent* event)
{
    // FormClose runs after the base handling, whichever way the window was closed.
    QWidget::closeEvent(event);
    FormClose();
}

void TFMessung::FormClose()
{
    // The photo is dropped so the next person never shows the previous one, and the board's timer
    // is restarted through the callback.
    FFoto = QImage();
    imgMitarbeiter->Leeren();
    if (FTafel.Timer2Starten)
        FTafel.Timer2Starten();
}

// What an evaluated line does to the screen.

void TFMessung::Zuruecksetzen()
{
    actResetExecute();
}

// Maps each result kind to its image and shows or hides it.
void TFMessung::BildZeigen(TBildart bild, bool sichtbar)
{
    TBild* ziel = nullptr;
    switch (bild) {
    case TBildart::Schuh_L_Gut:
        ziel = imgSchuh_L_Gut;
        break;
    case TBildart::Schuh_L_schlecht:
        ziel = imgSchuh_L_schlecht;
        break;
    case TBildart::Schuh_R_gut:
        ziel = imgSchuh_R_gut;
        break;
    case TBildart::Schuh_R_schlecht:
        ziel = imgSchuh_R_schlecht;
        break;
    case TBildart::Armband_gut:
        ziel = imgArmband_gut;
        break;
    case TBildart::Armband_schlecht:
        ziel = imgArmband_schlecht;
        break;
    case TBildart::Gut:
        ziel = imgGut;
        break;
    case TBildart::Schlecht:
        ziel = imgSchlecht;
        break;
    }
    ziel->setVisible(sichtbar);
}

// Values go to the hidden labels only.
void TFMessung::WertZeigen(TWert wert, const QString& text)
{
    switch (wert) {
    case TWert::Schuh_L:
        lblSchuh_L->setText(text);
        break;
    case TWert::Schuh_R:
        lblSchuh_R->setText(text);
        break;
    case TWert::Armband:
        lblArmband->setText(text);
        break;
    }
}

void TFMessung::MemoSetzen(const QString& text)
{
    // Replaces all kept lines with this one, so the next MemoZeile appends below it.
    FMemoZeilen = QStringList{text};
    memFehler->setPlainText(text);
}

void TFMessung::MemoZeile(const QString& zeile)
{
    // Kept as lines: an empty first line must stay a line of its own.
    FMemoZeilen << zeile;
    // The memo is rebuilt from the kept lines each time a line is added.
    memFehler->setPlainText(FMemoZeilen.join(u'\n'));
}

void TFMessung::MemoZeigen()
{
    memFehler->show();
}

void TFMessung::FehlerZeigen(const QString& text1, const QString& text2, const QString& errorcode)
{
    // Without an error display nothing is shown.
    if (FFehleranzeige)
        FFehleranzeige->Start(text1, text2, errorcode);
}

// Applied by the evaluation to set the countdown length for the current stage.
void TFMessung::PeriodeSetzen(int ms)
{
    // QTimer restarts on every setInterval; the countdown restarts only on a changed period.
    if (Timer1.interval() != ms)
        Timer1.setInterval(ms);
}

void TFMessung::CountdownStarten()
{
    // A running countdown is not restarted, so repeated calls do not extend it.
    if (!Timer1.isActive())
        Timer1.start();
}
