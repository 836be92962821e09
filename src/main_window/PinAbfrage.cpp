// The PIN panel: a field that shows dots, the on-screen keyboard and a way back. The main window
// places and scales its parts.
#include "PinAbfrage.h"

#include "Bilder.h"
#include "TouchKeyboard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shown each time the panel opens.
const QString kFrage = u"Bitte PIN zum Beenden eingeben und mit der ENTER-Taste bestätigen."_s;

QString Gesperrt(int minuten)
{
    // Uses the singular for exactly one minute.
    return minuten == 1
               ? u"Zu viele falsche PINs – Beenden für 1 Minute gesperrt."_s
               : u"Zu viele falsche PINs – Beenden für %1 Minuten gesperrt."_s.arg(minuten);
}

} // namespace

TPinAbfrage::TPinAbfrage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"panPin"_s);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // The blue background only fills because setAutoFillBackground is on.
    palette.setColor(QPalette::Window, QColor(0x00, 0x00, 0xff));
    setPalette(palette);

    lblPin = new QLabel(kFrage, this);
    lblPin->setObjectName(u"lblPin"_s);
    SetzeTextfarbe(lblPin, Qt::white);
    QFont schrift(u"Verdana"_s);
    schrift.setPixelSize(24);
    schrift.setBold(true);
    lblPin->setFont(schrift);

    edPin = new QLineEdit(this);
    edPin->setObjectName(u"edPin"_s);
    // Shows dots instead of digits; input is capped at 12 characters.
    edPin->setEchoMode(QLineEdit::Password);
    edPin->setMaxLength(12);
    QFont feld(u"Verdana"_s);
    feld.setPixelSize(32);
    edPin->setFont(feld);
    // Catches Enter and Escape before the line edit itself handles them.
    edPin->installEventFilter(this);

    btnAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    btnAbbrechen->setObjectName(u"btnAbbrechen"_s);
    btnAbbrechen->setFont(feld);
    // Tapping Abbrechen must not take the focus away from the PIN field.
    btnAbbrechen->setFocusPolicy(Qt::NoFocus);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TPinAbfrage::btnAbbrechenClick);

    TouchKeyboard1 = new TTouchKeyboard(this);
    TouchKeyboard1->setObjectName(u"TouchKeyboard1"_s);
    Timer_Sperrhinweis.setObjectName(u"Timer_Sperrhinweis"_s);
    // Single-shot: a lock notice stays up for kSperrhinweisMs, then the panel closes.
    Timer_Sperrhinweis.setSingleShot(true);
    Timer_Sperrhinweis.setInterval(kSperrhinweisMs);
    connect(&Timer_Sperrhinweis, &QTimer::timeout, this, &TPinAbfrage::Timer_SperrhinweisTimer);
    // Stays hidden until Fragen opens it.
    hide();
}

// Keeps the pointer, so the caller must keep the PIN object alive while the panel is open. The
// callback runs only after a right PIN. A lock already in force shows its notice at once and
// closes the panel when the timer fires.
void TPinAbfrage::Fragen(TEndePin* pin, std::function<void()> danach)
{
    FPin = pin;
    FDanach = std::move(danach);
    Timer_Sperrhinweis.stop();
    lblPin->setText(kFrage);
    edPin->clear();
    show();
    raise();
    edPin->setFocus();
    if (FPin->GesperrtNochMin() > 0)
        SperreZeigen();
}

void TPinAbfrage::SperreZeigen()
{
    // Minutes come from GesperrtNochMin, rounded up.
    lblPin->setText(Gesperrt(FPin->GesperrtNochMin()));
    Timer_Sperrhinweis.start();
}

void TPinAbfrage::Timer_SperrhinweisTimer()
{
    Schliessen();
}

bool TPinAbfrage::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == edPin && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            edPinEnter();
            return true;
        }
        if (taste == Qt::Key_Escape) {
            btnAbbrechenClick();
            return true;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void TPinAbfrage::edPinEnter()
{
    // Ignores Enter before the first Fragen call or after the panel has closed.
    if (FPin == nullptr || !isVisible())
        return;
    const TEndePin::TErgebnis ergebnis = FPin->Pruefen(edPin->text());
    // The field is cleared whatever the result, so no entered PIN stays in it.
    edPin->clear();
    if (ergebnis == TEndePin::TErgebnis::Falsch || ergebnis == TEndePin::TErgebnis::Abgewiesen)
        // For the site's log (the service's journal): someone tried to leave the kiosk.
        qWarning("Teststation: falsche PIN zum Beenden eingegeben (%d in Folge)%s",
                 FPin->FalscheInFolge(),
                 ergebnis == TEndePin::TErgebnis::Abgewiesen
                     ? qPrintable(u", Beenden für %1 min gesperrt"_s.arg(FPin->GesperrtNochMin()))
                     : "");
    switch (ergebnis) {
    case TEndePin::TErgebnis::Richtig: {
        // The callback is taken out first because Schliessen clears it. It then runs with the
        // panel already hidden.
        const std::function<void()> danach = std::move(FDanach);
        Schliessen();
        if (danach)
            danach();
        break;
    }
    case TEndePin::TErgebnis::Falsch:
        // Example: after the first wrong PIN Rest is 3 − 1 = 2, so the label reads "noch 2
        // Versuche"; after the second it reads "noch ein Versuch".
        lblPin->setText(FPin->Rest() == 1 ? u"Falsche PIN – noch ein Versuch."_s
                                          : u"Falsche PIN – noch %1 Versuche."_s.arg(FPin->Rest()));
        break;
    case TEndePin::TErgebnis::Abgewiesen:
    case TEndePin::TErgebnis::Gesperrt:
        // Says how long, then gives the board back to those waiting.
        SperreZeigen();
        break;
    }
}

void TPinAbfrage::btnAbbrechenClick()
{
    Schliessen();
}

// Clearing the callback here means no later close or stale Enter can run it.
void TPinAbfrage::Schliessen()
{
    Timer_Sperrhinweis.stop();
    FDanach = nullptr;
    edPin->clear();
    hide();
}
