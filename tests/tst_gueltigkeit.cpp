// How long a pass counts: the three rules, shifts across midnight, the daylight-saving changes
// and a clock set back, in the zone of a German site.
#include "Gueltigkeit.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every wall-clock string in the tables is placed in this zone, so the daylight-saving rows follow
// Berlin's rules whatever the machine's own zone is. If the system lacks the zone, initTestCase
// stops the run.
const QTimeZone kZone("Europe/Berlin");

// "yyyy-MM-dd HH:mm" on the site's wall clock, or an ISO time with its offset where the wall
// clock shows that time twice.
QDateTime Zeit(const QString& text)
{
    // An empty string stands for a pass never measured. It gives an invalid QDateTime, which the
    // "nie gemessen" row relies on.
    if (text.isEmpty())
        return {};
    // A 'T' marks an ISO time with its own offset, which picks one of the two instants of a
    // repeated hour. Converting it to the zone keeps that instant, so "2026-10-25T02:40:00+01:00"
    // is the second 02:40 of that day.
    if (text.contains(u'T'))
        return QDateTime::fromString(text, Qt::ISODate).toTimeZone(kZone);
    const QDateTime ortszeit = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
    // The text is parsed as a plain date and time and then rebuilt in kZone, so "2026-03-10 06:00"
    // means six o'clock on the site's clock.
    return QDateTime(ortszeit.date(), ortszeit.time(), kZone);
}

} // namespace

class TstGueltigkeit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(kZone.isValid()); }
    void lesen_data();
    void lesen();
    void gilt_data();
    void gilt();
};

void TstGueltigkeit::lesen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gelesen"); // empty: refused

    QTest::newRow("leer ist der Tag") << QString() << u"tag"_s;
    QTest::newRow("Tag") << u" Tag "_s << u"tag"_s;
    // Case, spaces, "6:00" without a leading zero and the duplicate "06:00" all reduce to one
    // sorted, lower-case list of three shifts.
    QTest::newRow("Schichten ungeordnet, doppelt")
        << u"SCHICHT: 22:00, 6:00 ,14:00,06:00"_s << u"schicht:06:00,14:00,22:00"_s;
    QTest::newRow("Stunden") << u"stunden:12"_s << u"stunden:12"_s;
    QTest::newRow("null Stunden") << u"stunden:0"_s << QString();
    // Together with the zero row, this bounds the hours to 1 through 168: 169 is one more than the
    // hours of a week.
    QTest::newRow("mehr als eine Woche") << u"stunden:169"_s << QString();
    QTest::newRow("Stunden ohne Zahl") << u"stunden:acht"_s << QString();
    QTest::newRow("keine Schicht") << u"schicht:"_s << QString();
    QTest::newRow("24 Uhr") << u"schicht:24:00"_s << QString();
    QTest::newRow("Stunde ohne Minuten") << u"schicht:6"_s << QString();
    QTest::newRow("unbekannt") << u"woche"_s << QString();
}

void TstGueltigkeit::lesen()
{
    QFETCH(QString, text);
    QFETCH(QString, gelesen);
    QString fehler;
    const std::optional<TGueltigkeit> g = TGueltigkeit::Lesen(text, &fehler);
    // An empty expected text means the rule must be refused. The error must then start with the
    // rule quoted, e.g. "Gueltigkeit 'woche': ".
    if (gelesen.isEmpty()) {
        QVERIFY(!g);
        QVERIFY2(fehler.startsWith(u"Gueltigkeit '%1': "_s.arg(text)), qPrintable(fehler));
        return;
    }
    QVERIFY2(g, qPrintable(fehler));
    QCOMPARE(g->Text(), gelesen);
    // Reading the normal form back must give the same text, so whatever Text() writes, Lesen
    // accepts.
    QCOMPARE(TGueltigkeit::Lesen(g->Text())->Text(), gelesen);
}

