// The optional [Zutritt] section: the gate's output, its impulse, how long a pass counts, and
// whether a valid pass opens the gate with the badge alone. Without the section, no gate.
#pragma once

#include "Gueltigkeit.h"
#include "IniDatei.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Where the gate's "open" goes.
struct TAusgang
{
    enum class Art
    {
        ModbusTcp,
        Seriell,
        Befehl
    };
    Art Typ = Art::ModbusTcp;
    // modbus-tcp://HOST[:PORT]/EINHEIT/SPULE
    QString Host;
    int Port = 502;
    int Einheit = 0;
    int Spule = 0;
    // seriell:GERAET
    QString Geraet;
    // befehl:PROGRAMM, an absolute path
    QString Programm;

    // Without a value, fehler says why in German.
    static std::optional<TAusgang> Lesen(const QString& text, QString* fehler = nullptr);
    QString Text() const;
};

enum class TZutrittsmodus
{
    JedeMessung,  // the gate opens only right after a pass
    GueltigerTest // a badge of a person whose pass still counts opens it at once
};

constexpr int kImpulsVorgabeMs = 3000;
constexpr int kImpulsMinMs = 100;
constexpr int kImpulsMaxMs = 60000;
constexpr int kRelaisBytesMax = 16;
// The common USB relay modules' four-byte commands: start, channel, state, checksum.
inline const QByteArray kRelaisEinVorgabe = QByteArray::fromHex("A00101A2");
inline const QByteArray kRelaisAusVorgabe = QByteArray::fromHex("A00100A1");

struct TZutrittEinstellungen
{
    // Empty without a gate. An Ausgang that cannot be used leaves it empty and names the
    // cause: the gate then never opens, and the station says why.
    std::optional<TAusgang> Ausgang;
    QString AusgangFehler;
    int Impuls_ms = kImpulsVorgabeMs;
    QByteArray Ein = kRelaisEinVorgabe;
    QByteArray Aus = kRelaisAusVorgabe;
    TGueltigkeit Gueltigkeit;
    TZutrittsmodus Modus = TZutrittsmodus::JedeMessung;

    // The section names an output, usable or not.
    bool Tor() const { return Ausgang.has_value() || !AusgangFehler.isEmpty(); }
};

// Reads [Zutritt]. A value that cannot be used keeps its default (the strict one: a test at
// every entry, a pass for the calendar day) and adds a German message to fehler.
TZutrittEinstellungen LeseZutritt(const TIniDatei& ini, QStringList* fehler = nullptr);

// Hex bytes as "A0 01 01 A2" or "a00101a2"; 1 to kRelaisBytesMax bytes.
std::optional<QByteArray> RelaisBytes(const QString& text);
QString RelaisText(const QByteArray& bytes);
std::optional<TZutrittsmodus> Zutrittsmodus(const QString& text);
QString ZutrittsmodusText(TZutrittsmodus modus);
