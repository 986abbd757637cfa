#!/usr/bin/env python3
"""Every statement of tests/db/statements on an index.

Runs the statement files, in order and in one session per database as the client would, on the
three databases under their real names, and EXPLAINs each statement that reads a table just before
running it. A statement fails when it reads a table of more than --min-rows rows whole (a full table
or index scan), or sorts or groups more than --min-sorted rows through a temporary table or a file
sort, unless it is listed in ALLOWED below with the reason its statement cannot do otherwise.
A representative's share of a table (about 1,300 of his commissions at head office) and a price
list (3,000 products) are the same at any scale factor, so only --min-rows follows the factor; the
default --min-sorted sorts a representative's own rows but not a whole price list.

    check_indexes.py [--load FACTOR] [--min-rows N] [--min-sorted N]

--load FACTOR first drops and reloads the three databases with schema, demo data and the
head-office data of db/scale times FACTOR: only on the test server (VORTAN_TEST_DB_PORT set).
Without it, the databases on the server of VORTAN_TEST_DB_* are taken as they are (for the
full-scale run on an instance loaded by `scripts/db.sh load --scale`).
"""
import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATABASES = [("zovodozavu_", "order"), ("vortan", "erp"), ("caixa", "legacy")]

# (database, the statement (a regular expression on it, spaces collapsed), table alias or name, why
# the statement reads that table whole).
ALLOWED = [
    ("zovodozavu_", r"select \* from substituicao_tributaria2", "substituicao_tributaria2",
     "the main data module's dataset is declared on the whole MVA table, without a condition"),
    ("vortan", r"SELECT a\.\*, c\.produto, .* order by c\.produto", "c",
     "a whole version of a price list in product-name order, once per report: the name is Produto's, "
     "so no index of TabelaItens gives that order"),
]


def client(database=None, extra=()):
    host = os.environ.get("VORTAN_TEST_DB_HOST", "127.0.0.1")
    port = os.environ.get("VORTAN_TEST_DB_PORT")
    if not port:
        sys.exit("check_indexes.py: VORTAN_TEST_DB_PORT is not set (scripts/with-test-server.sh sets it)")
    args = ["mariadb", "--no-defaults", "--default-character-set=utf8mb4", "-h", host, "-P", port,
            "-u", os.environ.get("VORTAN_TEST_DB_USER", "root")] + list(extra)
    if database:
        args.append(database)
    env = dict(os.environ, MYSQL_PWD=os.environ.get("VORTAN_TEST_DB_PASSWORD", ""))
    return args, env


def run(sql, database=None, extra=()):
    args, env = client(database, extra)
    done = subprocess.run(args, input=sql.encode(), env=env, capture_output=True)
    if done.returncode != 0:
        sys.exit("check_indexes.py: SQL failed on %s: %s" % (database, done.stderr.decode(errors="replace")))
    return done.stdout.decode(errors="replace")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def load(factor):
    for name, kind in DATABASES:
        run("DROP DATABASE IF EXISTS `%s`; CREATE DATABASE `%s` CHARACTER SET utf8mb4;" % (name, name))
        run(read(os.path.join(ROOT, "db/schema/%s.sql" % kind)), name)
        run(read(os.path.join(ROOT, "db/demo/%s.sql" % kind)), name)
        if kind != "legacy":
            run("SET @escala = %s;\n" % factor + read(os.path.join(ROOT, "db/scale/common.sql"))
                + read(os.path.join(ROOT, "db/scale/%s.sql" % kind)), name)
        run("ANALYZE TABLE %s;" % ", ".join(tables(name)), name)


def tables(database):
    out = run("SELECT table_name FROM information_schema.tables WHERE table_schema = '%s' "
              "AND table_type = 'BASE TABLE';" % database, extra=["-N", "-B"])
    return ["`%s`" % t for t in out.split()]


