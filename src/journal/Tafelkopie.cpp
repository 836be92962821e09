// The copy's statements; every access holds the journal's lock.
#include "Tafelkopie.h"

#include "Journal.h"
#include "KopieSchreiben.h"
#include "SqliteAnweisung.h"
#include "SqliteHandle.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Stored dates are text in this form, in whole seconds. A stored value that does not match it
// reads back as an invalid QDateTime.
const QString kZeitformat = u"yyyy-MM-dd hh:mm:ss"_s;

// The column order is the one Lesen reads, by index 0 to 6, so changing one means changing the
// other. The text ends in a space so that a WHERE clause can be appended directly.
constexpr const char* kPersonSpalten = "SELECT MITARBEITER_ID, NACHNAME, VORNAME, LOGINNAME, "
                                       "DATUM_ESD_MESSUNG, FOTO, FOTO_QUELLE FROM KOPIE_PERSON ";

// Reads the current row of a query built from kPersonSpalten. A NULL date leaves the date invalid,
// and a NULL photo leaves the bytes empty.
TKopiePerson Lesen(const TSqliteAnweisung& zeile)
{
    TKopiePerson person;
    person.Mitarbeiter_ID = zeile.Text(0);
    person.Nachname = zeile.Text(1);
    person.Vorname = zeile.Text(2);
    person.Loginname = zeile.Text(3);
    if (!zeile.IstNull(4))
        person.Datum_ESD_Messung = QDateTime::fromString(zeile.Text(4), kZeitformat);
    if (!zeile.IstNull(5))
        person.Foto = zeile.Bytes(5);
    person.FotoQuelle = zeile.Text(6);
    return person;
}

} // namespace

// Holds a reference to the journal and uses its connection and lock as a friend, so it must not
// outlive the journal.
TTafelkopie::TTafelkopie(TJournal& journal) : FJournal(journal) {}

// Replaces the mandant's whole department list in one transaction. An empty list leaves the
// mandant with none. If any insert throws, the transaction's destructor rolls back and the old
// list stays.
void TTafelkopie::AbteilungenSichern(const QString& mandant, const QStringList& abteilungen)
{
    const std::lock_guard<std::mutex> sperre(FJournal.FSperre);
    sqlite3* db = FJournal.FDb->get();
    // The lock is taken before the transaction and released after it, because locals are destroyed
    // in reverse order. A rollback therefore still runs under the lock.
    TKopieSchreiben schreiben(db);
    TSqliteAnweisung loeschen(db, "DELETE FROM KOPIE_ABTEILUNG WHERE MANDANT = ?");
    loeschen.Binden(1, mandant);
    loeschen.Ausfuehren();
    TSqliteAnweisung einfuegen(
        db, "INSERT INTO KOPIE_ABTEILUNG (MANDANT, NR, ABTEILUNG) VALUES (?, ?, ?)");
    for (qsizetype i = 0; i < abteilungen.size(); ++i) {
        einfuegen.Zuruecksetzen();
        einfuegen.Binden(1, mandant);
        // NR is the position in the list, so Abteilungen returns the departments in the order they
        // were given.
        einfuegen.Binden(2, qint64(i));
        einfuegen.Binden(3, abteilungen[i]);
        einfuegen.Ausfuehren();
    }
    // Without this call the transaction's destructor rolls back everything above.
    schreiben.Abschliessen();
}

// Returns an empty list when nothing is stored for the mandant.
QStringList TTafelkopie::Abteilungen(const QString& mandant) const
{
    const std::lock_guard<std::mutex> sperre(FJournal.FSperre);
    TSqliteAnweisung abfrage(FJournal.FDb->get(),
                             "SELECT ABTEILUNG FROM KOPIE_ABTEILUNG WHERE MANDANT = ? ORDER BY NR");
    abfrage.Binden(1, mandant);
    QStringList abteilungen;
    while (abfrage.Schritt())
        abteilungen.append(abfrage.Text(0));
    return abteilungen;
}

