-- The practice database's therapists table, for hosts without the Jet provider (SQLite).
-- Declared types name the kind of each column, so that the setup program can check its fields.
CREATE TABLE Therapists (
  Therapist_Id          INTEGER PRIMARY KEY AUTOINCREMENT,
  Clinic_Id             INTEGER,
  Therapist_Name        VARCHAR(50),
  Therapist_Phone       VARCHAR(12),
  Therapist_Mobile      VARCHAR(12),
  Therapist_ABN         VARCHAR(20),
  Therapist_Active      BOOLEAN DEFAULT 1,
  TitleColor            INTEGER,
  ImageIndex            SMALLINT,
  TimeBlocks            MEMO,
  Record_Type           VARCHAR(1),
  Qualifications        VARCHAR(20),
  DeactivatedOn         DATETIME,
  Email_Address         VARCHAR(50),
  Therapist_AAMT        VARCHAR(25),
  TherapistBookingColor INTEGER,
  TherapistNameColor    INTEGER
);
