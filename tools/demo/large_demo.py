#!/usr/bin/env python3
"""Writes a second demo assembly of a realistic size into a copy of the demo project.

    python3 tools/demo/large_demo.py DEMO_FOLDER [--activate]

DEMO_FOLDER is a demo project folder (the one holding session.json, such as build/cad/demo,
which scripts/demo.sh creates). The script writes the reducer АБВГ.302100.000 «Редуктор» into
its folder "Редуктор/": two executions (00 and -01) that share about 200 occurrences — four
assembly units, 150 parts (some of them several times), standard items of several standards
(bolts, screws, nuts, washers, bearings, keys), purchased items and materials — and the
assembly drawing "АБВГ.302100.000 СБ Редуктор.idw", whose base views name the executions as the
load dialog reads them. The standard and purchased items are written into the project's
"Стандартные/" and "Покупные/" folders. With --activate the drawing becomes the first open
document of session.json and its active one, so that `scripts/run.sh -i -sp` opens it.

The purchased items and the materials it writes are those of the demo catalogue
(data/seed.sql), which tells their sections; a name written here that the catalogue does not
list leaves its item in no section.

The content is fixed (no randomness): running it again writes the same files.
"""

import json
import os
import sys

DESIGN = "{32853F0F-3444-11D1-9E93-0060B03C1CA6}"
USER = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}"
NORMAL, PHANTOM, PURCHASED = 51970, 51971, 51973
MATERIALS = [{"name": "Сталь 45", "density": 7.85}, {"name": "Сталь", "density": 7.85},
             {"name": "СЧ20", "density": 7.1}, {"name": "Алюминий АД31", "density": 2.7},
             {"name": "Резина", "density": 1.3}]
BASE = "АБВГ.302100.000"
NAME = "Редуктор"

# Part kinds: (name, classification code, material, volume in cm3). The codes are those of
# the classifier's part classes 71-76, so that a designation tells a part.
PART_KINDS = [
    ("Вал", "715111", "Сталь 45", 95.0), ("Втулка", "713112", "Сталь 45", 12.0),
    ("Кольцо", "711131", "Сталь 45", 4.5), ("Крышка", "711141", "СЧ20", 60.0),
    ("Шестерня", "721131", "Сталь 45", 80.0), ("Колесо зубчатое", "721134", "Сталь 45", 210.0),
    ("Корпус", "731112", "СЧ20", 1400.0), ("Стакан", "713121", "СЧ20", 70.0),
    ("Планка", "741124", "Сталь", 9.0), ("Прокладка", "754152", "Резина", 3.0),
    ("Кронштейн", "745211", "Сталь", 45.0), ("Ось", "715121", "Сталь 45", 15.0),
    ("Штифт", "715331", "Сталь 45", 0.8), ("Пластина", "741131", "Алюминий АД31", 6.0),
    ("Фланец", "711151", "Сталь 45", 55.0),
]

# Standard items: (name, count in each execution, the execution it belongs to or None).
STANDARD = [
    ("Болт М8-6gx30.58 ГОСТ 7798-70", 4, None), ("Болт М10-6gx40.58 ГОСТ 7798-70", 4, None),
    ("Болт М12-6gx50.58 ГОСТ 7798-70", 2, None),
    ("Винт М6-6gx12.48 ГОСТ 17473-80", 25, None), ("Винт М6-6gx16.48 ГОСТ 17473-80", 4, None),
    ("Винт М5-6gx10.48 ГОСТ 17473-80", 4, "01"),
    ("Гайка М10-6Н.5 ГОСТ 5915-70", 4, None), ("Гайка М12-6Н.5 ГОСТ 5915-70", 2, None),
    ("Шайба 8.65Г ГОСТ 6402-70", 4, None), ("Шайба 10.65Г ГОСТ 6402-70", 4, None),
    ("Шайба 12.65Г ГОСТ 6402-70", 2, None),
    ("Подшипник 205 ГОСТ 8338-75", 2, None), ("Подшипник 207 ГОСТ 8338-75", 2, None),
    ("Шпонка 8х7х32 ГОСТ 23360-78", 2, None), ("Шпонка 10х8х40 ГОСТ 23360-78", 1, None),
]

