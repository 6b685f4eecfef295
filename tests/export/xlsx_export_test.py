#!/usr/bin/python3
"""The Excel export read back by an independent reader (openpyxl): the cells hold what the CSV
export writes for the same rows, typed; billing adds each row's billable hours and client and a
Totals sheet; a file is replaced as a whole or not at all.

Usage: xlsx_export_test.py VELLORAN_CLI FIXTURES
"""

import csv
import datetime
import io
import os
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import unittest
import zipfile
from xml.etree import ElementTree

import openpyxl
from openpyxl.utils import get_column_letter

CLI = sys.argv[1]
FIXTURES = sys.argv[2]
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
XML_SPACE = "{http://www.w3.org/XML/1998/namespace}space"
LONG_TEXT = "0123456789" * 4000  # longer than the 32,767 characters a cell keeps

CALENDAR = f"""BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Velloran tests//EN
BEGIN:VEVENT
UID:1
DTSTART;TZID=Europe/Berlin:20240305T090000
DTEND;TZID=Europe/Berlin:20240305T090700
SUMMARY:Acme call
DESCRIPTION:{LONG_TEXT}
END:VEVENT
BEGIN:VEVENT
UID:2
DTSTART:20240305T090000Z
DTEND:20240305T095000Z
SUMMARY:Acme review "draft"\\; à bientôt
LOCATION:Room 2
END:VEVENT
BEGIN:VEVENT
UID:3
DTSTART;TZID=Europe/Berlin:20240306T110000
DTEND;TZID=Europe/Berlin:20240306T120100
SUMMARY:=1+1
CATEGORIES:Billable,Acme
END:VEVENT
BEGIN:VEVENT
UID:4
DTSTART;TZID=Europe/Berlin:20240307T140000
SUMMARY:Open end
END:VEVENT
BEGIN:VEVENT
UID:5
DTSTART;VALUE=DATE:20240308
DTEND;VALUE=DATE:20240309
SUMMARY:Workshop day
END:VEVENT
BEGIN:VEVENT
UID:6
DTSTART:18991231T100000
DTEND:18991231T110000
SUMMARY:Before Excel's dates
END:VEVENT
END:VCALENDAR
"""

ALL_COLUMNS = ["--columns", "1.1.1.1.1.1.1.1.1.1.1"]
RANGE = ["--from", "1899-12-01", "--to", "2024-12-31", "--sep", "."]
BILLING = ["--rate", "85.50", "--round", "15", "--minimum", "30"]


def run_cli(*arguments, **kwargs):
    return subprocess.run([CLI, *arguments], capture_output=True, text=True, **kwargs)


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        # Every field ends in ";", so each line has an empty field last.
        return [line[:-1] for line in csv.reader(f, delimiter=";")]


def shown_text(cell):
    """The cell's value as the CSV export writes it in the British locale, from its type: dates
    in the long form, dates and times as the "Start at" column has them, numbers as their format
    shows them."""
    value = cell.value
    if value is None:
        return ""
    if isinstance(value, datetime.datetime):
        if "hh:mm" in cell.number_format:
            return value.strftime("%Y-%m-%d %H:%M")
        return f"{value:%A}, {value.day} {value:%B %Y}"
    if isinstance(value, (int, float)):
        decimals = cell.number_format.split(".")[1] if "." in cell.number_format else ""
        if cell.number_format == "0000":
            return f"{int(value):04d}"
        return f"{value:.{len(decimals)}f}"
    return value