def check_index_script(database, kind):
    """db/schema/indexes-<kind>.sql adds to a database of an older schema exactly the indexes the
    schema has: run on the schema, it changes nothing; with its indexes dropped, it makes them again."""
    path = os.path.join(ROOT, "db/schema/indexes-%s.sql" % kind)
    if not os.path.exists(path):
        return []
    script = read(path)
    count = "SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = '%s';" % database
    before = run(count, extra=["-N", "-B"])
    run(script + script, database)
    after = run(count, extra=["-N", "-B"])
    failures = [] if after == before else ["%s: indexes-%s.sql adds an index db/schema/%s.sql lacks" % (database, kind, kind)]
    made = re.findall(r"CREATE INDEX IF NOT EXISTS (\w+) ON (\w+)", script)
    run("".join("DROP INDEX %s ON %s;" % index for index in made), database)
    run(script, database)
    if run(count, extra=["-N", "-B"]) != after:
        failures.append("%s: indexes-%s.sql does not make its indexes again" % (database, kind))
    return failures


def statements(path):
    """The statements of a file with the comment that names them."""
    found, name, lines = [], "", []
    for line in read(path).splitlines():
        if not lines and line.startswith("--"):
            name = line[2:].strip()
            continue
        if not lines and not line.strip():
            continue
        lines.append(line)
        if line.rstrip().endswith(";"):
            found.append((name, "\n".join(lines).rstrip().rstrip(";")))
            lines = []
    return found


def explainable(sql):
    text = sql.lstrip().lower()
    if text.startswith(("select", "update", "delete")):
        return True
    return text.startswith(("insert", "replace")) and re.search(r"\bselect\b", text) is not None


def check(database, kind, min_rows, min_sorted):
    todo = statements(os.path.join(ROOT, "tests/db/statements/%s.sql" % kind))
    script = []
    for i, (_, sql) in enumerate(todo):
        if explainable(sql):
            script.append("SELECT '#explain %d';\nEXPLAIN %s;\nSELECT '#end';" % (i, sql))
        script.append(sql + ";")
    out = run("\n".join(script) + "\n", database, ["-N", "-B"])
    plans, current = {}, None
    for line in out.splitlines():
        if line.startswith("#explain "):
            current = int(line.split()[1])
            plans[current] = []
        elif line == "#end":
            current = None
        elif current is not None:
            plans[current].append(line.split("\t"))
    failures = []
    for i, rows in plans.items():
        name, sql = todo[i]
        for row in rows:
            # id, select_type, table, type, possible_keys, key, key_len, ref, rows, Extra
            table, access, estimate, extra = row[2], row[3], row[8], row[9] if len(row) > 9 else ""
            # rows may carry the filtered share ("120 (11%)")
            estimate = re.match(r"\d*", estimate).group()
            if table.startswith("<") or not estimate:
                continue
            whole = access in ("ALL", "index")
            sorted_ = "Using filesort" in extra or "Using temporary" in extra
            if not (whole and int(estimate) > min_rows or sorted_ and int(estimate) > min_sorted):
                continue
            if any(db == database and re.fullmatch(pattern, " ".join(sql.split())) and t == table
                   for db, pattern, t, _ in ALLOWED):
                continue
            what = "reads %s whole (%s, %s rows)" % (table, access, estimate) if whole and int(estimate) > min_rows \
                else "sorts %s (%s rows): %s" % (table, estimate, extra)
            failures.append("%s: %s %s\n    %s" % (database, name, what, " ".join(sql.split())[:300]))
    print("%s: %d statements, %d explained" % (database, len(todo), len(plans)))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--load", metavar="FACTOR")
    parser.add_argument("--min-rows", type=int, default=10000)
    parser.add_argument("--min-sorted", type=int, default=2000)
    args = parser.parse_args()
    if args.load:
        load(args.load)
    failures = []
    for name, kind in DATABASES:
        if args.load:
            failures += check_index_script(name, kind)
        failures += check(name, kind, args.min_rows, args.min_sorted)
    for f in failures:
        print("FAILED: " + f, file=sys.stderr)
    if failures:
        print("%d statement(s) not on an index" % len(failures), file=sys.stderr)
        return 1
    print("every statement on an index (tables over %d rows, sorts over %d)" % (args.min_rows, args.min_sorted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
