#!/usr/bin/env python3
"""Checks what a kettrow .vsix holds, then unpacks it for the checks that
need its files (check_extension.js).

    check_vsix.py VSIX PACKAGE_LOCK UNPACK_DIR [--target TARGET] [--server FILE]

Every file must be on the allow-list: the manifests, the extension's own
files, and of node_modules only the production packages of PACKAGE_LOCK
(code, data and licences); with --server, the program at server/kettrow.
"""

import argparse
import json
import os
import re
import shutil
import stat
import sys
import zipfile

EXTENSION_FILES = {
    "extension/package.json",
    "extension/extension.js",
    "extension/find-server.js",
    "extension/language-configuration.json",
    "extension/syntaxes/stranded2-inf.tmLanguage.json",
    "extension/README.md",
    "extension/CHANGELOG.md",
    "extension/LICENSE.txt",
}
# vsce's own: the gallery's manifest and the zip's content types.
PACKAGE_FILES = {"extension.vsixmanifest", "[Content_Types].xml"}
# What the client's packages may bring: code, data, licences.
MODULE_FILE = re.compile(r"(\.js|\.json|/(LICENSE|License|license)[^/]*|/thirdpartynotices\.txt)$")

failures = []


def fail(message):
    failures.append(message)


def production_packages(lock_path):
    """The lockfile's packages a production install has, as install paths
    (node_modules/a/node_modules/b)."""
    with open(lock_path, encoding="utf-8") as f:
        packages = json.load(f)["packages"]
    return {
        name for name, entry in packages.items()
        if name and not entry.get("dev") and not entry.get("devOptional")
    }, {name for name, entry in packages.items() if name and entry.get("dev")}


def owner(name, packages):
    """The innermost package of `packages` whose folder holds `name`
    (a path below extension/)."""
    best = None
    for package in packages:
        if name.startswith(package + "/") and (best is None or len(package) > len(best)):
            best = package
    return best


def check_files(archive, production, development, server_name):
    names = [i.filename for i in archive.infolist() if not i.is_dir()]
    allowed = EXTENSION_FILES | PACKAGE_FILES | ({server_name} if server_name else set())
    shipped_packages = set()
    for name in names:
        if name in allowed:
            continue
        inner = name[len("extension/"):] if name.startswith("extension/") else None
        if inner is None or not inner.startswith("node_modules/"):
            fail(f"stray file in the .vsix: {name}")
            continue
        package = owner(inner, production)
        if package is None:
            kind = "a dev dependency's" if owner(inner, development) else "no locked package's"
            fail(f"{kind} file in the .vsix: {name}")
            continue
        shipped_packages.add(package)
        if not MODULE_FILE.search(name):
            fail(f"a file the client never loads in the .vsix: {name}")
    for name in sorted(allowed - set(names)):
        fail(f"missing from the .vsix: {name}")
    for package in sorted(production - shipped_packages):
        fail(f"production package missing from the .vsix: {package}")


def check_manifest(archive):
    manifest = json.loads(archive.read("extension/package.json"))
    languages = {l["id"]: l for l in manifest["contributes"]["languages"]}
    language = languages.get("stranded2-inf")
    if language is None:
        fail("the manifest contributes no language stranded2-inf")
        return
    if "Stranded II definitions" not in language.get("aliases", []):
        fail(f"language aliases: {language.get('aliases')}")
    for pattern in ("**/sys/items*.inf", "**/sys/combinations*.inf"):
        if pattern not in language.get("filenamePatterns", []):
            fail(f"filenamePatterns lack {pattern}: {language.get('filenamePatterns')}")
    encoding = manifest["contributes"].get("configurationDefaults", {}).get("[stranded2-inf]", {})
    if encoding.get("files.encoding") != "windows1251":
        fail(f"the files' default encoding is not windows1251: {encoding}")

    configuration = json.loads(archive.read("extension/" + language["configuration"].removeprefix("./")))
    if configuration.get("comments", {}).get("lineComment") != "###":
        fail(f"line comment: {configuration.get('comments')}")

    grammars = [g for g in manifest["contributes"]["grammars"] if g.get("language") == "stranded2-inf"]
    if len(grammars) != 1:
        fail(f"grammars for stranded2-inf: {grammars}")
        return
    grammar = json.loads(archive.read("extension/" + grammars[0]["path"].removeprefix("./")))
    if not grammar.get("scopeName") == grammars[0]["scopeName"] == "source.stranded2-inf":
        fail(f"grammar scope: {grammar.get('scopeName')} in the file, {grammars[0]['scopeName']} in the manifest")

    settings = manifest["contributes"]["configuration"]["properties"]
    path_setting = settings.get("kettrow.path", {})
    if path_setting.get("type") != "string" or path_setting.get("default") != "":
        fail(f"kettrow.path: {path_setting}")
    if settings.get("kettrow.trace.server", {}).get("enum") != ["off", "messages", "verbose"]:
        fail(f"kettrow.trace.server: {settings.get('kettrow.trace.server')}")
    if "onLanguage:stranded2-inf" not in manifest.get("activationEvents", []):
        fail(f"activation: {manifest.get('activationEvents')}")


def check_target(archive, target):
    vsix_manifest = archive.read("extension.vsixmanifest").decode("utf-8")
    found = re.search(r'TargetPlatform="([^"]*)"', vsix_manifest)
    if (found.group(1) if found else None) != target:
        fail(f"target platform {found.group(1) if found else None}, expected {target}")


def check_server(archive, name, server):
    if name not in archive.namelist():
        return  # reported as missing
    info = archive.getinfo(name)
    mode = info.external_attr >> 16
    if not mode & stat.S_IXUSR or not mode & stat.S_IXOTH:
        fail(f"{name} is not executable: mode {oct(mode)}")
    with open(server, "rb") as f:
        if archive.read(name) != f.read():
            fail(f"{name} is not {server}")


def unpack(archive, folder):
    shutil.rmtree(folder, ignore_errors=True)
    for info in archive.infolist():
        path = archive.extract(info, folder)
        mode = (info.external_attr >> 16) & 0o777
        if mode and not info.is_dir():
            os.chmod(path, mode)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vsix")
    parser.add_argument("package_lock")
    parser.add_argument("unpack_dir")
    parser.add_argument("--target")
    parser.add_argument("--server")
    args = parser.parse_args()

    server_name = None
    if args.server:
        server_name = "extension/server/" + ("kettrow.exe" if args.target.startswith("win32") else "kettrow")
    production, development = production_packages(args.package_lock)
    with zipfile.ZipFile(args.vsix) as archive:
        check_files(archive, production, development, server_name)
        check_manifest(archive)
        check_target(archive, args.target)
        if server_name:
            check_server(archive, server_name, args.server)
        unpack(archive, args.unpack_dir)
    for message in failures:
        print(f"FAIL: {message}", file=sys.stderr)
    if failures:
        return 1
    print(f"{args.vsix}: every file allowed, manifest as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
