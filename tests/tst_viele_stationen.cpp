// Many stations at once against one server: every stored result exactly once, consistent boards
// while they measure, and each employee's date stamp afterwards.
#include "Anlegen.h"
#include "DBAbfrage.h"
#include "DBVerbindung.h"
#include "Demofirma.h"
#include "Tafel.h"
#include "TestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <queue>
#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The database is created fresh in initTestCase. Each driver receives its name in lower case, and
// the board, checker and admin connections use it as written.
const QString kDatenbank = u"TST_VIELE_STATIONEN"_s;
// With kMessungenJeStation this gives 20 × 500 = 10000 measurements. The run must add exactly that
// many rows to ESD_MESSWERTE_SCHUHE.
constexpr int kStationen = 20;
constexpr int kMessungenJeStation = 500;
// Handed unchanged to every driver as --bestanden.
constexpr int kBestandenProzent = 80;
const QString kMandant = u"Muster GmbH"_s;
// Every station picks from the people of these boards (about fifty), so that stations meet on
// the same employee rows.
const QStringList kLastAbteilungen{u"Fertigung SMD"_s, u"Montage"_s, u"Besucher"_s};
// Account created in initTestCase. The drivers and the board connection log in with it, so they
// read with the rights the rights script grants, not as admin.
const QString kStationsBenutzer = u"teststation"_s;
// The drivers get this over standard input after --passwort-stdin, not on their command line.
const QString kStationsPasswort = u"last-geheim"_s;
// Between two board rounds, so that the board does not starve the stations of the two cores.
constexpr int kTafelPauseMs = 100;
// Eight minutes. Once the stations are still running past this, the QVERIFY2 in the wait loop
// fails the test and cleanupTestCase kills what is left.
constexpr qint64 kHoechstdauerMs = 8 * 60 * 1000;
// Evidence lines kept per kind of finding.
constexpr int kBelege = 12;

// Records every write of a stamp in the order the employee's row lock lets the writers through,
// with the writing transaction (the connection and how many transactions it had ended before), so
// that a station writing more than once per transaction is judged by its last write; it decides
// nothing. LETZTE_ZEILE is the row the writing connection inserted last, for the evidence only.
const QString kBeobachter =
    u"CREATE TABLE STEMPEL_PROTOKOLL (PROTOKOLL_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "MITARBEITER_ID INT NOT NULL, VERBINDUNG BIGINT NOT NULL, ABGESCHLOSSEN BIGINT NOT NULL, "
    "LETZTE_ZEILE BIGINT NOT NULL, ALT DATETIME NULL, NEU DATETIME NULL, "
    "KEY IX_STEMPEL_PROTOKOLL_MA (MITARBEITER_ID, PROTOKOLL_ID)) ENGINE=InnoDB;"
    "CREATE TRIGGER STEMPEL_BEOBACHTEN AFTER UPDATE ON MITARBEITER FOR EACH ROW "
    "INSERT INTO STEMPEL_PROTOKOLL (MITARBEITER_ID, VERBINDUNG, ABGESCHLOSSEN, LETZTE_ZEILE, "
    "ALT, NEU) VALUES (NEW.MITARBEITER_ID, CONNECTION_ID(), (SELECT SUM(VARIABLE_VALUE) FROM "
    "information_schema.SESSION_STATUS WHERE VARIABLE_NAME IN ('COM_COMMIT', 'COM_ROLLBACK')), "
    "LAST_INSERT_ID(), OLD.DATUM_ESD_MESSUNG, NEW.DATUM_ESD_MESSUNG);"_s;

// One line of a driver's .tsv log, filled from its tab-separated columns in order. Column 13 is
// not kept, and Kennung comes from column 14.
struct TEintrag
{
    int Station = 0;
    int Nummer = 0;
    // The key the server gave the stored row. It is matched against MESSUNG_ID.
    quint64 Messung_ID = 0;
    int Mitarbeiter_ID = 0;
    QString Name;
    QString Ok;
    QString Fehlercode;
    QString Messwert1;
    QString Messwert2;
    QString Messwert3;
    // Local clock read before and after the station stored the result. The row's ZEITSTEMPEL must
    // lie between both, each cut to whole seconds.
    QDateTime Vor;
    QDateTime Nach;
    // True only when the log column reads exactly "1". Unsaved entries are left to the driver's
    // own error count.
    bool Gespeichert = false;
    // The identity the station gave the result. It is looked up as KENNUNG in
    // ESD_MESSUNG_QUITTUNG.
    QString Kennung;
};

// One row of ESD_MESSWERTE_SCHUHE added by the run, kept under its MESSUNG_ID, with its values as
// text for string comparison against the log.
struct TZeile
{
    int Mitarbeiter_ID = 0;
    QString Name;
    QString Ok;
    QString Fehlercode;
    QString Messwert1;
    QString Messwert2;
    QString Messwert3;
    QDateTime Zeitstempel;
};

// One committed stamp: the last write of a transaction, and what it replaced.
struct TStempel
{
    // Two writes with equal pairs belong to one transaction. The commit-plus-rollback count of a
    // connection only changes when a transaction ends, so while it stays equal on one connection
    // the writes are in the same transaction.
    QPair<quint64, quint64> Transaktion; // connection, transactions it had ended before
    // LAST_INSERT_ID() at the time of the write. Herkunft uses it to name the station measurement
    // behind the stamp.
    quint64 LetzteZeile = 0;
    // OLD.DATUM_ESD_MESSUNG of the first write in the transaction. It stays when later writes of
    // the same transaction are merged in.
    QDateTime Vorher;
    QDateTime Neu;
};