# Purchased items with their execution (None: both).
PURCHASED_ITEMS = [
    ("Двигатель АИР80А4 ТУ 16-525.564-84", "00"), ("Двигатель АИР80В4 ТУ 16-525.564-84", "01"),
    ("Манометр МП2-У ТУ 25-02.180335-84", None),
]

# Materials as virtual components with their quantities per execution.
MATERIAL_ITEMS = [
    ("Смазка ЦИАТИМ-201 ГОСТ 6267-74", "0,2 кг", "0,25 кг"),
    ("Герметик УТ-32 ГОСТ 13489-79", "0,1 кг", None),
]


def props(number, description, material=None):
    design = [{"name": "Part Number", "value": number},
              {"name": "Description", "value": description}]
    if material:
        design.append({"name": "Material", "value": material})
    return [{"formatId": DESIGN, "name": "Design Tracking Properties", "properties": design},
            {"formatId": USER, "name": "Inventor User Defined Properties", "properties": [
                {"name": "Обозначение", "value": number if number[:1].isupper() and "." in number
                 and " " not in number else ""},
                {"name": "Наименование", "value": description}]}]


def part(number, description, material, volume, structure=NORMAL):
    return {"format": "velto-cad-document", "version": 1, "type": "part",
            "propertySets": props(number, description, material),
            "component": {"bomStructure": structure, "volume": volume,
                          "area": round(volume * 3.1, 1), "centerOfMass": [0, 0, 1],
                          "material": material, "materials": MATERIALS}}


def assembly(number, description, occurrences, structure=NORMAL):
    return {"format": "velto-cad-document", "version": 2, "type": "assembly",
            "propertySets": props(number, description),
            "component": {"bomStructure": structure, "occurrences": occurrences}}