void TTafelkopie::AbteilungSichern(const QString& mandant, const QString& abteilung,
                                   const QList<TKopiePerson>& personen)
{
    const std::lock_guard<std::mutex> sperre(FJournal.FSperre);
    sqlite3* db = FJournal.FDb->get();
    TKopieSchreiben schreiben(db);
    // Who is no longer in the department is dropped; who moved to another one keeps the row
    // until that department is shown.
    TSqliteAnweisung loeschen(db, "DELETE FROM KOPIE_PERSON WHERE MANDANT = ? AND ABTEILUNG = ?");
    // The delete is only bound here; it runs after the old photos have been read.
    loeschen.Binden(1, mandant);
    loeschen.Binden(2, abteilung);
    // Photos of those who stay are read back first: the delete must not cost them.
    QHash<QString, QByteArray> fotos;
    {
        TSqliteAnweisung alt(db, "SELECT MITARBEITER_ID, FOTO, FOTO_QUELLE FROM KOPIE_PERSON "
                                 "WHERE MANDANT = ? AND ABTEILUNG = ? AND FOTO IS NOT NULL");
        alt.Binden(1, mandant);
        alt.Binden(2, abteilung);
        // Only people arriving without a photo are listed. Example: A arrives with no photo and
        // source "x", and A's stored row has a photo with source "x", so those bytes are kept.
        // With source "y" the stored photo is not kept.
        QHash<QString, QString> quellen;
        for (const TKopiePerson& person : personen)
            if (person.Foto.isEmpty())
                quellen.insert(person.Mitarbeiter_ID, person.FotoQuelle);
        while (alt.Schritt()) {
            const auto quelle = quellen.constFind(alt.Text(0));
            if (quelle != quellen.cend() && *quelle == alt.Text(2))
                fotos.insert(alt.Text(0), alt.Bytes(1));
        }
    }
    // Runs inside the same transaction, so a failure in any later insert also restores the deleted
    // rows.
    loeschen.Ausfuehren();
    // OR REPLACE overwrites a conflicting existing row instead of failing the whole transaction.
    TSqliteAnweisung einfuegen(
        db, "INSERT OR REPLACE INTO KOPIE_PERSON (MITARBEITER_ID, MANDANT, ABTEILUNG, NR, "
            "NACHNAME, VORNAME, LOGINNAME, DATUM_ESD_MESSUNG, FOTO, FOTO_QUELLE) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (qsizetype i = 0; i < personen.size(); ++i) {
        const TKopiePerson& person = personen[i];
        einfuegen.Zuruecksetzen();
        einfuegen.Binden(1, person.Mitarbeiter_ID);
        einfuegen.Binden(2, mandant);
        einfuegen.Binden(3, abteilung);
        einfuegen.Binden(4, qint64(i));
        einfuegen.Binden(5, person.Nachname);
        einfuegen.Binden(6, person.Vorname);
        einfuegen.Binden(7, person.Loginname);
        if (person.Datum_ESD_Messung.isValid())
            einfuegen.Binden(8, person.Datum_ESD_Messung.toString(kZeitformat));
        else
            einfuegen.BindenNull(8);
        // A person sent with a photo gets the new one. Otherwise the kept bytes are used, or an
        // empty array when nothing was kept.
        einfuegen.BindenBytes(9, person.Foto.isEmpty() ? fotos.value(person.Mitarbeiter_ID)
                                                       : person.Foto);
        einfuegen.Binden(10, person.FotoQuelle);
        einfuegen.Ausfuehren();
    }
    schreiben.Abschliessen();
}

// Returns the people in their stored NR order, or an empty list when the department was never
// stored.
QList<TKopiePerson> TTafelkopie::Abteilung(const QString& mandant, const QString& abteilung) const
{
    const std::lock_guard<std::mutex> sperre(FJournal.FSperre);
    const QByteArray sql =
        QByteArray(kPersonSpalten) + "WHERE MANDANT = ? AND ABTEILUNG = ? ORDER BY NR";
    TSqliteAnweisung abfrage(FJournal.FDb->get(), sql.constData());
    abfrage.Binden(1, mandant);
    abfrage.Binden(2, abteilung);
    QList<TKopiePerson> personen;
    while (abfrage.Schritt())
        personen.append(Lesen(abfrage));
    return personen;
}

// Takes the first matching row only; returns nullopt when there is none.
std::optional<TKopiePerson> TTafelkopie::Person(const QString& mitarbeiter_ID) const
{
    const std::lock_guard<std::mutex> sperre(FJournal.FSperre);
    const QByteArray sql = QByteArray(kPersonSpalten) + "WHERE MITARBEITER_ID = ?";
    TSqliteAnweisung abfrage(FJournal.FDb->get(), sql.constData());
    abfrage.Binden(1, mitarbeiter_ID);
    if (!abfrage.Schritt())
        return std::nullopt;
    return Lesen(abfrage);
}

// Runs one lookup per identity, reusing the prepared statement. Identities without a stored photo
// are absent from the result, and a duplicate identity just writes the same key again.
QHash<QString, QString> TTafelkopie::FotoQuellen(const QStringList& mitarbeiter_IDs) const
{
    const std::lock_guard<std::mutex> sperre(FJournal.FSperre);
    TSqliteAnweisung abfrage(FJournal.FDb->get(),
                             "SELECT FOTO_QUELLE FROM KOPIE_PERSON WHERE MITARBEITER_ID = ? AND "
                             "FOTO IS NOT NULL");
    QHash<QString, QString> quellen;
    for (const QString& id : mitarbeiter_IDs) {
        abfrage.Zuruecksetzen();
        abfrage.Binden(1, id);
        if (abfrage.Schritt())
            quellen.insert(id, abfrage.Text(0));
    }
    return quellen;
}