// DATETIME columns are whole seconds; the local clock is cut to them the same way.
QDateTime Sekunde(const QDateTime& zeit)
{
    // Drops the milliseconds. For example, 10:00:05.750 becomes 10:00:05.000, so a local time
    // compares with a DATETIME column at second precision.
    return zeit.addMSecs(-zeit.time().msec());
}

QString Text(const QDateTime& zeit)
{
    // NULL columns arrive as invalid times and print as "NULL" in the evidence lines.
    return zeit.isValid() ? zeit.toString(u"yyyy-MM-dd hh:mm:ss"_s) : u"NULL"_s;
}

QDateTime Zeit(const TDBFeld& feld)
{
    // A NULL column gives a null variant and so an invalid QDateTime. The checks treat that as "no
    // stamp".
    return feld.AsVariant().toDateTime();
}

// "LAST station=3 messungen=500 …" as key and value.
QHash<QString, QString> Werte(const QString& zeile)
{
    // Tokens are split on spaces. Each token with an '=' after its first character becomes key and
    // value, split at the first '='. "station=3" gives key "station" with value "3". "LAST" or
    // "=x" are skipped, and a repeated key keeps its last value.
    QHash<QString, QString> werte;
    for (const QString& teil : zeile.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype gleich = teil.indexOf(u'=');
        if (gleich > 0)
            werte.insert(teil.left(gleich), teil.mid(gleich + 1));
    }
    return werte;
}

} // namespace

// Qt test object. initTestCase builds the database and connections, vieleStationen starts the
// drivers and judges the outcome, and both share the member state below.
class TstVieleStationen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void vieleStationen();

private:
    using TKacheln = QList<QPair<int, QDateTime>>;

    // Each station writes its .out, .err and .tsv files here, named station-<n>.
    QString Verzeichnis() const { return QStringLiteral(TS_BUILD_DIR) + u"/tst_viele_stationen"_s; }
    // Reads one global InnoDB status counter. vieleStationen reads it before and after the run and
    // reports the difference.
    quint64 Status(const QString& name);
    // Starts one driver process and hands it the password.
    std::unique_ptr<QProcess> StationStarten(int station, const QString& mitarbeiter);
    // Runs the board's statement for one department on the given query.
    TKacheln Kacheln(TDBAbfrage& qu, const QString& abteilung) const;
    // Records findings in befunde when a department's tiles do not match the expected employees.
    void KachelnPruefen(const QString& abteilung, const TKacheln& kacheln, QStringList& befunde);
    // One board check. It adds to the round counters and evidence and never fails the test itself.
    void TafelRunde();
    void Beleg(QStringList& belege, const QString& text) const;

    TTestServer FServer;
    // Admin connection used for setup, server status and all the reads after the run.
    TDBVerbindung FAdmin;
    // The board as one station reads it, and a checker that reads in one snapshot.
    TDBVerbindung FTafel;
    // Set to REPEATABLE READ in initTestCase. TafelRunde wraps its reads in one transaction on it.
    TDBVerbindung FPruefer;
    // Runs the board statement through the station account connection, one statement after another
    // without a shared snapshot.
    std::unique_ptr<TDBAbfrage> quTafel;
    std::unique_ptr<TDBAbfrage> quPruefer;

    // Filled in initTestCase. Every station gets the whole list, joined with commas, as
    // --mitarbeiter, so the stations compete for the same rows.
    QList<int> FLast;                         // the employees all stations measure
    // Used to detect missing, repeated and foreign tiles.
    QHash<QString, QSet<int>> FTafelErwartet; // department -> its tiles
    // Read before the trigger sees any station write. It is the expected stamp of an employee
    // without a new pass, and the starting value of neuesterStempel.
    QHash<int, QDateTime> FAnfangsdatum;      // every employee's stamp before the run
    // Bound as :Letzte. Rows with a larger MESSUNG_ID count as added by this run.
    quint64 FLetzteAlteMessung = 0;           // measurement rows before the run end here
    // Kept across rounds and updated only by the station-account reads. Each tile must show no
    // older stamp than it did in the previous round.
    QHash<int, QDateTime> FZuletztGezeigt;    // the station's board, previous round
    int FTafelAbfragen = 0;
    // Counts rounds with at least one finding, not findings. The final assertion requires zero.
    int FTafelInkonsistent = 0;
    QStringList FTafelBelege;
    // Station n is stored at index n−1. cleanupTestCase kills any still running.
    std::vector<std::unique_ptr<QProcess>> FStationen;
};

