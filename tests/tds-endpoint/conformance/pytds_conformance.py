#!/usr/bin/python3
"""The test TDS endpoint as python-tds (Debian's python3-tds), a client nobody here wrote, sees it.

FreeTDS is what the station speaks through; a second client keeps the endpoint from drifting into
a TDS that only FreeTDS accepts. Each check prints one line; the exit status is the number of
failed checks.

    pytds_conformance.py ENDPOINT_PROGRAM
"""

import decimal
import os
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

import pytds

failures = 0


def check(name, ok, detail=""):
    global failures
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else ": " + str(detail)))
    if not ok:
        failures += 1


def make_store(path):
    db = sqlite3.connect(path)
    db.executescript("""
        PRAGMA journal_mode=WAL;
        CREATE TABLE MK_DAYMAKE (ROLL_NUM TEXT, WEIGHT NUMERIC, CHK_STATUS TEXT, NOTE TEXT);
        CREATE INDEX IX_MK_DAYMAKE_ROLL_NUM ON MK_DAYMAKE (ROLL_NUM);
        CREATE TABLE TCFUSER (TEAM_CODE TEXT, EMP_CODE TEXT, EMP_KNAME TEXT, USE_OX TEXT);
        CREATE TABLE MK_CHECK (ROLL_NUM TEXT, G_BS INTEGER, INS_DATE TEXT);
        INSERT INTO MK_DAYMAKE VALUES ('R1', 23.5, 'N', NULL), ('R2', 18, 'N', NULL);
        INSERT INTO TCFUSER VALUES ('2051', '20510001', '박지영', '0');
        INSERT INTO MK_CHECK VALUES ('R1', 3, '2026-12-10 09:00:00');
    """)
    db.commit()
    db.close()


def start(program, store):
    endpoint = subprocess.Popen([program, "--database", store], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True)
    return endpoint, int(endpoint.stdout.readline().split()[1])


def control(endpoint, command):
    endpoint.stdin.write(command + "\n")
    endpoint.stdin.flush()
    return endpoint.stdout.readline().strip()


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        store = os.path.join(folder, "mill.db")
        make_store(store)
        endpoint, port = start(program, store)
        try:
            run_checks(port, store, endpoint)
        finally:
            endpoint.stdin.close()
            endpoint.wait(10)
        crash_checks(program, store)
    return failures


def connect(port, **options):
    options.setdefault("autocommit", True)
    return pytds.connect("127.0.0.1", "MILL", "station", "secret", port=port, login_timeout=5, **options)


def scalar(conn, sql):
    with conn.cursor() as cur:
        cur.execute(sql)
        return cur.fetchone()[0]