void TstGueltigkeit::gilt_data()
{
    QTest::addColumn<QString>("regel");
    QTest::addColumn<QString>("bestanden");
    QTest::addColumn<QString>("jetzt");
    QTest::addColumn<bool>("gilt");
    QTest::addColumn<QString>("bis"); // the first moment it no longer counts

    const QString schichten = u"schicht:06:00,14:00,22:00"_s;
    QTest::newRow("Tag: am selben Tag") << u"tag"_s << u"2026-03-10 06:00"_s
                                        << u"2026-03-10 23:59"_s << true << u"2026-03-11 00:00"_s;
    QTest::newRow("Tag: um Mitternacht vorbei")
        << u"tag"_s << u"2026-03-10 23:59"_s << u"2026-03-11 00:00"_s << false
        << u"2026-03-11 00:00"_s;
    // 05:50 lies in the shift that began at 22:00, so the pass ends at 06:00 and no longer counts
    // at 06:10.
    QTest::newRow("Schicht: kurz vor dem Beginn bestanden")
        << schichten << u"2026-03-10 05:50"_s << u"2026-03-10 06:10"_s << false
        << u"2026-03-10 06:00"_s;
    QTest::newRow("Schicht: zum Beginn bestanden")
        << schichten << u"2026-03-10 06:00"_s << u"2026-03-10 13:59"_s << true
        << u"2026-03-10 14:00"_s;
    // 22:30 lies in the 22:00 shift, which runs past midnight until the next start at 06:00.
    QTest::newRow("Schicht: über Mitternacht")
        << schichten << u"2026-03-10 22:30"_s << u"2026-03-11 05:59"_s << true
        << u"2026-03-11 06:00"_s;
    QTest::newRow("eine Schicht: bis zum nächsten Abend")
        << u"schicht:22:00"_s << u"2026-03-10 23:00"_s << u"2026-03-11 21:59"_s << true
        << u"2026-03-11 22:00"_s;
    QTest::newRow("Stunden") << u"stunden:8"_s << u"2026-03-10 10:00"_s << u"2026-03-10 17:59"_s
                             << true << u"2026-03-10 18:00"_s;
    // 29 March 2026: the clock jumps from 02:00 to 03:00; eight real hours end at 07:00.
    QTest::newRow("Stunden über die Sommerzeit")
        << u"stunden:8"_s << u"2026-03-28 22:00"_s << u"2026-03-29 06:59"_s << true
        << u"2026-03-29 07:00"_s;
    // 25 October 2026: the clock goes back from 03:00 to 02:00; eight real hours end at 05:00.
    QTest::newRow("Stunden über die Winterzeit")
        << u"stunden:8"_s << u"2026-10-24 22:00"_s << u"2026-10-25 05:30"_s << false
        << u"2026-10-25 05:00"_s;
    // 02:30 does not exist on 29 March. The pass ends at 03:00, the first wall time after the gap.
    QTest::newRow("Schichtbeginn in der übersprungenen Stunde")
        << u"schicht:02:30"_s << u"2026-03-28 23:00"_s << u"2026-03-29 03:10"_s << false
        << u"2026-03-29 03:00"_s;
    // 02:30 occurs twice on 25 October. The pass ends at the first one (+02:00), so at the second
    // 02:40 it has already expired.
    QTest::newRow("Schichtbeginn in der doppelten Stunde: die erste")
        << u"schicht:02:30"_s << u"2026-10-25 00:00"_s << u"2026-10-25T02:40:00+01:00"_s << false
        << u"2026-10-25T02:30:00+02:00"_s;
    // Now is before the pass: the hours rule does not count, yet GiltBis still gives the end
    // reckoned from the pass time.
    QTest::newRow("Uhr zurückgestellt: Stunden")
        << u"stunden:8"_s << u"2026-03-10 10:00"_s << u"2026-03-10 09:00"_s << false
        << u"2026-03-10 18:00"_s;
    QTest::newRow("Uhr zurückgestellt: Schicht")
        << schichten << u"2026-03-10 10:00"_s << u"2026-03-10 09:00"_s << false
        << u"2026-03-10 14:00"_s;
    QTest::newRow("Uhr zurückgestellt: der Tag bleibt der Tag")
        << u"tag"_s << u"2026-03-10 10:00"_s << u"2026-03-10 09:00"_s << true
        << u"2026-03-11 00:00"_s;
    QTest::newRow("nie gemessen") << schichten << QString() << u"2026-03-10 09:00"_s << false
                                  << QString();
}

void TstGueltigkeit::gilt()
{
    QFETCH(QString, regel);
    QFETCH(QString, bestanden);
    QFETCH(QString, jetzt);
    QFETCH(bool, gilt);
    QFETCH(QString, bis);
    // Dereferencing assumes every rule in the table parses.
    const TGueltigkeit g = *TGueltigkeit::Lesen(regel);
    QCOMPARE(g.Gilt(Zeit(bestanden), Zeit(jetzt)), gilt);
    const QDateTime giltBis = g.GiltBis(Zeit(bestanden));
    // GiltBis must be invalid exactly when the expected end is empty.
    QCOMPARE(giltBis.isValid(), !bis.isEmpty());
    if (giltBis.isValid())
        QCOMPARE(giltBis.toMSecsSinceEpoch(), Zeit(bis).toMSecsSinceEpoch());
}

QTEST_APPLESS_MAIN(TstGueltigkeit)
#include "tst_gueltigkeit.moc"