void TstVieleStationen::initTestCase()
{
    // Must exist before any driver is started, because QProcess opens the output files there.
    QVERIFY(QDir().mkpath(Verzeichnis()));
    // The user is created before the rights script runs, so its grants have an account to apply
    // to.
    FServer.NeueDatenbank(kDatenbank);
    QFile rechte(QStringLiteral(STATION_RECHTE));
    QVERIFY(rechte.open(QIODevice::ReadOnly));
    // If the account already exists on the server, the ALTER sets the password again, so the
    // password the drivers send on stdin always matches.
    FServer.Sql(u"CREATE USER IF NOT EXISTS 'teststation'@'%' IDENTIFIED BY '%1';"
                "ALTER USER 'teststation'@'%' IDENTIFIED BY '%1';"_s.arg(kStationsPasswort));
    FServer.Sql(QString::fromUtf8(rechte.readAll()), kDatenbank);

    FServer.Verbinde(FAdmin, kDatenbank);
    const Demofirma::TFirma firma =
        Demofirma::Erzeuge(Demofirma::kStandardSaat, QDateTime::currentDateTime());
    // The demo company is loaded before the trigger exists. Its own updates of MITARBEITER
    // therefore never reach STEMPEL_PROTOKOLL, which then holds only the writes of the run.
    Demofirma::Anlegen(FAdmin, firma);
    FServer.Sql(kBeobachter, kDatenbank);

    // Keys come from the database; login names are unique in the company, guests' too.
    QHash<QString, int> schluessel;
    TDBAbfrage logins(FAdmin, u"quLogins"_s);
    logins.SQL().Add(
        u"SELECT LOGINNAME, MITARBEITER_ID FROM MITARBEITER WHERE MITARBEITER_ID > 1"_s);
    for (logins.Open(); !logins.Eof(); logins.Next())
        schluessel.insert(logins.FieldByName(u"LOGINNAME"_s).AsString(),
                          logins.FieldByName(u"MITARBEITER_ID"_s).AsInteger());
    logins.Close();
    for (const Demofirma::TPerson& p : firma.Personen) {
        const Demofirma::TAbteilung& abteilung = firma.AbteilungVon(p);
        // Only people who are measured, active, and in an active, not deleted department on one of
        // the three load boards take part.
        if (p.EsdMessung && !p.Inaktiv && !abteilung.Inaktiv && !abteilung.Geloescht &&
            kLastAbteilungen.contains(abteilung.Name)) {
            FLast.append(schluessel.value(p.Loginname));
            FTafelErwartet[abteilung.Name].insert(schluessel.value(p.Loginname));
        }
    }
    // Makes sure enough employees take part that the stations meet on the same rows.
    QVERIFY2(FLast.size() >= 40, "the demo company has fewer people on these boards");

    TDBAbfrage qu(FAdmin, u"quVorher"_s);
    // Covers every employee, not only the load set, because the final check walks the whole
    // MITARBEITER table.
    qu.SQL().Add(u"SELECT MITARBEITER_ID, DATUM_ESD_MESSUNG FROM MITARBEITER"_s);
    for (qu.Open(); !qu.Eof(); qu.Next())
        FAnfangsdatum.insert(qu.FieldByName(u"MITARBEITER_ID"_s).AsInteger(),
                             Zeit(qu.FieldByName(u"DATUM_ESD_MESSUNG"_s)));
    qu.SQL().Clear();
    // COALESCE yields 0 on an empty table, so every row then counts as added by the run.
    qu.SQL().Add(u"SELECT COALESCE(MAX(MESSUNG_ID), 0) AS M FROM ESD_MESSWERTE_SCHUHE"_s);
    qu.Open();
    FLetzteAlteMessung = qu.FieldByName(u"M"_s).AsString().toULongLong();

    // The board logs in as the station does, with the station account, not through FServer's admin
    // connection.
    FTafel.SetServer(u"127.0.0.1"_s);
    FTafel.SetPort(FServer.Port());
    FTafel.SetUsername(kStationsBenutzer);
    FTafel.SetPassword(kStationsPasswort);
    FTafel.SetDatabase(kDatenbank);
    FTafel.SetConnected(true);
    quTafel = std::make_unique<TDBAbfrage>(FTafel, u"quMitarbeiter"_s);
    FServer.Verbinde(FPruefer, kDatenbank);
    quPruefer = std::make_unique<TDBAbfrage>(FPruefer, u"quPruefer"_s);
    // Every statement of a checker transaction reads the snapshot its first statement saw.
    quPruefer->SQL().Add(u"SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"_s);
    quPruefer->ExecSQL();
}

// Runs after vieleStationen even when it returned early. Each remaining driver gets up to five
// seconds to end after kill.
void TstVieleStationen::cleanupTestCase()
{
    for (const auto& station : FStationen) {
        if (station->state() != QProcess::NotRunning) {
            station->kill();
            station->waitForFinished(5000);
        }
    }
    // The queries are freed here, while their connections are still open.
    quTafel.reset();
    quPruefer.reset();
}

quint64 TstVieleStationen::Status(const QString& name)
{
    TDBAbfrage qu(FAdmin, u"quStatus"_s);
    qu.SQL().Add(u"SHOW GLOBAL STATUS LIKE '%1'"_s.arg(name));
    qu.Open();
    // Exactly one status row is expected. Anything else throws, and vieleStationen does not catch
    // it.
    if (qu.RecordCount() != 1)
        throw std::runtime_error("no server status " + name.toStdString());
    return qu.FieldByName(u"Value"_s).AsString().toULongLong();
}

// Output and error text go straight into files, and the driver writes its own .tsv log next to
// them.
std::unique_ptr<QProcess> TstVieleStationen::StationStarten(int station, const QString& mitarbeiter)
{
    auto prozess = std::make_unique<QProcess>();
    const QString stamm = Verzeichnis() + u"/station-"_s + QString::number(station);
    prozess->setStandardOutputFile(stamm + u".out"_s);
    prozess->setStandardErrorFile(stamm + u".err"_s);
    // The database name in lower case: the driver upper-cases it as the station does.
    prozess->start(QStringLiteral(STATIONSLAST),
                   {u"--hostname"_s, u"127.0.0.1"_s, u"--port"_s, QString::number(FServer.Port()),
                    u"--username"_s, kStationsBenutzer, u"--passwort-stdin"_s, u"--datenbank"_s,
                    kDatenbank.toLower(), u"--anzahl"_s, QString::number(kMessungenJeStation),
                    u"--station"_s, QString::number(station), u"--mitarbeiter"_s, mitarbeiter,
                    u"--bestanden"_s, QString::number(kBestandenProzent), u"--protokoll"_s,
                    stamm + u".tsv"_s});
    // Throws if the program does not start within QProcess's default wait.
    if (!prozess->waitForStarted())
        throw std::runtime_error("the load driver does not start");
    prozess->write((kStationsPasswort + u'\n').toUtf8());
    // Closing the write channel gives the driver end of input after the password line.
    prozess->closeWriteChannel();
    return prozess;
}