def virtual(name, quantity):
    return {"propertySets": props(name, name.split(" ")[0]),
            "attributeSets": [{"name": "Velto", "attributes": [
                {"name": "Quantity", "type": 14595, "value": quantity}]}]}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, ensure_ascii=False, indent=2) + "\n"
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def occurrences(file, stem, count, start=1):
    return [{"name": f"{stem}:{k}", "file": file, "position": [k % 10, k // 10, 0]}
            for k in range(start, start + count)]


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1 or any(a not in ("--activate",) for a in argv[1:] if a.startswith("--")):
        sys.stderr.write(__doc__)
        return 2
    root = args[0]
    session_path = os.path.join(root, "session.json")
    if not os.path.isfile(session_path):
        sys.stderr.write(f"large_demo: {session_path} not found: name a demo project folder\n")
        return 1
    home = os.path.join(root, NAME)

    # 150 parts: ten of every kind, the designations numbered within each classification code.
    parts = []  # (file relative to home, stem, count)
    for kind, (name, code, material, volume) in enumerate(PART_KINDS):
        for k in range(1, 11):
            number = f"АБВГ.{code}.{k:03d}"
            stem = f"{number} {name}"
            rel = f"Детали/{stem}.ipt"
            write(os.path.join(home, rel), part(number, name, material, round(volume * (1 + k / 10), 1)))
            parts.append((rel, stem, 2 if k == 10 and kind < 5 else 1))
    # The -01 execution takes a longer execution of every tenth part.
    variants = {}
    for rel, stem, count in parts[::10]:
        number, name = stem.split(" ", 1)
        v_number = number + "-01"
        v_stem = f"{v_number} {name}"
        v_rel = f"Детали/{v_stem}.ipt"
        write(os.path.join(home, v_rel), part(v_number, name, "Сталь 45", 50.0))
        variants[rel] = (v_rel, v_stem)

    # Four assembly units of a few parts each.
    units = []
    for k, (name, members) in enumerate([("Вал ведущий в сборе", 2), ("Вал ведомый в сборе", 3),
                                         ("Крышка смотровая в сборе", 2), ("Маслоуказатель", 2)]):
        number = f"АБВГ.3021{k + 1:02d}.000"
        stem = f"{number} {name}"
        rel = f"Узлы/{stem}.iam"
        inner = []
        for m in range(1, members + 1):
            p_number = f"АБВГ.3021{k + 1:02d}.{m:03d}"
            p_stem = f"{p_number} Деталь узла {k + 1}.{m}"
            write(os.path.join(home, "Узлы", p_stem + ".ipt"),
                  part(p_number, f"Деталь узла {k + 1}.{m}", "Сталь 45", 10.0 + m))
            inner += occurrences(p_stem + ".ipt", p_stem, 1)
        write(os.path.join(home, rel), assembly(number, name, inner))
        units.append((rel, stem))

    for name, _, _ in STANDARD:
        write(os.path.join(root, "Стандартные", name + ".ipt"),
              part(name, name.split(" ")[0], "Сталь", 2.0, PURCHASED))
    for name, _ in PURCHASED_ITEMS:
        write(os.path.join(root, "Покупные", name + ".ipt"),
              part(name, name.split(" ")[0], "Сталь", 400.0, PURCHASED))

    # The fasteners stand in a phantom sub-assembly of their own, as a designer groups them.
    fasteners = []
    for name, count, only in STANDARD:
        if only is None and name.split(" ")[0] in ("Болт", "Гайка", "Шайба"):
            fasteners += occurrences(f"../Стандартные/{name}.ipt", name, count)
    write(os.path.join(home, "Крепеж.iam"), assembly("Крепеж", "Крепеж", fasteners, PHANTOM))

    for execution in ("00", "01"):
        occ = []
        for rel, stem in units:
            occ += occurrences(rel, stem, 1)
        for rel, stem, count in parts:
            if execution == "01" and rel in variants:
                rel, stem = variants[rel]
            occ += occurrences(rel, stem, count)
        occ += occurrences("Крепеж.iam", "Крепеж", 1)
        for name, count, only in STANDARD:
            if name.split(" ")[0] in ("Болт", "Гайка", "Шайба"):
                continue
            if only in (None, execution):
                occ += occurrences(f"../Стандартные/{name}.ipt", name, count)
        for name, only in PURCHASED_ITEMS:
            if only in (None, execution):
                occ += occurrences(f"../Покупные/{name}.ipt", name, 1)
        for name, q00, q01 in MATERIAL_ITEMS:
            quantity = q00 if execution == "00" else q01
            if quantity:
                occ.append({"name": f"{name}:1", "virtual": virtual(name, quantity)})
        number = BASE if execution == "00" else BASE + "-01"
        write(os.path.join(home, f"{number} {NAME}.iam"), assembly(number, NAME, occ))

    drawing = {
        "format": "velto-cad-document", "version": 1, "type": "drawing", "activeSheet": 0,
        "propertySets": [{"formatId": DESIGN, "name": "Design Tracking Properties",
                          "properties": [{"name": "Description",
                                          "value": f"{NAME}. Сборочный чертеж"}]},
                         {"formatId": USER, "name": "Inventor User Defined Properties",
                          "properties": []}],
        "sheets": [
            {"name": "Лист:1", "size": 9996, "orientation": 10242, "width": 42, "height": 29.7,
             "views": [{"file": f"{BASE} {NAME}.iam", "name": "А[Исп.=00][Лит.=О1]",
                        "position": [14, 16], "scale": 0.25, "type": 10501}]},
            {"name": "Лист:2", "size": 9996, "orientation": 10242, "width": 42, "height": 29.7,
             "views": [{"file": f"{BASE}-01 {NAME}.iam", "name": "Б[Исп.=01][Лит.=О1]",
                        "position": [14, 16], "scale": 0.25, "type": 10501}]}]}
    drawing_rel = f"{NAME}/{BASE} СБ {NAME}.idw"
    write(os.path.join(root, drawing_rel), drawing)

    if "--activate" in argv:
        with open(session_path, encoding="utf-8") as f:
            session = json.load(f)
        # First among the open documents too: scripts/demo.sh makes the first drawing of the
        # session the active document of the commands that work on a drawing.
        docs = [d for d in session.get("documents", []) if d.get("file") != drawing_rel]
        session["documents"] = [{"file": drawing_rel, "activeSheet": 1}] + docs
        session["activeDocument"] = drawing_rel
        write(session_path, session)
    count = sum(c for _, _, c in parts) + len(units) + sum(c for _, c, o in STANDARD if o != "01")
    print(f"{os.path.join(root, drawing_rel)}: {len(parts)} parts, about {count} occurrences "
          f"in execution 00")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
