// The employee import's benchmark: a list read and matched into a database of its own, beside
// the same rows written by multi-row INSERTs over Connector/C.
#pragma once

#include "Zugangswerte.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class TRohverbindung;

struct TEinlesezahl
{
    int Personen = 0;
    // Seconds of one run: list read and matched (writing included), of that the list alone;
    // the floor.
    double Sekunden = 0;
    double Liste = 0;
    double Boden = 0;
    // Photo files the import read, and their total size.
    int Fotos = 0;
    qint64 FotoBytes = 0;
};

class TEinlesezeit
{
public:
    // The databases are created through verwaltung and reached with zugang (its database name
    // is not used); schema holds db/schema.sql's statements.
    TEinlesezeit(TRohverbindung& verwaltung, TZugangswerte zugang, QByteArray schema,
                 std::function<void(const QString&)> fortschritt);

    // n people, each with a phone photo of that size from fotoverzeichnis (made there once),
    // into an empty database; floor: the rows it wrote, photos as blobs, into another empty
    // one. Without a directory no photos.
    TEinlesezahl Neu(int n, const QString& fotoverzeichnis = {}, QSize fotogroesse = {});
    // n people imported, then the same list again, which must write nothing; floor: the rows
    // that the matching compares the list with, read in one statement.
    TEinlesezahl Unveraendert(int n);

private:
    void NeueDatenbank(const QString& name);
    void Entfernen(const QString& name);
    TZugangswerte Zugang(const QString& datenbank) const;

    TRohverbindung& FVerwaltung;
    TZugangswerte FZugang;
    QByteArray FSchema;
    std::function<void(const QString&)> FFortschritt;
};
