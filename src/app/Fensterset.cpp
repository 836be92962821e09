// The main window is created first so that it is the application's main window.
#include "Fensterset.h"

#include "Aufzeichnung.h"
#include "Buchung.h"
#include "Journal.h"
#include "Kopieauffrischung.h"
#include "Tafelkopie.h"
#include "WeiterleitungsThread.h"
#include "Zugangswerte.h"
#include "Zustandsverzeichnis.h"
#include "uFDM.h"
#include "uFKurzmeldung.h"
#include "uFMain.h"
#include "uFehlermeldung.h"
#include "uMeldung.h"
#include "uMessung.h"

#include "ufdmDB_Key.h"
#include "ufdmKontakt.h"
#include <utility>

using namespace Qt::Literals::StringLiterals;

// Each global is assigned while a TObjekte member is built, so later members and other code can
// reach earlier objects through it. The destructor sets each one back to null once the objects are
// gone.
TFMain* FMain = nullptr;
TFDM* FDM = nullptr;
TfdmKontakt* fdmKontakt = nullptr;
TfdmDB_Key* fdmDB_Key = nullptr;
TFMessung* FMessung = nullptr;
TFehlermeldung* Fehlermeldung = nullptr;
TFKurzmeldung* FKurzmeldung = nullptr;
// Handed to the data module's constructor, and reset to false in the destructor.
bool bEinstellungen_OK = false;
TUser rUser;

// Owns every window and service of the station. Member initializers run in declaration order, so
// each one may use a global that a member above it has assigned. For example, kontakt reads
// FDM->MyCon, which exists only because dm is built first.
struct TFensterset::TObjekte
{
    // Members are destroyed in reverse order of declaration.
    std::unique_ptr<TFMain> main{FMain = new TFMain};
    // FDM is assigned inside the initializer, before kontakt, dbKey and buchung dereference it.
    std::unique_ptr<TFDM> dm{FDM = new TFDM(bEinstellungen_OK)};
    // Every query runs over the data module's one connection.
    std::unique_ptr<TfdmKontakt> kontakt{fdmKontakt = new TfdmKontakt(FDM->MyCon)};
    std::unique_ptr<TfdmDB_Key> dbKey{fdmDB_Key = new TfdmDB_Key(FDM->MyCon)};
    // Declared before aufzeichnung, which keeps a reference to it, so aufzeichnung is destroyed
    // first.
    std::unique_ptr<TBuchung> buchung{std::make_unique<TBuchung>(FDM->quBuchen)};
    // Straight to the server until the journal is opened, once the settings are read.
    std::unique_ptr<TAufzeichnung> aufzeichnung{std::make_unique<TAufzeichnung>(*buchung)};
    // Takes references to the data module, the contact module and the recording, all declared
    // above and therefore destroyed after it.
    std::unique_ptr<TFMessung> messung{FMessung = new TFMessung(*FDM, *fdmKontakt, *aufzeichnung)};
    // Both message windows are given FMain, which main already holds when these lines run.
    std::unique_ptr<TFehlermeldung> fehler{Fehlermeldung = new TFehlermeldung(FMain)};
    std::unique_ptr<TFKurzmeldung> kurz{FKurzmeldung = new TFKurzmeldung(FMain)};
    // Opened once the settings are read; the threads end before the journal closes, and all
    // three before the screens that use them.
    std::unique_ptr<TJournal> journal;
    std::unique_ptr<TTafelkopie> kopie;
    std::unique_ptr<TWeiterleitungsThread> weiterleitung;
    // Null until JournalOeffnen succeeds. auffrischung keeps kopie, and being declared after it,
    // it is destroyed before it.
    std::unique_ptr<TKopieauffrischung> auffrischung;

    // Refused results of one forwarding round, told in one message when the round ends.
    QStringList abgewiesen;
    // Set while AbgewieseneMelden shows its box, so a call during that time returns at once.
    bool meldetAbgewiesen = false;

    void JournalOeffnen();
    void AbgewieseneMelden();
};

