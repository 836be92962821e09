-- Brings an existing station database up to date with this version of the
-- station. Safe to run any number of times: it only adds what is missing (a
-- table, an index, the seeded rows of db/schema.sql) and never changes or
-- removes an existing row.
--
--   mariadb DBNAME < db/upgrade.sql
--
-- It grants nothing, so it runs as it stands whatever the station's user is
-- called: the station's right to the receipts is in db/station-rechte.sql
-- (scripts/datenbank-einrichten gives it to the user it is told).
-- Without this upgrade the station still records measurements, but without
-- receipts (it says so once at start-up).

-- ---------------------------------------------------------------------------
-- Receipts: one row per stored measurement, written in the same transaction as
-- the measurement row. A station whose link broke while storing looks its
-- result up here instead of storing it a second time.
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS ESD_MESSUNG_QUITTUNG (
  -- Identity of the result (a UUID), the same in every attempt to store it.
  KENNUNG         CHAR(36)     CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  MITARBEITER_ID  INT          NOT NULL,
  -- The measurement row's ZEITSTEMPEL (the station's local time), and for a
  -- pass the DATUM_ESD_MESSUNG it stamped.
  ZEITSTEMPEL     DATETIME     NOT NULL,
  -- Host name of the station that measured.
  STATION         VARCHAR(255) NOT NULL DEFAULT '',
  -- The server's time when it took the receipt.
  EMPFANGEN       DATETIME(6)  NOT NULL,
  -- ESD_MESSWERTE_SCHUHE's AUTO_INCREMENT key of the row; NULL where that
  -- table has none.
  MESSUNG_ID      BIGINT       NULL,
  PRIMARY KEY (KENNUNG),
  KEY IX_ESD_MESSUNG_QUITTUNG_MESSUNG (MESSUNG_ID),
  KEY IX_ESD_MESSUNG_QUITTUNG_ZEITSTEMPEL (ZEITSTEMPEL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Reports: each person's last pass before a day, read from this index alone
-- instead of a pass over every measurement.
-- ---------------------------------------------------------------------------
CREATE INDEX IF NOT EXISTS IX_ESD_MESSWERTE_BESTANDEN
  ON ESD_MESSWERTE_SCHUHE (MITARBEITER_ID, MESSWERTE_OK, ZEITSTEMPEL);

-- ---------------------------------------------------------------------------
-- The seeded rows of db/schema.sql, where they are missing (reasons there).
-- ---------------------------------------------------------------------------
-- Key 1 ("none") of every lookup, for records whose reference is 1.
INSERT IGNORE INTO VORGABEN_ANREDE (ANREDE_ID, ANREDE) VALUES (1, '');
INSERT IGNORE INTO VORGABEN_TITEL (TITEL_ID, TITEL) VALUES (1, '');
INSERT IGNORE INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG, GELOESCHT, INAKTIV)
  VALUES (1, '', 'N', 'N');
INSERT IGNORE INTO VORGABEN_MA_ANG_STATUS (MA_ANG_STATUS_ID, MA_ANG_STATUS) VALUES (1, '');
INSERT IGNORE INTO LAENDER (LAND_ID, LAND) VALUES (1, '');
INSERT IGNORE INTO PLZ (PLZ_ID, PLZ, ORT, LAENDER_ID) VALUES (1, '', '', 1);

-- Employee key 1 is reserved (the station never shows it): nobody, deleted.
INSERT IGNORE INTO MITARBEITER (MITARBEITER_ID, KONTAKTDATEN_ID, LOGINNAME, PERSONALNUMMER,
                                ESD_MESSUNG, GELOESCHT)
  VALUES (1, NULL, NULL, NULL, 'N', 'J');

-- A random initial password for new employees that nobody knows. The option
-- table belongs to the personnel administration, not to the station, and an
-- existing database may lack it: then nothing is added.
SET @ts_standardpasswort = IF(
  (SELECT COUNT(*) FROM information_schema.TABLES
   WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'EINSTELLUNGEN_MASTER') = 0,
  'DO 0',
  'INSERT IGNORE INTO EINSTELLUNGEN_MASTER (MODUL, KEY1, WERT, BESCHREIBUNG, KLONEN)
     SELECT ''MITARBEITER'', ''STANDARDPASSWORT'',
            SHA2(CONCAT(UUID(), RAND(), SYSDATE(6)), 256),
            ''Anfangspasswort neuer Mitarbeiter (gespeichert wird sein MD5-Wert). Bei der Einrichtung per Zufall gesetzt und niemandem bekannt: bitte durch ein eigenes ersetzen.'',
            ''''
     FROM DUAL
     WHERE NOT EXISTS (SELECT 1 FROM EINSTELLUNGEN_MASTER
                       WHERE MODUL = ''MITARBEITER'' AND KEY1 = ''STANDARDPASSWORT'')');
PREPARE ts_standardpasswort FROM @ts_standardpasswort;
EXECUTE ts_standardpasswort;
DEALLOCATE PREPARE ts_standardpasswort;
SET @ts_standardpasswort = NULL;
