#!/usr/bin/env python3
"""Gives a clinic's SQLite database COUNT more committed therapists, then leaves a hot journal
beside it, as a writer killed in mid-transaction leaves one: the file holds the transaction's
uncommitted pages, and only with the journal rolled back are its rows the committed ones.

The pair is made on a copy while a transaction larger than the page cache is open (so that its
pages have reached the file), copied over the database and its journal name, and only then is
the transaction rolled back.

Usage: make_hot_journal.py DATABASE COUNT"""
import os
import shutil
import sqlite3
import sys
import tempfile


def count_alone(path):
    """The therapists of a database file read without its journal, or None when it is unreadable."""
    with tempfile.TemporaryDirectory() as scratch:
        alone = os.path.join(scratch, "alone.mdb")
        shutil.copy(path, alone)
        try:
            with sqlite3.connect(alone) as con:
                return con.execute("SELECT COUNT(*) FROM Therapists").fetchone()[0]
        except sqlite3.DatabaseError:
            return None


def main():
    database, count = sys.argv[1], int(sys.argv[2])
    with sqlite3.connect(database) as con:
        con.executemany("INSERT INTO Therapists (Clinic_Id, Therapist_Name, Record_Type) VALUES (1, ?, 'T')",
                        [(f"Therapist {i}",) for i in range(1, count + 1)])
    committed = sqlite3.connect(database).execute("SELECT COUNT(*) FROM Therapists").fetchone()[0]
    with tempfile.TemporaryDirectory() as scratch:
        work = os.path.join(scratch, "work.mdb")
        shutil.copy(database, work)
        con = sqlite3.connect(work, isolation_level=None)
        con.execute("PRAGMA journal_mode = DELETE")
        con.execute("PRAGMA cache_size = 10")
        con.execute("BEGIN")
        con.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                    "INSERT INTO Therapists (Clinic_Id, Therapist_Name, TimeBlocks) "
                    "SELECT 9, 'uncommitted ' || i, printf('%.200c', 'x') FROM n")
        con.execute("UPDATE Therapists SET Therapist_Name = 'uncommitted' WHERE rowid <= 3")
        shutil.copy(work, database)
        shutil.copy(work + "-journal", database + "-journal")
        con.execute("ROLLBACK")
        con.close()
    if count_alone(database) == committed:
        sys.exit("make_hot_journal.py: the transaction's pages did not reach the file")


if __name__ == "__main__":
    main()