namespace Meldungstext {

// Each entry has the form "id<TAB>reason", as JournalOeffnen's Abgewiesen handler builds it. One
// entry gives a sentence naming that id. More entries give a count and one line per entry.
QString Abgewiesen(const QStringList& eintraege)
{
    if (eintraege.size() == 1) {
        // Section 0,0 is the text before the first tab. Section 1 onward is everything after it,
        // so a reason that contains a tab stays whole.
        const QString kennung = eintraege[0].section(u'\t', 0, 0);
        const QString grund = eintraege[0].section(u'\t', 1);
        return u"Eine Messung der Station wird nicht mehr an die Datenbank gesendet (%1).\r\n"
               "Sie bleibt im Messjournal unter der Kennung %2.\r\n\r\n"
               "Bitte verständigen Sie einen Administrator!"_s.arg(grund, kennung);
    }
    // For example, the entries "A<TAB>x" and "B<TAB>y" build the list "A (x)\r\nB (y)\r\n", and
    // the count 2 fills %1.
    QString liste;
    for (const QString& eintrag : eintraege)
        liste += eintrag.section(u'\t', 0, 0) + u" ("_s + eintrag.section(u'\t', 1) + u")\r\n"_s;
    return u"%1 Messungen der Station werden nicht mehr an die Datenbank gesendet.\r\n"
           "Sie bleiben im Messjournal unter den Kennungen:\r\n%2\r\n"
           "Bitte verständigen Sie einen Administrator!"_s.arg(eintraege.size())
               .arg(liste);
}

QString JournalGestoert(const QString& meldung)
{
    return u"Das Messjournal der Station kann nicht beschrieben werden (%1).\r\n"
           "Messungen aus dem Journal werden erst wieder an die Datenbank übertragen, wenn es "
           "wieder beschrieben werden kann.\r\n\r\n"
           "Bitte verständigen Sie einen Administrator!"_s.arg(meldung);
}

} // namespace Meldungstext

namespace {

// Chooses one of three closing sentences: nothing could be read from the old journal, all of its
// entries were taken over, or some were taken over with a count of the unreadable ones.
QString JournalBeiseitegelegt(const TJournal& journal)
{
    QString gerettet;
    if (!journal.AltLesbar())
        gerettet = u"Aus ihm ließ sich nichts lesen: noch nicht übertragene Messungen darin "
                   "müssen von einem Administrator geprüft werden."_s;
    else if (journal.Unlesbar() == 0)
        gerettet = u"%1 noch nicht übertragene Messungen daraus wurden übernommen und werden "
                   "übertragen."_s.arg(journal.Uebernommen());
    else
        gerettet = u"%1 noch nicht übertragene Messungen daraus wurden übernommen und werden "
                   "übertragen; %2 Einträge ließen sich nicht lesen und müssen von einem "
                   "Administrator geprüft werden."_s.arg(journal.Uebernommen())
                       .arg(journal.Unlesbar());
    // Grund fills %1 and Beiseitegelegt fills %2 in one arg call. The chosen sentence is appended
    // after the blank line.
    return u"Das Messjournal der Station war unbrauchbar (%1).\r\n"
           "Es wurde als %2 aufbewahrt und ein neues begonnen.\r\n\r\n"_s.arg(
               journal.Grund(), journal.Beiseitegelegt()) +
           gerettet;
}

} // namespace

// Runs through the callback set in the constructor once the data module has read its settings. An
// empty configured directory falls back to Zustandsverzeichnis::Standard(). The retention in days
// serves both the cleanup here and the forwarding thread.
void TFensterset::TObjekte::JournalOeffnen()
{
    const QString verzeichnis = FDM->Journal_Verzeichnis.isEmpty() ? Zustandsverzeichnis::Standard()
                                                                   : FDM->Journal_Verzeichnis;
    const int tage = FDM->Journal_Aufbewahrung_Tage;
    try {
        journal = std::make_unique<TJournal>(verzeichnis);
        // Removes what is older than the retention days, counted from now. A throw here also lands
        // in the catch below.
        journal->Aufraeumen(QDateTime::currentDateTime(), tage);
    } catch (const std::exception& ausnahme) {
        // Without a journal the station records straight to the server, as before.
        journal.reset();
        Meldung::Zeigen(Meldung::Art::Hinweis,
                        u"Das Messjournal der Station kann nicht benutzt werden; Messungen "
                        "werden nur bei erreichbarer Datenbank gespeichert.\r\n\r\n"_s +
                            MeldungVon(ausnahme) +
                            u"\r\n\r\nBitte verständigen Sie einen Administrator!"_s);
        return;
    }
    // A non-empty Beiseitegelegt means an unusable old journal was kept aside and a new one was
    // opened. The station goes on with the new one after the notice.
    if (!journal->Beiseitegelegt().isEmpty())
        Meldung::Zeigen(Meldung::Art::Hinweis, JournalBeiseitegelegt(*journal));

    // Copies of the credentials: the threads never read the data module.
    const TZugangswerte zugang = ZugangAus(*FDM);
    kopie = std::make_unique<TTafelkopie>(*journal);
    // The lambda holds zugang by value and sets up each TDBVerbindung the thread hands it, so the
    // data module is not read there.
    weiterleitung = std::make_unique<TWeiterleitungsThread>(
        *journal, [zugang](TDBVerbindung& verbindung) { Einstellen(verbindung, zugang); }, tage);
    auffrischung = std::make_unique<TKopieauffrischung>(*kopie, zugang, FMain->Mandant());
    // A raw pointer is captured below, so the recording can hand each result's id to the thread
    // through Senden.
    TWeiterleitungsThread* thread = weiterleitung.get();
    // From here on the recording writes to the journal rather than straight to the server.
    aufzeichnung->SetzeJournal(
        journal.get(), [thread](const QString& kennung) { return thread->Senden(kennung); });
    // With FMain as context object, Qt runs each handler in FMain's thread even when the
    // forwarding thread emits the signal from its own.
    QObject::connect(thread, &TWeiterleitungsThread::Wartend, FMain, &TFMain::SetzeWartend);
    QObject::connect(thread, &TWeiterleitungsThread::Erreichbar, FMain, &TFMain::ServerErreichbar);
    // Refusals are collected instead of shown one by one. AbgewieseneMelden reports them when the
    // round ends.
    QObject::connect(thread, &TWeiterleitungsThread::Abgewiesen, FMain,
                     [this](const QString& kennung, const QString& grund) {
                         abgewiesen.append(kennung + u'\t' + grund);
                     });
    QObject::connect(
        thread, &TWeiterleitungsThread::JournalGestoert, FMain, [](const QString& meldung) {
            Meldung::Zeigen(Meldung::Art::Warnung, Meldungstext::JournalGestoert(meldung));
        });
    // A round's signals arrive in order, its count of waiting results last.
    QObject::connect(thread, &TWeiterleitungsThread::Wartend, FMain,
                     [this] { AbgewieseneMelden(); });
    // Captured by pointer like the thread above. FMain asks for a refresh of a department's tiles
    // of the given size through it.
    TKopieauffrischung* auffrischer = auffrischung.get();
    FMain->SetzeKopie(journal.get(), kopie.get(),
                      [auffrischer](const QString& abteilung, QSize kachel) {
                          auffrischer->Auffrischen(abteilung, kachel);
                      });
    // The measurement window reads the same table copy that FMain is given.
    FMessung->SetzeKopie(kopie.get());
}

