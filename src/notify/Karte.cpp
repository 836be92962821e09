// A card window belongs to the main window but stays a window of its own.
#include "Karte.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace Karte {

QFrame* Flaeche(QWidget* eltern, const QString& name, const QRect& lage, const QColor& farbe)
{
    auto* flaeche = new QFrame(eltern);
    flaeche->setObjectName(name);
    flaeche->setGeometry(lage);
    flaeche->setAutoFillBackground(true);
    QPalette palette = flaeche->palette();
    palette.setColor(QPalette::Window, farbe);
    flaeche->setPalette(palette);
    return flaeche;
}

void Zentrieren(QWidget* fenster)
{
    QRect bezug;
    if (const QWidget* haupt = fenster->parentWidget(); haupt && haupt->isVisible())
        bezug = haupt->frameGeometry();
    else if (const QScreen* schirm = QGuiApplication::primaryScreen())
        bezug = schirm->availableGeometry();
    if (bezug.isValid())
        fenster->move(bezug.center() - fenster->rect().center());
}

namespace {

void Anheften(QWidget* fenster, bool zeigen);

// The window a card should stand above: the active one, else the first shown window that is
// not itself a card or box (the main window once the measurement screen has closed).
QWidget* Bezugsfenster(QWidget* fenster)
{
    QWidget* aktiv = QApplication::activeWindow();
    if (aktiv != nullptr && aktiv != fenster && aktiv->isVisible())
        return aktiv;
    if (QWidget* eltern = fenster->parentWidget(); eltern && eltern->window()->isVisible())
        return eltern->window();
    for (QWidget* kandidat : QApplication::topLevelWidgets())
        if (kandidat != fenster && kandidat->isVisible() && kandidat->windowType() == Qt::Window)
            return kandidat;
    return nullptr;
}

// A window manager keeps a transient above its owner only while the owner is mapped, and a
// full-screen window that stays on top hides all but its own transients: while a card is shown,
// it moves on to each window shown after it and to the next one when its owner is hidden, so it
// stays in sight until it is tapped.
class TBezugswaechter : public QObject
{
public:
    explicit TBezugswaechter(QWidget* karte) : QObject(karte), FKarte(karte)
    {
        setObjectName(Name());
    }

    static TBezugswaechter* Von(QWidget* karte)
    {
        auto* waechter = dynamic_cast<TBezugswaechter*>(
            karte->findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly));
        return waechter != nullptr ? waechter : new TBezugswaechter(karte);
    }

    void Beobachte(QWidget* bezug)
    {
        FBezug = bezug;
        if (!FAktiv) {
            qApp->installEventFilter(this);
            FAktiv = true;
        }
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override
    {
        const QEvent::Type art = event->type();
        if (art != QEvent::Show && art != QEvent::Hide)
            return false;
        if (objekt == FKarte) {
            if (art == QEvent::Hide && !FKarte->isVisible()) {
                qApp->removeEventFilter(this);
                FAktiv = false;
            }
            return false;
        }
        const bool bezugWeg = art == QEvent::Hide && objekt == FBezug;
        const auto* fenster = qobject_cast<const QWidget*>(objekt);
        const bool neuesFenster = art == QEvent::Show && fenster != nullptr &&
                                  fenster->isWindow() && fenster->windowType() == Qt::Window &&
                                  fenster != FBezug;
        if ((bezugWeg || neuesFenster) && FKarte->isVisible())
            // Once the change has reached the display and the next window is active.
            QTimer::singleShot(0, FKarte, [karte = FKarte] {
                if (karte->isVisible())
                    Anheften(karte, false);
            });
        return false;
    }

private:
    static QString Name() { return QStringLiteral("Bezugswaechter"); }
    QWidget* FKarte;
    QPointer<QWidget> FBezug;
    bool FAktiv = false;
};

// Makes the card a transient of the window it should stand above (shown again when it was
// shown: a window manager reads the owner when the window is mapped) and raises it.
void Anheften(QWidget* fenster, bool zeigen)
{
    QWidget* oben = Bezugsfenster(fenster);
    if (oben != nullptr) {
        // Created first: creating it would set its owner back to the parent widget's window.
        fenster->winId();
        QWindow* eigenes = fenster->windowHandle();
        QWindow* bezug = oben->windowHandle();
        if (eigenes != nullptr && bezug != nullptr && eigenes->transientParent() != bezug) {
            if (fenster->isVisible()) {
                fenster->hide();
                zeigen = true;
            }
            eigenes->setTransientParent(bezug);
        }
    }
    if (zeigen)
        fenster->show();
    fenster->raise();
    TBezugswaechter::Von(fenster)->Beobachte(oben);
}

} // namespace

void ObenZeigen(QWidget* fenster)
{
    Anheften(fenster, true);
}

} // namespace Karte
