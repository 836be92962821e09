-- Privileges for the employee import's own database user (teststation-mitarbeiter).
--
-- scripts/datenbank-einrichten --datenbank DBNAME --mitarbeiter-benutzer NAME creates the user
-- and gives it these rights. By hand: create the user first, with a password of your choice,
--   CREATE USER 'teststation-mitarbeiter'@'%' IDENTIFIED BY '...';
-- then run this file in the station's database (table names below refer to the current
-- database):
--   mariadb DBNAME < db/mitarbeiter-rechte.sql
--
-- The import changes contacts and nothing else: it creates and updates employees and their
-- contact data, creates missing departments, salutations and titles, and marks leavers
-- deleted. It deletes no row, never writes an employee's measurement date and cannot read or
-- write the measurements.

-- Lookups: found by their texts, created where the list names a new one.
GRANT SELECT, INSERT ON VORGABEN_ABTEILUNG TO 'teststation-mitarbeiter'@'%';
GRANT SELECT, INSERT ON VORGABEN_ANREDE TO 'teststation-mitarbeiter'@'%';
GRANT SELECT, INSERT ON VORGABEN_TITEL TO 'teststation-mitarbeiter'@'%';
-- Read by the contact model's joins and the check of the key-1 rows.
GRANT SELECT ON VORGABEN_MA_ANG_STATUS TO 'teststation-mitarbeiter'@'%';
GRANT SELECT ON PLZ TO 'teststation-mitarbeiter'@'%';
GRANT SELECT ON LAENDER TO 'teststation-mitarbeiter'@'%';

-- The contacts, written by the contact model's save.
GRANT SELECT, INSERT, UPDATE ON KONTAKTDATEN TO 'teststation-mitarbeiter'@'%';
GRANT SELECT, INSERT ON MITARBEITER TO 'teststation-mitarbeiter'@'%';
-- Every employee column the save and the import write; DATUM_ESD_MESSUNG is the station's.
GRANT UPDATE (KONTAKTDATEN_ID, PERSONALNUMMER, LOGINNAME, PASSWORT, BENUTZERGRUPPE_ID, ABTEILUNG_ID, MA_ANG_STATUS_ID, GELOESCHT, INAKTIV, ESD_MESSUNG, FOTO, ANMERKUNGEN) ON MITARBEITER TO 'teststation-mitarbeiter'@'%';

-- The save reads the initial password of new employees from the option store.
GRANT SELECT ON EINSTELLUNGEN TO 'teststation-mitarbeiter'@'%';
GRANT SELECT ON EINSTELLUNGEN_MASTER TO 'teststation-mitarbeiter'@'%';