// Shows the collected refusals, one message box per batch, until none are left.
void TFensterset::TObjekte::AbgewieseneMelden()
{
    // The box waits in a loop of its own, where later rounds end too: they add to the next box.
    if (meldetAbgewiesen)
        return;
    meldetAbgewiesen = true;
    while (!abgewiesen.isEmpty()) {
        // The list is emptied before the box opens, so refusals arriving while it waits are shown
        // in the next pass. For example, three refusals and then two more during that box give a
        // box of three, then a box of two.
        const QStringList runde = std::exchange(abgewiesen, {});
        Meldung::Zeigen(Meldung::Art::Warnung, Meldungstext::Abgewiesen(runde));
    }
    // Cleared only when the list is empty, so a later round starts a new report.
    meldetAbgewiesen = false;
}

// FObjekte is built in full before the body runs. The body then gives the earlier objects what
// they could only get once later ones existed.
TFensterset::TFensterset() : FObjekte(std::make_unique<TObjekte>())
{
    // What each part was not given at its creation, because it comes later in the order.
    FDM->SetzeMenuZiel(FMain);
    // Captures the raw TObjekte pointer. It stays valid while FObjekte lives, which the destructor
    // resets first.
    FDM->SetzeBeiEinstellungen([objekte = FObjekte.get()] { objekte->JournalOeffnen(); });
    FMain->Verbinden(*FDM, *fdmKontakt, *FMessung);
    FMain->SetzeKurzmeldung(FKurzmeldung);
    FMessung->SetzeFehleranzeige(Fehlermeldung);
    // The three callbacks reach FMain through the global when they are called, not when they are
    // created.
    FMessung->SetzeTafel({[](const QString& abteilung) { FMain->Lade_MA_Abteilung(abteilung); },
                          [] { FMain->Timer2Starten(); }, [] { FMain->ServerErreichbar(false); }});
}

// Like Kopie and Auffrischung, returns null before JournalOeffnen has run or after it failed.
TJournal* TFensterset::Journal() const
{
    return FObjekte->journal.get();
}

TTafelkopie* TFensterset::Kopie() const
{
    return FObjekte->kopie.get();
}

TKopieauffrischung* TFensterset::Auffrischung() const
{
    return FObjekte->auffrischung.get();
}

// Resetting FObjekte destroys its members in reverse order: the threads first, then the journal,
// then the screens. Only after that are the globals set to null.
TFensterset::~TFensterset()
{
    FObjekte.reset();
    FKurzmeldung = nullptr;
    Fehlermeldung = nullptr;
    FMessung = nullptr;
    fdmDB_Key = nullptr;
    fdmKontakt = nullptr;
    FDM = nullptr;
    FMain = nullptr;
    bEinstellungen_OK = false;
}
