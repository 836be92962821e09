// How long a pass counts at a site: the calendar day, until the next shift starts, or a number
// of hours. The one place where the board, the badge, the gate and the offline copy decide.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

class TGueltigkeit
{
public:
    enum class Art
    {
        Tag,
        Schicht,
        Stunden
    };

    // The calendar day: the board's rule when a site sets none.
    TGueltigkeit() = default;
    static TGueltigkeit Schichten(QList<QTime> beginne);
    static TGueltigkeit Stunden(int stunden);

    // "tag", "schicht:HH:MM,HH:MM,…" or "stunden:N" (letter case and blanks do not count);
    // empty means "tag". Without a value, fehler says why in German.
    static std::optional<TGueltigkeit> Lesen(const QString& text, QString* fehler = nullptr);
    // The same text, as a settings file holds it.
    QString Text() const;

    Art Regel() const { return FArt; }

    // The first moment a pass at bestanden no longer counts; invalid for an invalid time.
    QDateTime GiltBis(const QDateTime& bestanden) const;
    // Whether a pass at bestanden counts at jetzt. Hours and shifts are counted on the real
    // clock, so a daylight-saving change neither lengthens nor shortens them, and a pass that
    // lies after jetzt (a clock set back) does not count: it would count longer than the rule
    // says. The calendar day compares dates only, as the board always did.
    bool Gilt(const QDateTime& bestanden, const QDateTime& jetzt) const;

    static constexpr int kHoechstensStunden = 168;

private:
    Art FArt = Art::Tag;
    QList<QTime> FBeginne; // sorted, each once
    int FStunden = 0;
};
