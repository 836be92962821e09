// How long a pass counts.
#include "Gueltigkeit.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The moment the wall clock of the pass's zone first shows zeit on tag. A time that occurs
// twice (the clock set back in autumn) is its first occurrence; one that does not occur (the
// clock jumping forward in spring) is the jump, when the clock passes it.
QDateTime ErsterAugenblick(const QDate& tag, const QTime& zeit, const QTimeZone& zone)
{
    // Falls back to the spring jump only when neither offset tried below yields tag and zeit, so a
    // time that exists is always returned as itself.
    std::optional<QDateTime> erster;
    // The offsets at midnight of tag and of the next day are the ones before and after a change
    // during tag. Example: with +7200 then +3600, zeit 02:30 gives 00:30 UTC under the first and
    // 01:30 UTC under the second; both show 02:30, and the loop keeps the earlier.
    const int versaetze[] = {QDateTime(tag, QTime(0, 0), zone).offsetFromUtc(),
                             QDateTime(tag.addDays(1), QTime(0, 0), zone).offsetFromUtc()};
    for (const int versatz : versaetze) {
        const QDateTime kandidat =
            QDateTime(tag, zeit, Qt::OffsetFromUTC, versatz).toTimeZone(zone);
        // A candidate counts only if it converts back to the same date and time. Example: in a gap
        // from 02:00 to 03:00, 02:30 shows as 01:30 or 03:30 under the two offsets, so neither is
        // kept.
        if (kandidat.date() == tag && kandidat.time() == zeit && (!erster || kandidat < *erster))
            erster = kandidat;
    }
    if (erster)
        return *erster;
    // Searching from one second before midnight also finds a change that happens exactly at
    // midnight of tag.
    const QTimeZone::OffsetData sprung =
        zone.nextTransition(QDateTime(tag, QTime(0, 0), zone).addSecs(-1));
    return sprung.atUtc.toTimeZone(zone);
}

} // namespace

TGueltigkeit TGueltigkeit::Schichten(QList<QTime> beginne)
{
    // Duplicates collapse, so "schicht:06:00,6:00" keeps one start; Text and GiltBis rely on this
    // order.
    std::sort(beginne.begin(), beginne.end());
    beginne.erase(std::unique(beginne.begin(), beginne.end()), beginne.end());
    TGueltigkeit g;
    g.FArt = Art::Schicht;
    g.FBeginne = beginne;
    return g;
}

TGueltigkeit TGueltigkeit::Stunden(int stunden)
{
    TGueltigkeit g;
    g.FArt = Art::Stunden;
    g.FStunden = stunden;
    return g;
}

std::optional<TGueltigkeit> TGueltigkeit::Lesen(const QString& text, QString* fehler)
{
    const auto falsch = [fehler, &text](const QString& warum) -> std::optional<TGueltigkeit> {
        if (fehler)
            *fehler = u"Gueltigkeit '%1': %2"_s.arg(text, warum);
        return std::nullopt;
    };
    // Every blank is removed, not only the outer ones, so " Stunden : 8 " reads as stunden:8.
    const QString wert = text.trimmed().toLower().remove(u' ');
    if (wert.isEmpty() || wert == u"tag")
        return TGueltigkeit();
    if (wert.startsWith(u"stunden:")) {
        bool zahl = false;
        // The 8 skips the prefix "stunden:"; an empty or non-numeric rest fails toInt, and so do 0
        // and anything over kHoechstensStunden.
        const int stunden = wert.mid(8).toInt(&zahl);
        if (!zahl || stunden < 1 || stunden > kHoechstensStunden)
            return falsch(
                u"nach stunden: steht eine ganze Zahl von 1 bis %1."_s.arg(kHoechstensStunden));
        return Stunden(stunden);
    }
    if (wert.startsWith(u"schicht:")) {
        // Accepts hours 0 to 23 with or without a leading zero and minutes 00 to 59, so "6:00" and
        // "06:00" both match.
        static const QRegularExpression uhrzeit(u"^([01]?\\d|2[0-3]):([0-5]\\d)$"_s);
        QList<QTime> beginne;
        // "schicht:" with nothing after it splits into one empty part, which fails the pattern, so
        // a parsed shift rule has at least one start; a trailing comma fails the same way.
        for (const QString& teil : wert.mid(8).split(u',')) {
            const QRegularExpressionMatch treffer = uhrzeit.match(teil);
            if (!treffer.hasMatch())
                return falsch(u"'%1' ist keine Uhrzeit HH:MM."_s.arg(teil));
            beginne.append(QTime(treffer.captured(1).toInt(), treffer.captured(2).toInt()));
        }
        return Schichten(beginne);
    }
    return falsch(u"erlaubt sind tag, schicht:HH:MM,HH:MM,… oder stunden:N."_s);
}

QString TGueltigkeit::Text() const
{
    switch (FArt) {
    case Art::Tag:
        return u"tag"_s;
    case Art::Stunden:
        // Writes the form Lesen accepts, so Text and Lesen round-trip; shift starts are
        // zero-padded to HH:mm.
        return u"stunden:%1"_s.arg(FStunden);
    case Art::Schicht: {
        QStringList beginne;
        for (const QTime& b : FBeginne)
            beginne << b.toString(u"HH:mm"_s);
        return u"schicht:"_s + beginne.join(u',');
    }
    }
    return QString();
}

QDateTime TGueltigkeit::GiltBis(const QDateTime& bestanden) const
{
    if (!bestanden.isValid())
        return {};
    // The end is computed in the pass's own zone, so a result is compared on the same wall clock.
    const QTimeZone zone = bestanden.timeZone();
    switch (FArt) {
    case Art::Tag:
        // Ends at the first moment of the next day; if that midnight falls in a gap, at the jump.
        return ErsterAugenblick(bestanden.date().addDays(1), QTime(0, 0), zone);
    case Art::Stunden:
        // Seconds on the real clock, whatever the wall clock does meanwhile.
        return bestanden.addSecs(qint64(FStunden) * 3600);
    case Art::Schicht:
        // The next start after the pass; the pass at a start itself belongs to that shift.
        for (int tage = 0; tage <= 1; ++tage) {
            const QDate tag = bestanden.date().addDays(tage);
            for (const QTime& beginn : FBeginne) {
                const QDateTime zeitpunkt = ErsterAugenblick(tag, beginn, zone);
                if (zeitpunkt > bestanden)
                    return zeitpunkt;
            }
        }
        // Reached only with no start at all, which Lesen never produces; the result is invalid.
        return {};
    }
    return {};
}

bool TGueltigkeit::Gilt(const QDateTime& bestanden, const QDateTime& jetzt) const
{
    if (!bestanden.isValid() || !jetzt.isValid())
        return false;
    // Dates are compared only, so a pass later on the same day than jetzt still counts here,
    // unlike the other rules.
    if (FArt == Art::Tag)
        return bestanden.date() == jetzt.date();
    // Half-open: at exactly GiltBis the pass no longer counts.
    return bestanden <= jetzt && jetzt < GiltBis(bestanden);
}
