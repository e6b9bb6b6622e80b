#!/usr/bin/env python3
"""The folder action's keys, as Dolphin reads a service menu (which
desktop-file-validate cannot check: it knows no "Type=Service"), and the
launcher's promise to claim no file type, so that no desktop makes kettrow
the default program for folders.

    check-folder-action.py LAUNCHER SERVICE_MENU PROGRAM
"""
import configparser
import sys


def read(path):
    entry = configparser.ConfigParser(interpolation=None, strict=True)
    entry.optionxform = str  # keys are case-sensitive
    with open(path, encoding="utf-8") as file:
        entry.read_file(file)
    return entry


def main():
    launcher_path, menu_path, program = sys.argv[1:4]
    faults = []
    launcher = read(launcher_path)["Desktop Entry"]
    if "MimeType" in launcher:
        faults.append("the launcher claims file types: MimeType=" + launcher["MimeType"])
    if not launcher.get("Exec", "").endswith(" %f"):
        faults.append("the launcher's Exec does not take a folder: " + launcher.get("Exec", ""))

    menu = read(menu_path)
    main_group = menu["Desktop Entry"]
    expected = {
        "Type": "Service",
        "MimeType": "inode/directory;",
        "X-KDE-ServiceTypes": "KonqPopupMenu/Plugin",
    }
    for key, value in expected.items():
        if main_group.get(key) != value:
            faults.append(f"[Desktop Entry] {key}={main_group.get(key)}, not {value}")
    actions = [a for a in main_group.get("Actions", "").split(";") if a]
    if not actions:
        faults.append("no Actions")
    groups = {g[len("Desktop Action "):] for g in menu.sections() if g.startswith("Desktop Action ")}
    if set(actions) != groups:
        faults.append(f"Actions {actions} do not match the action groups {sorted(groups)}")
    for action in actions:
        group = menu[f"Desktop Action {action}"] if action in groups else {}
        exec_words = group.get("Exec", "").split()
        if exec_words[:1] != [program] or exec_words[-1:] != ["%f"]:
            faults.append(f"{action}: Exec={group.get('Exec')} does not run {program} on the folder")
        if not group.get("Name") or group.get("Name[ru]") != "Открыть в Kettrow":
            faults.append(f"{action}: names {group.get('Name')!r}, {group.get('Name[ru]')!r}")
        if not group.get("Icon"):
            faults.append(f"{action}: no Icon")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