def run_checks(port, store, endpoint):
    conn = connect(port)

    # Types as SQL Server gives the production tables.
    check("weight is decimal(18,2)", scalar(conn, "SELECT WEIGHT FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'")
          == decimal.Decimal("23.50"))
    check("Korean text in code page 949", scalar(conn, "SELECT EMP_KNAME FROM TCFUSER") == "박지영")
    check("count is a small integer", scalar(conn, "SELECT G_BS FROM MK_CHECK") == 3)
    stamp = scalar(conn, "SELECT INS_DATE FROM MK_CHECK")
    check("stamp is a datetime", (stamp.year, stamp.hour) == (2026, 9), stamp)
    check("NULL", scalar(conn, "SELECT NOTE FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'") is None)

    # Row counts, and none after SET NOCOUNT ON.
    with conn.cursor() as cur:
        cur.execute("UPDATE MK_DAYMAKE SET NOTE = 'x'")
        check("row count of an update", cur.rowcount == 2, cur.rowcount)
        cur.execute("SET NOCOUNT ON UPDATE MK_DAYMAKE SET NOTE = NULL")
        check("no row count under NOCOUNT", cur.rowcount == -1, cur.rowcount)
        cur.execute("SET NOCOUNT OFF")

    # A server error is an exception with SQL Server's number; the connection stays usable.
    try:
        scalar(conn, "SELECT * FROM NO_SUCH_TABLE")
        check("unknown table fails", False, "no error")
    except pytds.ProgrammingError as e:
        check("unknown table fails with 208", e.number == 208, e.number)
    check("connection usable after an error", scalar(conn, "SELECT 1") == 1)

    # A batch of several statements answers each: a result set, then a row count.
    with conn.cursor() as cur:
        cur.execute("SELECT ROLL_NUM FROM MK_DAYMAKE ORDER BY ROLL_NUM; UPDATE MK_DAYMAKE SET NOTE = NULL")
        first = cur.fetchall()
        cur.nextset()
        check("a batch answers every statement", first == [("R1",), ("R2",)] and cur.rowcount == 2,
              (first, cur.rowcount))

    # The errors of SQL Server's parser and column types.
    for name, sql, number in (
            ("a keyword out of place", "SELECT ROLL_NUM FROM FROM MK_DAYMAKE", 156),
            ("a weight past decimal(18,2)", "UPDATE MK_DAYMAKE SET WEIGHT = 12345678901234567", 8115),
            ("a status past varchar(1)", "UPDATE MK_DAYMAKE SET CHK_STATUS = 'YY'", 2628),
            ("Korean text past varchar(50) in code page 949", "UPDATE MK_DAYMAKE SET NOTE = N'" + "합" * 26 + "'",
             2628),
            ("a NULL roll number", "UPDATE MK_DAYMAKE SET ROLL_NUM = NULL WHERE ROLL_NUM = 'R2'", 515),
            ("a roll number twice, as the collation compares", "UPDATE MK_DAYMAKE SET ROLL_NUM = 'r1 ' "
             "WHERE ROLL_NUM = 'R2'", 2627)):
        try:
            scalar(conn, sql)
            check(name, False, "no error")
        except pytds.Error as e:
            check("%s fails with %d" % (name, number), getattr(e, "number", None) == number, e)

    check("Korean text within varchar(50) in code page 949",
          scalar(conn, "SET NOCOUNT ON UPDATE MK_DAYMAKE SET NOTE = N'" + "합" * 25 + "' SELECT 1") == 1)
    check("trailing blanks past the length are no error",
          scalar(conn, "SET NOCOUNT ON UPDATE MK_DAYMAKE SET CHK_STATUS = 'N   ' SELECT 1") == 1)

    # A syntax error anywhere in a batch is found before it runs: nothing of it runs.
    try:
        scalar(conn, "UPDATE MK_DAYMAKE SET NOTE = 'ran' UPDATE MK_DAYMAKE SET WHERE")
        check("a batch with a syntax error fails", False, "no error")
    except pytds.Error:
        check("a batch with a syntax error runs nothing",
              scalar(conn, "SELECT COUNT(*) FROM MK_DAYMAKE WHERE NOTE = 'ran'") == 0)

    # Transactions through the transaction-manager requests.
    tx = connect(port, autocommit=False)
    with tx.cursor() as cur:
        cur.execute("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y' WHERE ROLL_NUM = 'R2'")
    tx.rollback()
    check("rollback undoes", scalar(conn, "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R2'") == "N")
    with tx.cursor() as cur:
        cur.execute("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y' WHERE ROLL_NUM = 'R2'")
    tx.commit()
    check("commit keeps", scalar(conn, "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R2'") == "Y")

    # A statement that outlives the client's timeout is cancelled: the attention is answered at
    # once, and the connection goes on.
    quick = connect(port, timeout=1)
    started = time.monotonic()
    try:
        scalar(quick, "WAITFOR DELAY '00:00:30'")
        check("a long statement times out", False, "it returned")
    except pytds.TimeoutError:
        pass
    check("connection usable after the attention", scalar(quick, "SELECT 2") == 2)
    took = time.monotonic() - started
    check("the attention is answered at once", took < 5, "%.1f s" % took)

    # So is a query that runs long in the store (a cross join of a recursive sequence).
    started = time.monotonic()
    try:
        scalar(quick, "WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000000) "
                      "SELECT COUNT(*) FROM c")
        check("a long query times out", False, "it returned")
    except pytds.TimeoutError:
        pass
    check("connection usable after the long query's attention", scalar(quick, "SELECT 3") == 3)
    took = time.monotonic() - started
    check("the long query is stopped at once", took < 5, "%.1f s" % took)

    # Another session's open transaction holds the rows it wrote, and only those.
    with tx.cursor() as cur:
        cur.execute("UPDATE MK_DAYMAKE SET CHK_STATUS = 'M' WHERE ROLL_NUM = 'R1'")
    try:
        scalar(quick, "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'")
        check("a reader waits on an uncommitted row", False, "it read")
    except pytds.TimeoutError:
        check("a reader waits on an uncommitted row", True)
    check("a reader of another row does not wait",
          scalar(quick, "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R2'") == "Y")
    reader = connect(port)
    answer = []
    thread = threading.Thread(
        target=lambda: answer.append(scalar(reader, "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'")))
    thread.start()
    time.sleep(0.5)
    check("still waiting before the commit", not answer, answer)
    tx.commit()
    thread.join(5)
    check("reads the committed row after the commit", answer == ["M"], answer)

    # SET LOCK_TIMEOUT bounds the wait with SQL Server's 1222.
    with tx.cursor() as cur:
        cur.execute("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y' WHERE ROLL_NUM = 'R1'")
    try:
        scalar(reader, "SET LOCK_TIMEOUT 200 SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'")
        check("a lock timeout", False, "it read")
    except pytds.Error as e:
        check("a lock timeout fails with 1222", getattr(e, "number", None) == 1222, e)

    # Two sessions that wait on each other: one is chosen as the deadlock victim (1205) and its
    # transaction is rolled back, so the other goes on.
    other = connect(port, autocommit=False)
    with other.cursor() as cur:
        cur.execute("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y' WHERE ROLL_NUM = 'R2'")
    errors = []

    def cross(c, sql):
        try:
            with c.cursor() as cur:
                cur.execute(sql)
        except pytds.Error as e:
            errors.append(getattr(e, "number", None))
    first = threading.Thread(target=cross, args=(tx, "UPDATE MK_DAYMAKE SET NOTE = 'a' WHERE ROLL_NUM = 'R2'"))
    first.start()
    time.sleep(0.3)
    cross(other, "UPDATE MK_DAYMAKE SET NOTE = 'b' WHERE ROLL_NUM = 'R1'")
    first.join(5)
    check("one deadlock victim, with 1205", errors == [1205], errors)
    tx.rollback()
    other.rollback()
    other.close()

    # A trigger that rolls back (one of the file's, as a fixture makes it) ends the transaction
    # on the server: what it raised, then 3609, and the transaction's earlier write is undone.
    db = sqlite3.connect(store)
    db.execute("CREATE TRIGGER end_note BEFORE UPDATE OF NOTE ON MK_DAYMAKE WHEN NEW.NOTE = 'end' "
               "BEGIN SELECT RAISE(ROLLBACK, 'note closed'); END")
    db.commit()
    db.close()
    before = scalar(conn, "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'")
    ended = connect(port, autocommit=False)
    with ended.cursor() as cur:
        cur.execute("UPDATE MK_DAYMAKE SET CHK_STATUS = 'E' WHERE ROLL_NUM = 'R1'")
        try:
            cur.execute("UPDATE MK_DAYMAKE SET NOTE = 'end' WHERE ROLL_NUM = 'R1'")
            check("a trigger's rollback fails", False, "no error")
        except pytds.Error as e:
            check("a trigger's rollback fails with 3609", getattr(e, "number", None) == 3609, e)
    status = scalar(conn, "SET LOCK_TIMEOUT 2000 SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'")
    check("a trigger's rollback undoes the transaction's earlier write",
          status == before, (before, status))
    ended.close()

    transaction_checks(conn, port, endpoint)
    for c in (reader, quick, tx, conn):
        c.close()