// The query is reused for each department. Closing it first lets the statement be replaced even if
// an earlier read was interrupted. Rows are kept in result order and duplicates are kept, so
// KachelnPruefen can count them.
TstVieleStationen::TKacheln TstVieleStationen::Kacheln(TDBAbfrage& qu,
                                                       const QString& abteilung) const
{
    // The board's own statement, as the main window sends it.
    qu.Close();
    qu.SQL().Clear();
    qu.SQL().Add(Tafel::MitarbeiterSql(kMandant));
    qu.ParamByName(u"ABTEILUNG"_s).SetAsString(abteilung);
    qu.Open();
    TKacheln kacheln;
    for (qu.First(); !qu.Eof(); qu.Next())
        kacheln.append({qu.FieldByName(u"Mitarbeiter_ID"_s).AsInteger(),
                        Zeit(qu.FieldByName(u"DATUM_ESD_MESSUNG"_s))});
    qu.Close();
    return kacheln;
}

void TstVieleStationen::KachelnPruefen(const QString& abteilung, const TKacheln& kacheln,
                                       QStringList& befunde)
{
    // Counts how often each key appears. An expected employee absent from the result reads as 0,
    // which is reported as "0-mal".
    QHash<int, int> anzahl;
    for (const auto& kachel : kacheln)
        ++anzahl[kachel.first];
    const QSet<int>& erwartet = FTafelErwartet.value(abteilung);
    for (const int id : erwartet) {
        if (anzahl.value(id) != 1)
            befunde << u"%1: Mitarbeiter %2 erscheint %3-mal"_s.arg(abteilung).arg(id).arg(
                anzahl.value(id));
    }
    // Any tile whose key was not expected for this department is reported once, however often it
    // appears.
    for (auto it = anzahl.cbegin(); it != anzahl.cend(); ++it) {
        if (!erwartet.contains(it.key()))
            befunde << u"%1: fremder Mitarbeiter %2"_s.arg(abteilung).arg(it.key());
    }
}

void TstVieleStationen::Beleg(QStringList& belege, const QString& text) const
{
    // At most kBelege (12) lines per list are kept. Further findings still count but leave no
    // text.
    if (belege.size() < kBelege)
        belege << text;
}

// Two checks per round. The first is the board as a station reads it, compared with the previous
// round. The second is one snapshot of boards and measurement rows, compared with each other. Any
// exception becomes a finding, so a failed read does not stop the wait loop.
void TstVieleStationen::TafelRunde()
{
    ++FTafelAbfragen;
    QStringList befunde;
    try {
        // As a station reads its board: statement by statement, with the station's account.
        // A stamp only ever moves forward, so no tile may show an older one than before.
        for (const QString& abteilung : kLastAbteilungen) {
            const TKacheln kacheln = Kacheln(*quTafel, abteilung);
            KachelnPruefen(abteilung, kacheln, befunde);
            for (const auto& [id, datum] : kacheln) {
                // The first sighting of an employee yields an invalid time and is not compared.
                const QDateTime vorher = FZuletztGezeigt.value(id);
                // A stamp turning NULL after showing a time also counts as going back.
                if (vorher.isValid() && (!datum.isValid() || datum < vorher))
                    befunde << u"Tafel der Station: Mitarbeiter %1 zeigt %2, zuvor %3"_s.arg(id)
                                   .arg(Text(datum), Text(vorher));
                // Stored even after a finding, so the next round compares against what was last
                // shown.
                FZuletztGezeigt.insert(id, datum);
            }
        }

        // The same boards and the measurement rows in one snapshot: what it shows must be what
        // the transactions committed so far add up to.
        QHash<int, QDateTime> datum;
        QHash<int, QDateTime> neuesteBestandene;
        QHash<int, int> neueBestandene;
        // One transaction, so the three board reads and the measurement query see the same
        // committed state.
        FPruefer.StartTransaction();
        try {
            for (const QString& abteilung : kLastAbteilungen) {
                const TKacheln kacheln = Kacheln(*quPruefer, abteilung);
                KachelnPruefen(abteilung, kacheln, befunde);
                for (const auto& [id, d] : kacheln)
                    datum.insert(id, d);
            }
            TDBAbfrage& qu = *quPruefer;
            qu.SQL().Clear();
            // MAX covers every pass row of the employee, including older ones. The SUM counts only
            // the rows added by the run, since a true comparison adds 1 and a false one 0.
            qu.SQL().Add(u"SELECT MITARBEITER_ID, MAX(ZEITSTEMPEL) AS NEUESTE, "
                         "SUM(MESSUNG_ID > :Letzte) AS NEUE FROM ESD_MESSWERTE_SCHUHE "
                         "WHERE MESSWERTE_OK = 'J' GROUP BY MITARBEITER_ID"_s);
            qu.ParamByName(u"Letzte"_s).SetAsString(QString::number(FLetzteAlteMessung));
            for (qu.Open(); !qu.Eof(); qu.Next()) {
                const int id = qu.FieldByName(u"MITARBEITER_ID"_s).AsInteger();
                neuesteBestandene.insert(id, Zeit(qu.FieldByName(u"NEUESTE"_s)));
                neueBestandene.insert(id, qu.FieldByName(u"NEUE"_s).AsInteger());
            }
            qu.Close();
            // Ends the snapshot, so the next round's transaction sees newer commits.
            FPruefer.Commit();
        } catch (...) {
            // The read transaction is always ended before the exception reaches the outer catch
            // and becomes a finding.
            FPruefer.Rollback();
            throw;
        }

        // Only the employees the stations measure are judged here.
        for (const int id : std::as_const(FLast)) {
            const QDateTime d = datum.value(id);
            const QDateTime neueste = neuesteBestandene.value(id);
            // A committed pass is never shown with an older stamp than its own row's time.
            if (neueste.isValid() && (!d.isValid() || d < neueste))
                befunde << u"Mitarbeiter %1 zeigt %2, die neueste bestandene Messung ist vom %3"_s
                               .arg(id)
                               .arg(Text(d), Text(neueste));
            // Row and stamp commit together and the stamp never steps back: it is exactly the
            // time of the newest pass, whichever of two stations committed last.
            const QDateTime soll = neueBestandene.value(id) > 0 ? neueste : FAnfangsdatum.value(id);
            if (d != soll)
                befunde << u"Mitarbeiter %1 zeigt %2, die neueste bestandene Messung ist vom %3"_s
                               .arg(id)
                               .arg(Text(d), Text(soll));
        }
    } catch (const std::exception& fehler) {
        // The message of a failed read, such as a lost connection, is kept as evidence.
        befunde << u"Tafel nicht lesbar: %1"_s.arg(QString::fromUtf8(fehler.what()));
    }
    if (!befunde.isEmpty()) {
        // A round counts once, however many findings it had.
        ++FTafelInkonsistent;
        for (const QString& befund : std::as_const(befunde))
            Beleg(FTafelBelege, u"Runde %1: %2"_s.arg(FTafelAbfragen).arg(befund));
    }
}