class ExcelExport(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = self.folder.name
        self.calendar = os.path.join(self.dir, "work.ics")
        with open(self.calendar, "w", encoding="utf-8", newline="\r\n") as f:
            f.write(CALENDAR)
        os.environ["XDG_CONFIG_HOME"] = os.path.join(self.dir, "config")

    def tearDown(self):
        self.folder.cleanup()

    def export(self, name, *options, calendar=None):
        path = os.path.join(self.dir, name)
        result = run_cli(*ALL_COLUMNS, *RANGE, *options, "--output", path,
                         calendar or self.calendar)
        self.assertEqual(result.returncode, 0, result.stderr)
        return path

    def assert_same_rows(self, options, calendar=None):
        rows = read_csv(self.export("rows.csv", *options, calendar=calendar))
        sheet = openpyxl.load_workbook(self.export("rows.xlsx", *options, calendar=calendar))
        sheet = sheet["Events"]
        self.assertEqual(sheet.max_row, len(rows))
        self.assertEqual(sheet.max_column, len(rows[0]))
        for line, row in zip(sheet.iter_rows(), rows):
            self.assertEqual([shown_text(cell) for cell in line], [text[:32767] for text in row])

    def test_cells_are_typed_and_equal_the_csv_of_the_same_rows(self):
        for options in ([], ["--sort", "5"], ["--columns", "0.1.1.0.0.1.0.0.0.0.1", "--sort", "2"]):
            with self.subTest(options=options):
                self.assert_same_rows(options)
        # A damaged calendar's bytes that are not UTF-8, and NUL bytes, are repaired alike.
        for damaged in ("reader_invalid_utf8.ics", "reader_nul_bytes.ics"):
            with self.subTest(calendar=damaged):
                self.assert_same_rows(["--from", "2024-01-01"],
                                      calendar=os.path.join(FIXTURES, damaged))

    def test_a_long_list_reads_back_whole_from_a_sound_zip(self):
        # Rows enough for the sheet to be deflated in several pieces; texts with spaces around
        # them, which a reader keeps only when told to.
        series = os.path.join(self.dir, "series.ics")
        with open(series, "w", encoding="utf-8", newline="\r\n") as f:
            f.write(CALENDAR.replace("END:VCALENDAR\n", f"""BEGIN:VEVENT
UID:series
DTSTART;TZID=Europe/Berlin:20100104T083000
DTEND;TZID=Europe/Berlin:20100104T084500
RRULE:FREQ=DAILY;COUNT=5000
SUMMARY:\\n Stand-up & <review> \\n
DESCRIPTION:{"Notes of the day, kept for the team. " * 12}
END:VEVENT
END:VCALENDAR
"""))
        self.assert_same_rows(["--sort", "1"], calendar=series)
        with zipfile.ZipFile(self.export("rows.xlsx", calendar=series)) as workbook:
            self.assertIsNone(workbook.testzip())
            self.assertGreater(workbook.getinfo("xl/worksheets/sheet1.xml").file_size, 3 << 20)
            # openpyxl keeps the spaces either way; Excel drops them unless told to keep them.
            sheet = ElementTree.fromstring(workbook.read("xl/worksheets/sheet1.xml"))
            spaced = [t for t in sheet.iter(f"{{{MAIN}}}t") if t.text != t.text.strip()]
            self.assertGreaterEqual(len(spaced), 5000)
            self.assertTrue(all(t.get(XML_SPACE) == "preserve" for t in spaced))

    def test_each_column_has_its_type_and_the_heading_row_stays(self):
        book = openpyxl.load_workbook(self.export("rows.xlsx"))
        self.assertEqual(book.sheetnames, ["Events"])
        sheet = book["Events"]
        headings = [cell.value for cell in sheet[1]]
        self.assertTrue(all(cell.font.b for cell in sheet[1]))
        self.assertEqual(sheet.freeze_panes, "A2")
        self.assertEqual(sheet.auto_filter.ref, f"A1:{get_column_letter(len(headings))}7")
        for column in range(1, len(headings) + 1):
            letter = get_column_letter(column)
            width = sheet.column_dimensions[letter].width
            self.assertLessEqual(width, 64)
            # As wide as its longest text (the heading's too), up to 60 characters.
            texts = [cell.value for cell in sheet[letter] if isinstance(cell.value, str)]
            self.assertGreaterEqual(width, min(max(map(len, texts)), 58) + 2, letter)
        row = {heading: cell for heading, cell in zip(headings, sheet[2])}  # Acme call, 09:00
        self.assertEqual(row["From date"].value, datetime.datetime(2024, 3, 5))
        self.assertTrue(row["From date"].is_date)
        self.assertEqual(row["Start at"].value, datetime.datetime(2024, 3, 5, 9, 0))
        self.assertEqual(row["End at"].value, datetime.datetime(2024, 3, 5, 9, 7))
        self.assertEqual((row["Hours"].data_type, row["Hours"].value), ("n", 0.12))
        self.assertEqual(row["Hours"].number_format, "0.00")
        self.assertEqual(row["Line No"].value, 1)
        self.assertEqual(row["Description"].value, LONG_TEXT[:32767])
        texts = {cell.value: cell.data_type for cell in sheet["F"]}
        # A text that looks like a formula stays a text.
        self.assertEqual(texts["=1+1"], "s")
        self.assertEqual(texts['Acme review "draft"; à bientôt'], "s")
        # Excel has no dates before March 1900: such a day is written as the table's text.
        old = next(line for line in sheet.iter_rows() if line[5].value == "Before Excel's dates")
        self.assertEqual((old[1].value, old[2].value),
                         ("Sunday, 31 December 1899", "1899-12-31 10:00"))

    def test_billing_adds_billable_hours_client_and_totals_in_exact_cents(self):
        book = openpyxl.load_workbook(self.export("billed.xlsx", "--sort", "0", *BILLING))
        self.assertEqual(book.sheetnames, ["Events", "Totals"])
        events = book["Events"]
        headings = [cell.value for cell in events[1]]
        self.assertEqual(headings[-2:], ["Billable hours", "Client"])
        # 7 minutes up to the 30 minimum, 50 up to 60, 61 up to 75, no end bills nothing, an
        # all-day event its 24 hours from noon to noon, the hour of 1899 an hour.
        billed = [(line[-2].value, line[-1].value) for line in events.iter_rows(min_row=2)]
        self.assertEqual([hours for hours, _ in billed], [0.5, 1.0, 1.25, 0, 24.0, 1.0])
        self.assertEqual({client for _, client in billed}, {"All"})
        totals = book["Totals"]
        self.assertEqual([cell.value for cell in totals[1]],
                         ["Client", "Events", "Hours", "Billable hours", "Rate", "Amount"])
        client, count, hours, billable, rate, amount = totals[2]
        self.assertEqual((client.value, count.value, hours.value, billable.value),
                         ("All", 6, 26.97, 27.75))
        # 1,665 billable minutes at 85.50 an hour: 2,372.625, half up once to 2,372.63.
        self.assertEqual((rate.value, amount.value), (85.5, 2372.63))
        self.assertEqual(amount.data_type, "n")
        self.assertIn("GBP", amount.number_format)
        self.assertEqual(totals.max_row, 2)

    def test_a_failed_write_leaves_the_old_file_and_nothing_beside_it(self):
        target = os.path.join(self.dir, "kept.xlsx")
        with open(target, "wb") as f:
            f.write(b"the old workbook")
        before = sorted(os.listdir(self.dir))
        scratch = os.path.join(self.dir, "tmp")
        os.mkdir(scratch)

        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (2048, 2048))

        result = run_cli(*ALL_COLUMNS, *RANGE, "--output", target, self.calendar,
                         preexec_fn=small_files, env={**os.environ, "TMPDIR": scratch})
        self.assertEqual(result.returncode, 2)
        self.assertIn("kept.xlsx", result.stderr)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"the old workbook")
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(before + ["tmp"]))
        self.assertEqual(os.listdir(scratch), [])

    def test_a_fifo_is_written_to_and_a_folder_refused(self):
        fifo = os.path.join(self.dir, "pipe.xlsx")
        os.mkfifo(fifo)
        received = []

        def read():
            with open(fifo, "rb") as f:
                received.append(f.read())

        reader = threading.Thread(target=read)
        reader.start()
        result = run_cli(*ALL_COLUMNS, *RANGE, "--output", fifo, self.calendar)
        reader.join()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
        self.assertEqual(openpyxl.load_workbook(io.BytesIO(received[0]))["Events"].max_row, 7)

        folder = os.path.join(self.dir, "folder.xlsx")
        os.mkdir(folder)
        result = run_cli("--output", folder, self.calendar)
        self.assertEqual(result.returncode, 2)
        self.assertIn("folder", result.stderr)

    def test_the_extension_decides_and_totals_stay_csv(self):
        csv_path = self.export("upper.CSV")
        with open(csv_path, "rb") as f:
            self.assertTrue(f.read().startswith(b'"Line No";'))
        self.assertTrue(openpyxl.load_workbook(self.export("upper.XLSX")))
        result = run_cli("--totals", "summary", "--output", os.path.join(self.dir, "t.xlsx"),
                         self.calendar)
        self.assertEqual(result.returncode, 1)
        self.assertIn("--totals", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