def transaction_checks(conn, port, endpoint):
    def note(roll):
        return scalar(conn, "SET LOCK_TIMEOUT 2000 SELECT NOTE FROM MK_DAYMAKE WHERE ROLL_NUM = '%s'" % roll)

    # BEGIN TRANSACTION nests: only the outermost COMMIT commits, a ROLLBACK undoes them all.
    nested = connect(port)
    for name, sql, trancount, kept in (
            ("inner commit keeps it open", "BEGIN TRAN BEGIN TRAN UPDATE MK_DAYMAKE SET NOTE = 'n1' "
             "WHERE ROLL_NUM = 'R1' COMMIT", 1, None),
            ("outer commit keeps the write", "COMMIT", 0, "n1"),
            ("rollback undoes every level", "BEGIN TRAN BEGIN TRAN UPDATE MK_DAYMAKE SET NOTE = 'n2' "
             "WHERE ROLL_NUM = 'R1' COMMIT ROLLBACK", 0, "n1")):
        try:
            count = scalar(nested, "SET NOCOUNT ON " + sql + " SELECT @@TRANCOUNT")
            check("nested transactions: " + name, count == trancount and (kept is None or note("R1") == kept),
                  (count, kept and note("R1")))
        except pytds.Error as e:
            check("nested transactions: " + name, False, e)
    nested.close()

    # An unknown column fails the batch as it compiles: nothing of it runs. An unknown table is
    # resolved late: what comes before it runs.
    for name, sql, number, ran in (
            ("an unknown column", "UPDATE MK_DAYMAKE SET NOTE = 'c1' WHERE ROLL_NUM = 'R2' "
             "UPDATE MK_DAYMAKE SET NO_SUCH_COLUMN = 1", 207, None),
            ("an unknown table", "UPDATE MK_DAYMAKE SET NOTE = 'c2' WHERE ROLL_NUM = 'R2' "
             "UPDATE NO_SUCH_TABLE SET NOTE = 1", 208, "c2")):
        before = note("R2")
        try:
            scalar(conn, sql)
            check(name + " fails", False, "no error")
        except pytds.Error as e:
            check("%s fails with %d" % (name, number), getattr(e, "number", None) == number, e)
        check(name + ": " + ("what came before ran" if ran else "nothing of the batch ran"),
              note("R2") == (ran or before), note("R2"))

    # A deadlock victim's whole transaction is rolled back, its BEGIN included; what the batch
    # committed before it stays.
    check("a deadlock is set up", control(endpoint, "deadlock NOTE = 'victim'") == "ok")
    victim = connect(port)
    try:
        scalar(victim, "SET NOCOUNT ON UPDATE MK_DAYMAKE SET NOTE = 'before' WHERE ROLL_NUM = 'R2' BEGIN TRANSACTION "
                       "UPDATE MK_DAYMAKE SET NOTE = 'held' WHERE ROLL_NUM = 'R2' "
                       "UPDATE MK_DAYMAKE SET NOTE = 'victim' WHERE ROLL_NUM = 'R1'")
        check("a deadlock victim fails", False, "no error")
    except pytds.Error as e:
        check("a deadlock victim fails with 1205", getattr(e, "number", None) == 1205, e)
    check("a deadlock victim's transaction is gone", scalar(victim, "SELECT @@TRANCOUNT") == 0)
    check("a deadlock victim's transaction is rolled back, what came before stays",
          (note("R1"), note("R2")) == ("n1", "before"), (note("R1"), note("R2")))
    victim.close()