// Starts the stations, checks the board while they run, then compares the drivers' logs with the
// rows, receipts and stamp history. It prints the summary and every evidence line before the
// assertions, so a failure still shows everything found.
void TstVieleStationen::vieleStationen()
{
    QStringList ids;
    for (const int id : std::as_const(FLast))
        ids << QString::number(id);
    // Kept as starting values, so deadlocks and row lock waits from before the run are not
    // counted.
    const quint64 deadlocksVorher = Status(u"Innodb_deadlocks"_s);
    const quint64 sperrwartenVorher = Status(u"Innodb_row_lock_waits"_s);

    QElapsedTimer uhr;
    uhr.start();
    qint64 letztesEnde = 0;
    for (int station = 1; station <= kStationen; ++station) {
        FStationen.push_back(StationStarten(station, ids.join(u',')));
        // The finished signal arrives during qWait's event loop. letztesEnde ends up as the time
        // the last station finished.
        connect(FStationen.back().get(), &QProcess::finished, this,
                [&uhr, &letztesEnde] { letztesEnde = uhr.elapsed(); });
    }
    // True while any station process has not reached NotRunning.
    const auto laufen = [this] {
        return std::any_of(FStationen.cbegin(), FStationen.cend(),
                           [](const auto& p) { return p->state() != QProcess::NotRunning; });
    };
    while (laufen()) {
        // On timeout the test function returns here, and cleanupTestCase kills the stations.
        QVERIFY2(uhr.elapsed() < kHoechstdauerMs, "the stations did not finish in time");
        TafelRunde();
        // qWait keeps the event loop running, so the process states and finished signals are
        // updated between rounds.
        QTest::qWait(kTafelPauseMs);
    }
    // The duration ends at the last station's finish, so the final board round is not included.
    const double sekunden = static_cast<double>(letztesEnde) / 1000.0;
    // Once more when all is committed.
    TafelRunde();

    // The drivers' own account.
    int fehler = 0;
    qint64 wiederholungen = 0;
    QStringList treiberBelege;
    std::vector<TEintrag> eintraege;
    for (int station = 1; station <= kStationen; ++station) {
        QProcess& prozess = *FStationen[static_cast<size_t>(station - 1)];
        const QString stamm = Verzeichnis() + u"/station-"_s + QString::number(station);
        QFile aus(stamm + u".out"_s);
        QFile err(stamm + u".err"_s);
        QVERIFY(aus.open(QIODevice::ReadOnly) && err.open(QIODevice::ReadOnly));
        const QString ausgabe = QString::fromUtf8(aus.readAll()).trimmed();
        const QString fehlerausgabe = QString::fromUtf8(err.readAll()).trimmed();
        const QHash<QString, QString> werte = Werte(ausgabe);
        bool ok = false;
        const int stationFehler = werte.value(u"fehler"_s).toInt(&ok);
        const qint64 stationWiederholungen = werte.value(u"wiederholungen"_s).toLongLong(&ok);
        // A station counts as one error if any of these holds. It exited abnormally or with a
        // nonzero code, its output does not begin with "LAST station=", a count does not parse, it
        // did not report 500 saved results, or it reported rebuilds.
        if (prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0 ||
            !ausgabe.startsWith(u"LAST station="_s) || !ok ||
            werte.value(u"gespeichert"_s) != QString::number(kMessungenJeStation) ||
            werte.value(u"wiederaufbauten"_s) != u"0"_s) {
            ++fehler;
            // The error output is cut to 2000 characters to keep the evidence readable.
            Beleg(treiberBelege, u"Station %1 (Status %2): %3 %4"_s.arg(station)
                                     .arg(prozess.exitCode())
                                     .arg(ausgabe, fehlerausgabe.left(2000)));
        }
        // The errors the driver counted itself are added on top of any failure counted above.
        fehler += stationFehler;
        wiederholungen += stationWiederholungen;

        QFile protokoll(stamm + u".tsv"_s);
        QVERIFY(protokoll.open(QIODevice::ReadOnly | QIODevice::Text));
        while (!protokoll.atEnd()) {
            // chopped(1) drops the line end, and lines starting with '#' are skipped.
            const QString zeile = QString::fromUtf8(protokoll.readLine()).chopped(1);
            if (zeile.startsWith(u'#'))
                continue;
            const QStringList f = zeile.split(u'\t');
            // Every data line must have exactly 15 columns. A mismatch ends the test at once.
            QCOMPARE(f.size(), 15);
            const auto zeit = [](const QString& text) {
                return QDateTime::fromString(text, u"yyyy-MM-dd hh:mm:ss.zzz"_s);
            };
            // Times in the log carry milliseconds, and a text that does not parse gives an invalid
            // time.
            eintraege.push_back({f[0].toInt(), f[1].toInt(), f[2].toULongLong(), f[3].toInt(), f[4],
                                 f[5], f[6], f[7], f[8], f[9], zeit(f[10]), zeit(f[11]),
                                 f[12] == u"1"_s, f[14]});
        }
    }

    // The rows the run added, and each driver log entry matched to its row by the key the server
    // gave it.
    QHash<quint64, TZeile> zeilen;
    // Only rows added by the run are read. Older rows play no part in the matching.
    TDBAbfrage qu(FAdmin, u"quNachher"_s);
    qu.SQL().Add(u"SELECT MESSUNG_ID, MITARBEITER_ID, NAME, MESSWERTE_OK, FEHLERCODE, "
                 "MESSWERT_SCHUH_L, MESSWERT_SCHUH_R, MESSWERT_ARMBAND, ZEITSTEMPEL "
                 "FROM ESD_MESSWERTE_SCHUHE WHERE MESSUNG_ID > :Letzte"_s);
    qu.ParamByName(u"Letzte"_s).SetAsString(QString::number(FLetzteAlteMessung));
    for (qu.Open(); !qu.Eof(); qu.Next())
        zeilen.insert(qu.FieldByName(u"MESSUNG_ID"_s).AsString().toULongLong(),
                      {qu.FieldByName(u"MITARBEITER_ID"_s).AsInteger(),
                       qu.FieldByName(u"NAME"_s).AsString(),
                       qu.FieldByName(u"MESSWERTE_OK"_s).AsString(),
                       qu.FieldByName(u"FEHLERCODE"_s).AsString(),
                       qu.FieldByName(u"MESSWERT_SCHUH_L"_s).AsString(),
                       qu.FieldByName(u"MESSWERT_SCHUH_R"_s).AsString(),
                       qu.FieldByName(u"MESSWERT_ARMBAND"_s).AsString(),
                       Zeit(qu.FieldByName(u"ZEITSTEMPEL"_s))});
    int doppelt = 0;
    int fehlend = 0;
    int abweichend = 0;
    QStringList zeilenBelege;
    QHash<quint64, const TEintrag*> eintragZu;
    for (const TEintrag& e : eintraege) {
        const QString wer =
            u"Station %1, Messung %2 (Schlüssel %3)"_s.arg(e.Station).arg(e.Nummer).arg(
                e.Messung_ID);
        if (!e.Gespeichert)
            continue; // counted by its driver
        // A key already claimed by an earlier saved entry means two results were given one row.
        if (eintragZu.contains(e.Messung_ID)) {
            ++doppelt;
            Beleg(zeilenBelege, wer + u": Schlüssel schon von einer anderen Messung belegt"_s);
            continue;
        }
        // Records which entry claims each key. The orphan check and Herkunft use this later.
        eintragZu.insert(e.Messung_ID, &e);
        const auto it = zeilen.constFind(e.Messung_ID);
        if (it == zeilen.cend()) {
            ++fehlend;
            Beleg(zeilenBelege, wer + u": keine Zeile"_s);
            continue;
        }
        // Every value must match as text, and the row time must fall within the measured interval.
        // With Vor 10:00:05.900 and Nach 10:00:06.100, a row at 10:00:05 or 10:00:06 passes.
        if (it->Mitarbeiter_ID != e.Mitarbeiter_ID || it->Name != e.Name || it->Ok != e.Ok ||
            it->Fehlercode != e.Fehlercode || it->Messwert1 != e.Messwert1 ||
            it->Messwert2 != e.Messwert2 || it->Messwert3 != e.Messwert3 ||
            it->Zeitstempel < Sekunde(e.Vor) || it->Zeitstempel > Sekunde(e.Nach)) {
            ++abweichend;
            Beleg(zeilenBelege,
                  wer +
                      u": Zeile %1|%2|%3|[%4]|%5 um %6, gemessen %7 … %8"_s.arg(it->Mitarbeiter_ID)
                          .arg(it->Name, it->Ok, it->Fehlercode, it->Messwert1,
                               Text(it->Zeitstempel), e.Vor.toString(), e.Nach.toString()));
        }
    }
    // A new row no saved entry claims is also counted under doppelt.
    for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it) {
        if (!eintragZu.contains(it.key())) {
            ++doppelt;
            Beleg(zeilenBelege,
                  u"Zeile %1 (Mitarbeiter %2, %3) gehört zu keiner Messung"_s.arg(it.key())
                      .arg(it->Mitarbeiter_ID)
                      .arg(Text(it->Zeitstempel)));
        }
    }

    // One receipt per row, under the identity the station gave the result, naming its row and
    // its time.
    QHash<QString, QPair<quint64, QDateTime>> quittungen;
    qu.Close();
    qu.SQL().Clear();
    // Every receipt in the table is read. A repeated KENNUNG collapses into one hash entry, which
    // the size check below then shows.
    qu.SQL().Add(u"SELECT KENNUNG, MESSUNG_ID, ZEITSTEMPEL FROM ESD_MESSUNG_QUITTUNG"_s);
    for (qu.Open(); !qu.Eof(); qu.Next())
        quittungen.insert(qu.FieldByName(u"KENNUNG"_s).AsString(),
                          {qu.FieldByName(u"MESSUNG_ID"_s).AsString().toULongLong(),
                           Zeit(qu.FieldByName(u"ZEITSTEMPEL"_s))});
    int quittungFalsch = 0;
    for (const TEintrag& e : eintraege) {
        if (!e.Gespeichert)
            continue;
        const auto q = quittungen.constFind(e.Kennung);
        const auto zeile = zeilen.constFind(e.Messung_ID);
        // The receipt must exist, name the entry's own row, and carry exactly that row's time.
        if (q == quittungen.cend() || q->first != e.Messung_ID || zeile == zeilen.cend() ||
            q->second != zeile->Zeitstempel) {
            ++quittungFalsch;
            Beleg(zeilenBelege,
                  u"Station %1, Messung %2: keine passende Quittung %3"_s.arg(e.Station)
                      .arg(e.Nummer)
                      .arg(e.Kennung));
        }
    }
    // One finding when the number of distinct receipts differs from the number of new rows.
    if (quittungen.size() != zeilen.size()) {
        ++quittungFalsch;
        Beleg(zeilenBelege,
              u"%1 Quittungen für %2 Zeilen"_s.arg(quittungen.size()).arg(zeilen.size()));
    }

    // The stamps as committed, per employee in the order the row lock let them through: the last
    // write of each transaction and the value it replaced.
    QHash<int, std::vector<TStempel>> stempel;
    int mehrfach = 0; // transactions that wrote the stamp more than once
    qu.Close();
    qu.SQL().Clear();
    // Trigger rows in insertion order, so each employee's list follows the order in which the
    // writes happened.
    qu.SQL().Add(u"SELECT MITARBEITER_ID, VERBINDUNG, ABGESCHLOSSEN, LETZTE_ZEILE, ALT, NEU FROM "
                 "STEMPEL_PROTOKOLL ORDER BY PROTOKOLL_ID"_s);
    for (qu.Open(); !qu.Eof(); qu.Next()) {
        const TStempel schreiben{{qu.FieldByName(u"VERBINDUNG"_s).AsString().toULongLong(),
                                  qu.FieldByName(u"ABGESCHLOSSEN"_s).AsString().toULongLong()},
                                 qu.FieldByName(u"LETZTE_ZEILE"_s).AsString().toULongLong(),
                                 Zeit(qu.FieldByName(u"ALT"_s)),
                                 Zeit(qu.FieldByName(u"NEU"_s))};
        std::vector<TStempel>& liste = stempel[qu.FieldByName(u"MITARBEITER_ID"_s).AsInteger()];
        // While a transaction holds the row, nobody else writes it: its writes are adjacent.
        if (!liste.empty() && liste.back().Transaktion == schreiben.Transaktion) {
            ++mehrfach;
            liste.back().Neu = schreiben.Neu;
            liste.back().LetzteZeile = schreiben.LetzteZeile;
        } else {
            liste.push_back(schreiben);
        }
    }
    qu.Close();
    // Which station's measurement a row belongs to, with the local clock around it.
    const auto Herkunft = [&eintragZu, &zeilen](quint64 id) {
        const TEintrag* e = eintragZu.value(id);
        const auto zeile = zeilen.constFind(id);
        if (e == nullptr || zeile == zeilen.cend())
            return u"Zeile %1 (unbekannt)"_s.arg(id);
        return u"Station %1, Messung %2 (Zeile %3 um %4, gemessen %5 … %6)"_s.arg(e->Station)
            .arg(e->Nummer)
            .arg(id)
            .arg(Text(zeile->Zeitstempel), e->Vor.toString(u"hh:mm:ss.zzz"_s),
                 e->Nach.toString(u"hh:mm:ss.zzz"_s));
    };
    // The times of the pass rows per employee: every stamp written is one of them.
    QHash<int, QSet<QDateTime>> bestandenUm;
    // Only this run's pass rows count, so every stamp written must equal the time of a new pass.
    for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it) {
        if (it->Ok == u"J"_s)
            bestandenUm[it->Mitarbeiter_ID].insert(it->Zeitstempel);
    }
    int rueckschritte = 0;
    QStringList stempelBelege;
    // Starts at each employee's stamp before the run and rises to the newest value ever stamped.
    QHash<int, QDateTime> neuesterStempel = FAnfangsdatum;
    for (auto it = stempel.cbegin(); it != stempel.cend(); ++it) {
        const int id = it.key();
        const std::vector<TStempel>& liste = it.value();
        for (size_t i = 0; i < liste.size(); ++i) {
            const TStempel& s = liste[i];
            // A stamp that turns NULL or moves back from the value it replaced counts as a step
            // back. The evidence names the writer and, when there is one, the previous writer.
            if (s.Vorher.isValid() && (!s.Neu.isValid() || s.Neu < s.Vorher)) {
                ++rueckschritte;
                Beleg(stempelBelege,
                      u"Mitarbeiter %1: der Stempel %2 überschreibt den neueren %3. Geschrieben "
                      "von %4, nachdem %5 gestempelt hatte"_s.arg(id)
                          .arg(Text(s.Neu), Text(s.Vorher), Herkunft(s.LetzteZeile),
                               i > 0 ? Herkunft(liste[i - 1].LetzteZeile) : u"?"_s));
            }
            // A pass's stamp is its row's time, fixed when the result was evaluated.
            if (!bestandenUm.value(id).contains(s.Neu)) {
                ++abweichend;
                Beleg(stempelBelege, u"Mitarbeiter %1: Stempel %2 von %3 ist die Zeit keiner "
                                     "bestandenen Messung"_s.arg(id)
                                         .arg(Text(s.Neu), Herkunft(s.LetzteZeile)));
            }
            QDateTime& neuester = neuesterStempel[id];
            if (!neuester.isValid() || s.Neu > neuester)
                neuester = s.Neu;
        }
    }
    // Employees with new pass rows whose stamp was never written are deviations too.
    for (auto it = bestandenUm.cbegin(); it != bestandenUm.cend(); ++it) {
        if (!stempel.contains(it.key())) {
            ++abweichend;
            Beleg(stempelBelege,
                  u"Mitarbeiter %1: %2 bestandene Messungen, kein Stempel"_s.arg(it.key()).arg(
                      it->size()));
        }
    }

    // Afterwards every employee carries the newest time stamped, which is never older than the
    // newest pass row.
    qu.Close();
    qu.SQL().Clear();
    // NEUESTE takes every pass row, older ones included, and is NULL when an employee has none.
    qu.SQL().Add(u"SELECT m.MITARBEITER_ID, m.DATUM_ESD_MESSUNG, (SELECT MAX(w.ZEITSTEMPEL) FROM "
                 "ESD_MESSWERTE_SCHUHE w WHERE w.MITARBEITER_ID = m.MITARBEITER_ID AND "
                 "w.MESSWERTE_OK = 'J') AS NEUESTE FROM MITARBEITER m"_s);
    int stempelFalsch = 0;
    for (qu.Open(); !qu.Eof(); qu.Next()) {
        const int id = qu.FieldByName(u"MITARBEITER_ID"_s).AsInteger();
        const QDateTime d = Zeit(qu.FieldByName(u"DATUM_ESD_MESSUNG"_s));
        const QDateTime neueste = Zeit(qu.FieldByName(u"NEUESTE"_s));
        const QDateTime soll = neuesterStempel.value(id);
        // Each employee must end on the newest value stamped, or on its old stamp if none was
        // written, and never older than its newest pass row.
        if (d != soll || (neueste.isValid() && (!d.isValid() || d < neueste))) {
            ++stempelFalsch;
            Beleg(stempelBelege, u"Mitarbeiter %1 trägt %2, neuester Stempel %3, neueste "
                                 "bestandene Zeile %4"_s.arg(id)
                                     .arg(Text(d), Text(soll), Text(neueste)));
        }
    }
    qu.Close();

    // Only the difference since the run started is reported and asserted.
    const quint64 deadlocks = Status(u"Innodb_deadlocks"_s) - deadlocksVorher;
    const quint64 sperrwarten = Status(u"Innodb_row_lock_waits"_s) - sperrwartenVorher;
    const int messungen = kStationen * kMessungenJeStation;
    const QString zusammenfassung =
        u"LAST gesamt stationen=%1 messungen=%2 zeilen=%3 doppelt=%4 fehlend=%5 "
        "stempel_falsch=%6 tafel_abfragen=%7 tafel_inkonsistent=%8 sekunden=%9 "
        "messungen_pro_sekunde=%10 abweichend=%11 fehler=%12 wiederholungen=%13 deadlocks=%14 "
        "sperrwarten=%15 stempel_rueckschritte=%16 quittung_falsch=%17"_s.arg(kStationen)
            .arg(messungen)
            .arg(zeilen.size())
            .arg(doppelt)
            .arg(fehlend)
            .arg(stempelFalsch)
            .arg(FTafelAbfragen)
            .arg(FTafelInkonsistent)
            .arg(QString::number(sekunden, 'f', 1))
            .arg(QString::number(sekunden > 0 ? messungen / sekunden : 0.0, 'f', 1))
            .arg(abweichend)
            .arg(fehler)
            .arg(wiederholungen)
            .arg(deadlocks)
            .arg(sperrwarten)
            .arg(rueckschritte)
            .arg(quittungFalsch);
    qInfo().noquote() << zusammenfassung;
    const QString ablage = qEnvironmentVariable("TS_ZUVERLAESSIGKEIT");
    // The summary is appended to last.txt only when the variable names an existing directory.
    if (!ablage.isEmpty() && QFileInfo(ablage).isDir()) {
        QFile bericht(QDir(ablage).filePath(u"last.txt"_s));
        QVERIFY(bericht.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text));
        const QByteArray zeile = (zusammenfassung + u'\n').toUtf8();
        QVERIFY(bericht.write(zeile) == zeile.size());
    }
    // All evidence is printed before the first comparison can end the test.
    for (const QStringList* belege : {&treiberBelege, &zeilenBelege, &stempelBelege, &FTafelBelege})
        for (const QString& beleg : *belege)
            qWarning().noquote() << beleg;

    // Assertions stop at the first failure, so later counts are then only visible in the summary
    // line above.
    QCOMPARE(fehler, 0);
    QCOMPARE(wiederholungen, 0);
    QCOMPARE(deadlocks, quint64(0));
    QCOMPARE(int(zeilen.size()), messungen);
    QCOMPARE(doppelt, 0);
    QCOMPARE(fehlend, 0);
    QCOMPARE(quittungFalsch, 0);
    QCOMPARE(abweichend, 0);
    QCOMPARE(stempelFalsch, 0);
    QCOMPARE(rueckschritte, 0);
    QCOMPARE(mehrfach, 0);
    QCOMPARE(FTafelInkonsistent, 0);
    QVERIFY(FTafel.Wiederaufbauten() == 0 && FPruefer.Wiederaufbauten() == 0);
}

// Runs the test with a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(TstVieleStationen)
#include "tst_viele_stationen.moc"
