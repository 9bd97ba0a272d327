#!/usr/bin/env python3
"""Writes Assets/Yaml/AppInformationYamlFile.yml, the licences the app-information
page shows, from what the built program links.

The program and the libraries installed beside it are read with `readelf -d`;
every library they need that is not the project's own is traced to its Debian
package (`dpkg -S`), and the package's copyright file
(/usr/share/doc/<package>/copyright) becomes the component's licence text.
Libraries built into the program from headers only are named in HEADER_ONLY.
The common licence texts the copyright files refer to
(/usr/share/common-licenses/...) follow the components, each once.

Usage: scripts/update-licenses.py [build folder]   (default: build)
Run it after a dependency changes; the file is part of the package.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "Assets", "Yaml", "AppInformationYamlFile.yml")

# The installed files, relative to the build folder.
BINARIES = [
    "Lumetra/lumetra",
    "Lumetra/liblumetra_ui.so",
    "Lumetra/liblumetra_media.so",
    "Dorrow/libdorrow.so",
    "Tembrel/libtembrel.so",
]
OWN_LIBRARIES = {"libdorrow.so", "libtembrel.so", "liblumetra_ui.so", "liblumetra_media.so"}

# Libraries compiled into the program from their headers: (package, what it is).
HEADER_ONLY = [("nlohmann-json3-dev", "JSON for Modern C++ (headers, built in)")]

# The title shown for each Debian source package; a source not named here
# shows under its own name.
TITLES = {
    "qt6-base": "Qt 6 Base (Qt Core, Qt GUI, Qt Network)",
    "qt6-declarative": "Qt 6 Declarative (Qt QML, Qt Quick, Qt Quick Controls)",
    "cups": "CUPS (libcups)",
    "libxml2": "libxml2",
    "libzip": "libzip",
    "zlib": "zlib",
    "libdeflate": "libdeflate",
    "pugixml": "pugixml",
    "sqlite3": "SQLite",
    "yaml-cpp": "yaml-cpp",
    "nlohmann-json3": "JSON for Modern C++",
    "cairo": "cairo",
    "libgxps": "libgxps",
    "glib2.0": "GLib (GLib, GObject, GIO)",
    "freetype": "FreeType",
    "harfbuzz": "HarfBuzz",
    "fontconfig": "Fontconfig",
    "libpng1.6": "libpng",
    "libjpeg-turbo": "libjpeg-turbo",
    "tiff": "LibTIFF",
    "giflib": "GIFLIB",
    "icu": "ICU",
    "openssl": "OpenSSL",
    "nettle": "Nettle",
    "curl": "curl (libcurl)",
    "gcc-12": "GCC runtime libraries (libstdc++, libgcc)",
    "glibc": "GNU C Library",
}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def needed(path):
    names = []
    for line in run("readelf", "-d", path).splitlines():
        match = re.search(r"\(NEEDED\)\s+Shared library: \[(.+)\]", line)
        if match:
            names.append(match.group(1))
    return names


def library_path(soname):
    for line in run("ldconfig", "-p").splitlines():
        match = re.match(r"\s*(\S+) \(([^)]*)\) => (\S+)", line)
        if match and match.group(1) == soname and "x86-64" in match.group(2):
            return match.group(3)
    for line in run("ldconfig", "-p").splitlines():
        match = re.match(r"\s*(\S+) \(([^)]*)\) => (\S+)", line)
        if match and match.group(1) == soname:
            return match.group(3)
    raise SystemExit(f"{soname}: not found by ldconfig")


def package_of(path):
    real = os.path.realpath(path)
    for candidate in (path, real, real.replace("/usr/lib/", "/lib/", 1), path.replace("/lib/", "/usr/lib/", 1)):
        result = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        if result.returncode == 0:
            return result.stdout.split(":", 1)[0].strip()
    raise SystemExit(f"{path}: no Debian package holds it")


def source_of(package):
    source = run("dpkg-query", "-W", "-f=${source:Package}", package).strip()
    return source or package


def version_of(package):
    return run("dpkg-query", "-W", "-f=${Version}", package).strip()


def copyright_of(package):
    path = f"/usr/share/doc/{package}/copyright"
    if not os.path.exists(path):
        raise SystemExit(f"{package}: no {path}")
    with open(path, encoding="utf-8", errors="replace") as text:
        return text.read()


def common_licences(text):
    found = []
    for match in re.finditer(r"/usr/share/common-licenses/([A-Za-z0-9.+-]+)", text):
        name = match.group(1).rstrip(".")
        path = "/usr/share/common-licenses/" + name
        if os.path.isfile(path) and name not in found:
            found.append(name)
    return found


def block(text):
    # A YAML literal block: every line indented; tabs and carriage returns,
    # which YAML does not take in indentation, made plain.
    lines = text.replace("\r", "").replace("\t", "    ").rstrip("\n").split("\n")
    return "\n".join(("    " + line).rstrip() for line in lines)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    components = {}  # source -> {"packages": [...], "libraries": [...]}
    order = []
    for binary in BINARIES:
        path = os.path.join(build, binary)
        if not os.path.exists(path):
            raise SystemExit(f"{path}: not built")
        for soname in needed(path):
            if soname in OWN_LIBRARIES:
                continue
            package = package_of(library_path(soname))
            source = source_of(package)
            if source not in components:
                components[source] = {"packages": [], "libraries": []}
                order.append(source)
            entry = components[source]
            if package not in entry["packages"]:
                entry["packages"].append(package)
            if soname not in entry["libraries"]:
                entry["libraries"].append(soname)
    for package, what in HEADER_ONLY:
        source = source_of(package)
        components.setdefault(source, {"packages": [package], "libraries": [what]})
        if source not in order:
            order.append(source)

    out = [
        "# The licences of the third-party components the installed program links,",
        "# shown in file order on the app-information page: the component, the",
        "# libraries of it the program uses, its Debian package's copyright file,",
        "# then the common licence texts those files refer to.",
        "# Written by scripts/update-licenses.py from the built program; do not edit.",
        "AppInformation:",
    ]
    referenced = []
    for source in sorted(order, key=lambda s: TITLES.get(s, s).lower()):
        entry = components[source]
        texts = []
        for package in entry["packages"]:
            text = copyright_of(package)
            if text not in texts:
                texts.append(text)
        header = (f"Libraries: {', '.join(entry['libraries'])}\n"
                  f"Debian packages: {', '.join(p + ' ' + version_of(p) for p in entry['packages'])}\n\n")
        body = header + "\n\n".join(texts)
        for name in common_licences(body):
            if name not in referenced:
                referenced.append(name)
        title = TITLES.get(source, source)
        out.append(f"  '{title}': |2-")
        out.append(block(body))
    for name in referenced:
        with open("/usr/share/common-licenses/" + name, encoding="utf-8", errors="replace") as text:
            body = text.read()
        out.append(f"  'Common licence text: {name} (/usr/share/common-licenses/{name})': |2-")
        out.append(block(body))
    with open(OUTPUT, "w", encoding="utf-8") as file:
        file.write("\n".join(out) + "\n")
    print(f"{OUTPUT}: {len(order)} components, {len(referenced)} common licences")


if __name__ == "__main__":
    main()