def crash_checks(program, store):
    # A server killed mid-transaction rolls it back as it starts again on the same file.
    endpoint, port = start(program, store)
    try:
        tx = connect(port, autocommit=False)
        with tx.cursor() as cur:
            cur.execute("UPDATE MK_DAYMAKE SET NOTE = 'half' WHERE ROLL_NUM = 'R1'")
            cur.execute("DELETE FROM MK_DAYMAKE WHERE ROLL_NUM = 'R2'")
            cur.execute("INSERT INTO MK_DAYMAKE (ROLL_NUM, CHK_STATUS) VALUES ('R3', 'N')")
    finally:
        endpoint.kill()
        endpoint.wait(10)
    endpoint, port = start(program, store)
    try:
        conn = connect(port)
        rows = scalar(conn, "SELECT COUNT(*) FROM MK_DAYMAKE WHERE ROLL_NUM IN ('R1', 'R2') AND "
                            "ISNULL(NOTE, '') <> 'half'")
        added = scalar(conn, "SELECT COUNT(*) FROM MK_DAYMAKE WHERE ROLL_NUM = 'R3'")
        check("a killed server's open transaction is rolled back at the next start", (rows, added) == (2, 0),
              (rows, added))
        conn.close()
    finally:
        endpoint.stdin.close()
        endpoint.wait(10)
    db = sqlite3.connect(store)
    left = db.execute("SELECT COUNT(*) FROM MK_DAYMAKE WHERE NOTE = 'half' OR ROLL_NUM = 'R3'").fetchone()[0]
    db.close()
    check("nothing half-written stays in the file", left == 0, left)


if __name__ == "__main__":
    sys.exit(main())
